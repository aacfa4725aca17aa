/*
 * Keeps a board box across restarts by storing the index of its cell. KeepWithSave hooks into the
 * save and writes the index; after a restart StoredCell reads and checks it, and
 * PutBackWhenRebuilt waits for the board before PutBack places a new box.
 */
#include "game/events/StoredBoardBox.h"

#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "game/board/Cell.h"
#include "game/board/Map.h"
#include "game/core/RewardsOwed.h"
#include "game/minigames/BoardBox.h"

namespace mf::StoredBoardBox {

// `box` is called again at every save, so it must stay callable for as long as saves run and may
// return null.
bool KeepWithSave(std::string key, std::function<GameObject*()> box) {
    return RewardsOwed::KeepWithSave([key = std::move(key), box = std::move(box)](KeyValueStore& store) {
        GameObject* o = box ? box() : nullptr;
        const Cell* cell = o ? BoardBox::CellOf(o) : nullptr;
        if (cell)
            store.SetInt(key, cell->CellIndex);
        else if (store.HasKey(key))
            store.DeleteKey(key);
    });
}

int StoredCell(const KeyValueStore* store, std::string_view key, std::string_view owner) {
    if (!store || !store->HasKey(key)) return -1;
    const int cell = store->GetInt(key, -1);
    // Without a Map the count is 0, so every stored index is refused. With 12 cells, 0 to 11 pass.
    const int cells = Map::Instance ? static_cast<int>(Map::Instance->Cells.size()) : 0;
    if (cell < 0 || cell >= cells) {
        Log::Write(owner, ": stored \"", key, "\" ", cell, " is no cell of this board; no box is put back");
        return -1;
    }
    return cell;
}

GameObject* PutBack(int cell, const std::function<GameObject*(GameObject* parent)>& make) {
    Map* map = Map::Instance;
    if (!map) return nullptr;
    Cell* target = cell >= 0 && static_cast<std::size_t>(cell) < map->Cells.size()
                       ? map->Cells[static_cast<std::size_t>(cell)]
                       : nullptr;
    if (!target || !target->IsEmpty || !target->IsReallyEmpty()) target = BoardBox::PickFreeCell();
    return BoardBox::Place(target, make);
}

GameObject* PutBackWhenRebuilt(int& cell, double secondsSinceLoad,
                               const std::function<GameObject*(GameObject* parent)>& make) {
    if (cell < 0 || secondsSinceLoad < kPutBackAfterSeconds) return nullptr;
    GameObject* box = PutBack(cell, make);
    // The cell is forgotten only on success; a full board leaves it set for the next call.
    if (box) cell = -1;
    return box;
}

}  // namespace mf::StoredBoardBox
