#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

class Scene;

// The screen bonuses as the `state` reply shows them; each is null when its feature is not in the
// scene.

// {"enabled", "timerStarted", "currTimer", "timer", "flying", "position" [x, y], "waypoint",
// "reward" (what the last video paid or pays)}.
nlohmann::json FlyingItemState();
// {"buttonShown", "available", "panelOpen", "offer" (the open panel's amount), "waiting",
// "secondsLeft", "end" (the stored end as a local time, or null)}.
nlohmann::json FreeCoinsState();
// {"timer", "currTimer", "secondsLeft", "text", "raining", "falling" (gems falling now)}.
nlohmann::json GemRainState();
// One entry per locked cell, in opening order: {"cell", "watched", "need", "locked"}.
nlohmann::json LockedCellsState();
// {"active", "secondsLeft", "startPanel", "endPanel", "boxCell" (the sticky-finger box's cell, or
// null), "boxArmed"}.
nlohmann::json GoldenFingerState();

// The developer panel's `cheat` {"lockedCellVideos": N} (1 to 100): N watched videos counted for
// the locked cells, as N rewarded videos would. CheckScreenBonusesCheat answers what is wrong with
// it (empty when it is fine or absent).
std::string CheckScreenBonusesCheat(const nlohmann::json& command);
void ApplyScreenBonusesCheat(const nlohmann::json& command);

// The bot's share of the bonuses, through the taps a player makes: a falling gem, the flying item,
// the free coins (open, claim), the sticky-finger box. Returns the videos it asked for.
int TakeScreenBonuses(Scene& scene, int pointerId);

}  // namespace mf
