#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace mf {

class Scene;
class GameObject;
class LevelSystem;
class RewardEffect;
class UpgradeUIItem;
namespace Levels {
class LevelsManager;
}

// The weapon-tier upgrade's scene values, as content/upgrades.json gives them under "BetterBoxes".
struct WeaponTierUpgradeSettings {
    std::string levelKey = "UpgradeBetterBoxesLevel";
    double BasePrice = 1000;
    double PriceMultiplier = 5;
    int MaxLevel = 25;
};

// Reads the settings; a missing or mistyped entry is logged and keeps its default.
WeaponTierUpgradeSettings ReadWeaponTierUpgradeSettings(const nlohmann::json& upgradesContent);
// Reads <contentDir>/upgrades.json; a missing or malformed file is logged and reads as an empty object.
nlohmann::json LoadUpgradesContent(const std::filesystem::path& contentDir);

// The components BuildLevelsScene made.
struct LevelsObjects {
    Levels::LevelsManager* levelsManager = nullptr;
    LevelSystem* levelSystem = nullptr;
    RewardEffect* coinsRewardEffect = nullptr;
    UpgradeUIItem* betterBoxesUpgrade = nullptr;
    GameObject* levelUpPanel = nullptr;
};

// Builds the player level: the level bar with its badge on the main screen, the level-up panel with
// its collect and video buttons, the flying-coin pay-out, the older level holder and the weapon-tier
// upgrade row whose price sets the reward; lists the panel in UIManager.allPanels, hands the video
// button to the video buttons and makes the level system the payer (and the cancel hook) of its
// videos. Call it after the top bar and the ad objects are built. A null canvas uses the scene root.
LevelsObjects BuildLevelsScene(Scene& scene, GameObject* canvas, const nlohmann::json& upgradesContent);
// The same with the upgrade values read from <contentDir>/upgrades.json.
LevelsObjects BuildLevelsScene(Scene& scene, GameObject* canvas, const std::filesystem::path& contentDir);

}  // namespace mf
