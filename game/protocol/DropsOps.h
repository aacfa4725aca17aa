#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace mf {

class Cell;
class GameApp;
class GameObject;
class Scene;

// The pointer id of scripted taps and drags, so a script never mixes with another gesture.
inline constexpr int kBotPointer = 7;

// The drop timer as the `state` reply shows it: {"running", "left", "period"}; null without one.
nlohmann::json DropTimerState();

// `tapCell` {cell}: a real pointer down and up on the tappable occupant of a cell (a crate, a
// box). Replies {"ok":true,"cell":N,"target":path}, or an error when the cell holds nothing
// tappable or something else lies over it.
nlohmann::json TapCellOp(GameApp& app, const nlohmann::json& command);

// The first occupant of a cell that takes taps (a crate or a box), skipping ones on their way out.
GameObject* TappableOccupant(const Cell& cell);

// Down and up at the centre of the target; fails when the pointer would land on something else.
bool TapObject(Scene& scene, GameObject& target, std::string& error);

// A one-finger drag from one point to another, moved in steps past the drag threshold.
void DragBetween(Scene& scene, Vec2 from, Vec2 to);

}  // namespace mf
