#pragma once
#include <nlohmann/json.hpp>

namespace mf {

// The prestiges as the `state` reply shows them: {"counter", "incomeFactor", "buttonShown",
// "buttonTimer" (seconds offered), "canBeActivated", "levels" {"faster", "better", "profit"} (the
// counted levels), "levelAsked" (for the next prestige; 0 once all are done), "panelOpen",
// "wipeRunning", "effectShown", "starFactor", "gold" {"buttonShown", "panelOpen",
// "goldAfterPrestige", "lastPrestigeGoldAmount", "canClick"} and "tanks" {"count" (the list's),
// "nextCost" (null past the last), "canBuild"}}; null without the prestiges.
nlohmann::json PrestigeState();

// The celebration is up and its tap would close it (for the bot).
bool PrestigeEffectTakesTheTap();

// After a `cheat` that set upgrade levels: the upgrade prestige counts them as at start.
void ApplyPrestigeCheat(const nlohmann::json& command);

}  // namespace mf
