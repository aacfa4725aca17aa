#pragma once
#include <functional>

#include "engine/GameObject.h"

namespace mf {

class Cell;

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

}  // namespace BoardBox
}  // namespace mf
