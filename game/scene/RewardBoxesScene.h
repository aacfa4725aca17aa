#pragma once
#include <filesystem>
#include <string>

namespace mf {

class Scene;
class GameObject;

// Scene values of the daily reward and the reward boxes (content/reward_boxes.json).
struct RewardBoxesContent {
    int dailySlots = 7;
    bool giftEnabled = true;
    bool mysteryEnabled = true;
    int mysteryTimer = 300;
    int mysteryChance = 100;
    bool coinsBoxEnabled = true;
    int coinsBoxTimer = 220;
    int coinsBoxChance = 100;
    bool sharingEnabled = false;
    std::string sharingCheckUrl;
};

// Reads <contentDir>/reward_boxes.json; a missing or malformed file or entry is logged and the
// built-in value kept.
RewardBoxesContent LoadRewardBoxesContent(const std::filesystem::path& contentDir);

// Builds the daily reward (its manager, the main screen's button in its slot, the panel of day
// slots with its waiting part and video button), the shop's gift button and success panel, the
// mystery, coin and sharing boxes with their templates and panels, and the crates owed. Each panel
// joins UIManager's panels with its back action; the daily and mystery videos get their payers.
// Call it after the shop, the ads and the event boxes are built. With `networkRequests` off
// (headless) the sharing check asks no server: the device's reachability answers.
void BuildRewardBoxesScene(Scene& scene, GameObject& canvas, const RewardBoxesContent& content,
                           bool networkRequests);

}  // namespace mf
