/*
 * Passes a free cell from the map and the button's tier to the minions manager, without a spawn
 * delay.
 */
#include "game/board/SpawnMinionWithIndex.h"

#include "game/board/Map.h"
#include "game/board/MinionsManager.h"

namespace mf {

void SpawnMinionWithIndex::OnClick() {
    if (!Map::Instance || !MinionsManager::Instance) return;
    if (Cell* cell = Map::Instance->GetRndFreeCellTransform())
        MinionsManager::Instance->SpawnMinionExecute(cell, nullptr, Index, 0);
}

}  // namespace mf
