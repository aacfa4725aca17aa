/*
 * Answers questions about the board by scanning its cells or the live pieces on each call; nothing
 * is cached. Free-cell queries start from flags on the cells, while pair counts go by the
 * MinionsManager list.
 */
#include "game/board/Map.h"

#include "engine/Scene.h"
#include "engine/Services.h"
#include "game/board/Cell.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/core/Utilities.h"

namespace mf {

void Map::Awake() {
    Instance = this;
}

void Map::OnDestroy() {
    // Another board may have registered itself since; the old one must not clear it.
    if (Instance == this) Instance = nullptr;
}

Cell* Map::GetRndFreeCellTransform() {
    // Small enough to live on the stack: the board has a few dozen cells at most.
    std::vector<Cell*> free;
    for (Cell* c : Cells)
        if (c->IsEmpty && c->IsReallyEmpty()) free.push_back(c);
    // Null is possible even when IsFreeCellAvailable says true, since that one does not call
    // IsReallyEmpty.
    if (free.empty()) return nullptr;
    // Without a random source the first free cell in board order is returned.
    if (Random* rng = services().random) Utilities::Shuffle(free, *rng);
    return free.front();
}

int Map::GetFreeCellsCount() const {
    int n = 0;
    for (Cell* c : Cells) n += c->IsEmpty && !c->Locked() ? 1 : 0;
    return n;
}

bool Map::IsFreeCellAvailable() const {
    for (Cell* c : Cells)
        if (c->IsEmpty && !c->Locked()) return true;
    return false;
}

namespace {
// Ordered pairs of distinct live pieces with equal tier.
int SameTierPairs() {
    MinionsManager* mm = MinionsManager::Instance;
    if (!mm) return 0;
    int pairs = 0;
    for (auto& a : mm->Minions) {
        if (!a) continue;
        for (auto& b : mm->Minions)
            if (b && a.Get() != b.Get() && a->Index == b->Index) ++pairs;
    }
    return pairs;
}
}  // namespace

bool Map::HaveTheSameMinionsOnMap() const {
    return SameTierPairs() > 0;
}

// SameTierPairs counts a pair from both sides: two equal pieces give 2, three give 6, and two
// separate pairs give 4.
bool Map::HaveThreeOrLessTheSameMinionsOnMap() const {
    return SameTierPairs() < 4;
}

void Map::HighlightSelectedCells(Cell* minionCell, int index) {
    for (Cell* c : Cells) {
        if (c == minionCell || c->IsEmpty) continue;
        GameObject* item = c->Item();
        if (item && item->GetComponent<Minion>() && c->MinionIndex == index) c->DisplaySelected();
    }
}

void Map::HideAllHighlightedCells() {
    for (Cell* c : Cells) c->HideSelected();
}

void Map::SetSiblIndexToAllCells() {
    for (Cell* c : Cells) c->SetSiblIndex();
}

}  // namespace mf
