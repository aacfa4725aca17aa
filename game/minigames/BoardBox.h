#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace mf {

class Cell;
class KeyValueStore;

// What the minigames' boxes share on the board: a box takes a free cell as its occupant and, when
// it leaves, gives the cell back and restarts the drop timer that a full board had stopped.
namespace BoardBox {

// Makes a box object under a cell.
using Template = std::function<GameObject*(GameObject* parent)>;

// A random cell that is flagged free and has nothing on it, or null.
Cell* PickFreeCell();
// Puts a box made by `make` on the cell as its occupant (drawn second), flags the cell occupied and
// plays DropEventBox. Null (and the cell left as it was) when the cell is not really empty or the
// template makes nothing.
GameObject* Place(Cell* cell, const Template& make);
// The cell a box sits on, or null.
Cell* CellOf(const GameObject* box);
// The box leaves the board now: its cell is free again, the drop timer starts if it stood still,
// and the box is destroyed (at the end of the frame).
void Remove(GameObject* box);
// Gives a cell back without touching any box on it (a box that shrinks away first).
void FreeCell(Cell* cell);
// The board is laid out for a tablet.
bool OnTablet();

// A box on the board as the save keeps it, so it is put back at the next start: its cell, the
// seconds its lifetime has left (0 for a box that waits without one) and what kind of box it is
// (the owner's own number).
struct StoredBox {
    int cell = -1;
    float left = 0;
    int kind = 0;
};
// Writes the box under `key` ("cell left kind"), or deletes the key when there is no box.
void StoreBox(KeyValueStore& store, std::string_view key, const std::optional<StoredBox>& box);
// The box stored under `key`, or nothing: a missing key, or a text that names no box on this board
// with at most `mostLeft` seconds left and a kind in 0..`mostKind` (logged, naming `owner`).
std::optional<StoredBox> ReadStoredBox(const KeyValueStore& store, std::string_view key, float mostLeft,
                                       int mostKind, std::string_view owner);
// The stored box's cell when it takes a box now (open, nothing on it or on its way); else null,
// logged.
Cell* CellForStoredBox(const StoredBox& box, std::string_view owner);

}  // namespace BoardBox
}  // namespace mf
