#include "game/events/PieceDelivery.h"

#include <algorithm>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/events/WeaponsBoxSpawner.h"

namespace mf {

void PieceDelivery::Add(Component& owner, int pieces, int (*tier)(), float firstDelay) {
    if (pieces <= 0) return;
    if (Left() <= 0) owed_ = delivered_ = 0;
    owed_ += pieces;
    if (running_) return;
    running_ = true;
    if (KeyValueStore* store = owner.services().store) store->SetInt(WeaponsBoxSpawner::kUsedBeforeKey, 1);
    owner.StartCoroutine(Rain(tier, firstDelay));
}

void PieceDelivery::Store(Component& owner, const char* key) const {
    if (KeyValueStore* store = owner.services().store) StoreTo(*store, key);
}

void PieceDelivery::StoreTo(KeyValueStore& store, const char* key) const {
    store.SetInt(key, std::max(Left(), 0));
}

void PieceDelivery::Resume(Component& owner, const char* key, int most, int (*tier)()) {
    KeyValueStore* store = owner.services().store;
    int stored = store ? store->GetInt(key) : 0;
    int owed = std::clamp(stored, 0, std::max(most, 0));
    if (owed != stored) Log::Write("PieceDelivery: stored ", key, " ", stored, " read as ", owed);
    // The save rebuilds the board over its first second; the rain comes after it.
    constexpr float kAfterTheBoard = 3;
    if (owed > 0) Add(owner, owed, tier, kAfterTheBoard);
}

void PieceDelivery::CountOne() {
    if (running_ && Left() > 0) ++delivered_;
}

Routine PieceDelivery::Rain(int (*tier)(), float firstDelay) {
    float delay = firstDelay;
    for (;;) {
        co_await WaitForSeconds{delay};
        // What is left is checked before any cell is looked for: a full board waits for nothing.
        if (Left() <= 0) break;
        Map* map = Map::Instance;
        MinionsManager* roster = MinionsManager::Instance;
        Cell* cell = map ? map->GetRndFreeCellTransform() : nullptr;
        if (!cell || !roster) {
            delay = 1;
            continue;
        }
        roster->SpawnMinionExecute(cell, nullptr, tier(), 0.25f);
        // Counted as it sets out: a piece on its way is the board's (the save stores it), not owed.
        ++delivered_;
        co_await WaitForSeconds{0.3f};
        delay = 0.1f;
    }
    running_ = false;
}

}  // namespace mf
