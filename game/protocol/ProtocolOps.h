#pragma once
#include <nlohmann/json.hpp>

// tapCell and the bot.
#include "game/protocol/Bot.h"
#include "game/protocol/DropsOps.h"

namespace mf {

class GameApp;

// The game's own ops of the scripting protocol. Each takes the command object and answers
// {"ok":true,...} or {"ok":false,"error":"..."}.

// The wallet, the roster, the tutorial step, time, panels and every cell with its occupant.
nlohmann::json StateOp(GameApp& app, const nlohmann::json& command);
// A one-finger drag of the piece on cell "from" dropped on cell "to", injected as real pointer
// events with a frame between the steps.
nlohmann::json DragOp(GameApp& app, const nlohmann::json& command);
// The developer panel: "coins", "gems" (the exact amount, refreshed as in play; negative,
// non-finite and absurd amounts are refused), "gold", "stars", "tutorial" (a step value), "level"
// (the player's level index, as `state` shows it: 3 is the fourth level) and "spawn" ({tier, cell}
// or a list of them); several at once, all checked before any applies.
nlohmann::json CheatOp(GameApp& app, const nlohmann::json& command);
// The back key: the open panel on top closes as its own close control would; answers the panel's
// name, or null when none was open (the window then quits; headless nothing happens).
nlohmann::json BackOp(GameApp& app, const nlohmann::json& command);
// The shop's part of `state`: open or not, the rows listed, the best row to buy, the board-full message.
nlohmann::json ShopState();

}  // namespace mf
