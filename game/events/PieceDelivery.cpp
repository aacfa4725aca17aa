#include "game/events/PieceDelivery.h"

#include "engine/KeyValueStore.h"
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
        co_await WaitForSeconds{0.3f};
        ++delivered_;
        delay = 0.1f;
    }
    running_ = false;
}

}  // namespace mf
