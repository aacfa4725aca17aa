#pragma once
#include <nlohmann/json.hpp>

namespace mf {

class GameApp;
class Scene;

// The drop timer as the `state` reply shows it: {"running", "left", "period"}; null without one.
nlohmann::json DropTimerState();

// `tapCell` {cell}: a real pointer down and up on the tappable occupant of a cell (a crate, a
// box). Replies {"ok":true,"cell":N,"target":path}, or an error when the cell holds nothing
// tappable or something else lies over it.
nlohmann::json TapCellOp(GameApp& app, const nlohmann::json& command);

// `bot` {seconds, seed (optional)}: plays by itself for that long of game frames (1/40 s each):
// closes open panels, opens crates by tapping them, merges equal pieces by real drags, and buys
// and watches videos once those features exist. The same seed and game seed play the same game.
// Replies {"ok":true,"frames","merges","crates","panels","purchases","upgrades","videos"}.
nlohmann::json BotOp(GameApp& app, const nlohmann::json& command);

}  // namespace mf
