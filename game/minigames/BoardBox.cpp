/*
 * Moves a box on and off a board cell and turns its saved state into text and back. An owner picks
 * a cell, places a box on it and later removes the box, while the cell's IsEmpty flag is kept in
 * step. To restore a box, the owner reads the stored text first and then asks for its cell, since
 * the text can be valid while the cell is already taken.
 */
#include "game/minigames/BoardBox.h"

#include <cmath>
#include <cstdio>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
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
    // The slot index can be set only now, because the template has just made the box under this
    // cell.
    box->SetSiblingIndex(Cell::kOccupantSlot);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::DropEventBox);
    return box;
}

Cell* CellOf(const GameObject* box) {
    return box && box->parent() ? box->parent()->GetComponent<Cell>() : nullptr;
}

void FreeCell(Cell* cell) {
    if (!cell) return;
    // The flag is cleared before the timer call, which depends on a free cell being there.
    cell->IsEmpty = true;
    if (Clicker::Instance) Clicker::Instance->StartTimerIfFreeCellAvailable();
}

void Remove(GameObject* box) {
    // Destruction waits for the end of the frame, so a second call in the same frame stops here.
    // Otherwise it would free the cell again, perhaps under a new occupant.
    if (!box || box->destroyPending()) return;
    FreeCell(CellOf(box));
    box->scene().Destroy(box);
}

void StoreBox(KeyValueStore& store, std::string_view key, const std::optional<StoredBox>& box) {
    if (!box) {
        store.DeleteKey(key);
        return;
    }
    char text[64];
    // Cell 5 with 12.5 seconds left and kind 1 becomes "5 12.500 1".
    std::snprintf(text, sizeof text, "%d %.3f %d", box->cell, static_cast<double>(box->left), box->kind);
    store.SetString(key, text);
}

std::optional<StoredBox> ReadStoredBox(const KeyValueStore& store, std::string_view key, float mostLeft,
                                       int mostKind, std::string_view owner) {
    if (!store.HasKey(key)) return std::nullopt;
    const std::string text = store.GetString(key);
    StoredBox box;
    double left = 0;
    char extra = 0;
    // Without a map the count is 0, so no cell number passes the range test below.
    const int cells = Map::Instance ? static_cast<int>(Map::Instance->Cells.size()) : 0;
    // The last %c catches trailing text: "5 12.5 1" reads three values and passes, "5 12.5 1 x"
    // reads four and "5 12.5" two, and both are refused.
    const int read = std::sscanf(text.c_str(), "%d %lf %d %c", &box.cell, &left, &box.kind, &extra);
    if (read != 3 || box.cell < 0 || box.cell >= cells || !std::isfinite(left) || left < 0 ||
        left > mostLeft || box.kind < 0 || box.kind > mostKind) {
        Log::Write(owner, ": stored box \"", text, "\" under \"", key,
                   "\" names no box on this board; none is put back");
        return std::nullopt;
    }
    box.left = static_cast<float>(left);
    return box;
}

Cell* CellForStoredBox(const StoredBox& box, std::string_view owner) {
    Map* map = Map::Instance;
    // The range is tested here too, so a default StoredBox with cell -1 gives null instead of a
    // bad index.
    Cell* cell = map && box.cell >= 0 && static_cast<std::size_t>(box.cell) < map->Cells.size()
                     ? map->Cells[static_cast<std::size_t>(box.cell)]
                     : nullptr;
    if (cell && cell->IsEmpty && cell->IsReallyEmpty()) return cell;
    Log::Write(owner, ": the stored box's cell ", box.cell, " is taken; the box is not put back");
    return nullptr;
}

bool OnTablet() {
    MapSettings* settings = MapSettings::Instance;
    if (!settings) return false;
    return settings->DeviceType == DeviceType::Tablet || settings->DeviceType == DeviceType::iPad;
}

}  // namespace mf::BoardBox
