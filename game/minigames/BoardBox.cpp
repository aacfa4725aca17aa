/*
 * Seats event boxes on board cells and takes them off again, keeping the cell's IsEmpty flag in
 * step with its occupant. A caller passes the cell from PickFreeCell to Place and later hands the
 * box to Remove, which finds the cell again through the box's parent.
 */
#include "game/minigames/BoardBox.h"

#include "engine/Scene.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/Map.h"
#include "game/board/MapSettings.h"
#include "game/board/SoundManager.h"

namespace mf::BoardBox {

Cell* PickFreeCell() {
    Map* map = Map::Instance;
    if (!map || !map->IsFreeCellAvailable()) return nullptr;
    return map->GetRndFreeCellTransform();
}

GameObject* Place(Cell* cell, const Template& make) {
    // Checked before the cell is flagged: a cell flagged for a box that never came would wait for
    // the repair job.
    if (!cell || !cell->IsEmpty || !cell->IsReallyEmpty() || !make) return nullptr;
    GameObject* box = make(&cell->gameObject());
    if (!box) return nullptr;
    cell->IsEmpty = false;
    box->SetSiblingIndex(Cell::kOccupantSlot);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::DropEventBox);
    return box;
}

Cell* CellOf(const GameObject* box) {
    return box && box->parent() ? box->parent()->GetComponent<Cell>() : nullptr;
}

void FreeCell(Cell* cell) {
    if (!cell) return;
    cell->IsEmpty = true;
    if (Clicker::Instance) Clicker::Instance->StartTimerIfFreeCellAvailable();
}

void Remove(GameObject* box) {
    // Destruction waits for the end of the frame, so a second call in the same frame would
    // otherwise free a cell that a new occupant may already have taken.
    if (!box || box->destroyPending()) return;
    FreeCell(CellOf(box));
    box->scene().Destroy(box);
}

bool OnTablet() {
    MapSettings* settings = MapSettings::Instance;
    if (!settings) return false;
    return settings->DeviceType == DeviceType::Tablet || settings->DeviceType == DeviceType::iPad;
}

}  // namespace mf::BoardBox
