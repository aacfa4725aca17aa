#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

class Scene;

// Adds "dailyReward" {"buttonShown", "panelOpen", "available", "currentDay", "slots" (each {"tier",
// "claimed"}), "secondsLeft", "end" (local ISO time, null while no wait runs), "videoButton",
// "crateOwed"} and "rewardBoxes" {"gift", "mystery", "coinsBox", "sharing", "cratesOwed"} to
// `state` (docs/PROTOCOL.md has every field).
void AddDailyRewardState(nlohmann::json& state);

// The developer panel's `cheat` keys of these features: "dailyReward": true ends the daily wait now;
// "rewardBoxes": true ends every box countdown now (the gift's cooldown, the mystery and coin boxes'),
// or "gift", "mystery", "coinsBox" only that one's; "bestTier": T sets the best tier reached as a
// discovery would, without its panel (the features that wait for tiers hear of it).
// CheckDailyRewardCheat answers what is wrong (empty when fine or absent); ApplyDailyRewardCheat
// applies.
std::string CheckDailyRewardCheat(const nlohmann::json& command);
void ApplyDailyRewardCheat(const nlohmann::json& command);

// The bot's daily reward and boxes: claims the daily crate, takes the gift while the shop is open,
// closes the reward panels and upgrades a mystery weapon when a video is ready; false when it did
// nothing.
bool PlayDailyReward(Scene& scene, int pointerId);

}  // namespace mf
