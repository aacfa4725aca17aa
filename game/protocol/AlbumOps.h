#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

// The album, the achievements and pick-a-box as the `state` reply shows them; each is null when
// its feature is not in the scene.

// {"buttonShown", "markerShown", "panelOpen", "popUp" (the title shown, or null), "list": [{"name",
// "level", "points", "target", "rewardAvailable", "rewardText", "progressText", "fill"}]}.
nlohmann::json AchievementsState();
// {"panelOpen", "iconShown", "boxes" (each box's coins, in child order), "picked" (box index or -1),
// "currReward", "tripled", "text" (the label over the amount, or null), "watchShown", "closeShown"}.
nlohmann::json PickABoxState();
// {"buttonShown", "markerShown", "panelOpen", "collectedText", "filled" (cards shown), "scrollY" (the
// card list's scroll height), "details": {"open", "index", "base", "current" (what a piece of the
// tier pays per production now), "baseText", "currentText", "name", "nextShown", "previousShown"}}.
nlohmann::json CollectionState();
// Adds "collection", "achievements" and "pickABox" to a `state` reply.
void AddAlbumState(nlohmann::json& state);
// `cheat` "pickABox": true opens a round now (as the events-bar icon does); "achievement": {"name", "level"
// (0..2), "points" (>= 0)}. Checked first (an error text, or empty when the command is fine or has no such
// key), applied after every check passed.
std::string CheckAlbumCheat(const nlohmann::json& command);
void ApplyAlbumCheat(const nlohmann::json& command);

}  // namespace mf
