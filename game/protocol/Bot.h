#pragma once
#include <nlohmann/json.hpp>

namespace mf {

class GameApp;

// `bot` {seconds, seed (optional)}: plays by itself for that long of game frames (1/40 s each):
// closes open panels, opens crates by tapping them, merges equal pieces by real drags, and buys
// and watches videos once those features exist. The same seed and game seed play the same game.
// Replies {"ok":true,"frames","merges","crates","panels","purchases","upgrades","videos","tickets"}.
// Each feature's ops file holds the bot's moves for that feature.
nlohmann::json BotOp(GameApp& app, const nlohmann::json& command);

}  // namespace mf
