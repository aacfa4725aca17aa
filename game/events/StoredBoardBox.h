#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace mf {

class GameObject;
class KeyValueStore;

// A reward box on the board kept with the save, so a restart puts it back: the save writes its cell
// (or deletes the key when no box is on the board) inside every save's batch, and the next start puts
// the box back on that cell, or on another free one when that one is taken.
namespace StoredBoardBox {

// Game seconds after the start before a stored box is put back: the save has rebuilt the board.
inline constexpr double kPutBackAfterSeconds = 3.5;

// Has every save write the cell of `box()` under `key`. False when the scene keeps no record of
// rewards owed (then nothing is stored).
bool KeepWithSave(std::string key, std::function<GameObject*()> box);
// The stored cell under `key`, or -1 when none is stored or the stored one is no cell of this board
// (logged, naming `owner`).
int StoredCell(const KeyValueStore* store, std::string_view key, std::string_view owner);
// Puts a box made by `make` back on `cell` when it is free, else on a random free cell; null when no
// cell is free.
GameObject* PutBack(int cell, const std::function<GameObject*(GameObject* parent)>& make);
// Once the board is rebuilt (`secondsSinceLoad` past kPutBackAfterSeconds), puts the box stored
// on `cell` back and forgets the cell (-1); the box put back, else null (nothing stored yet, too
// early, or no free cell: then it tries again on a later call).
GameObject* PutBackWhenRebuilt(int& cell, double secondsSinceLoad,
                               const std::function<GameObject*(GameObject* parent)>& make);

}  // namespace StoredBoardBox
}  // namespace mf
