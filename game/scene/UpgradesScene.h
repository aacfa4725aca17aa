#pragma once
#include <array>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mf {

class Scene;
class GameObject;
class UpgradeBase;
class UpgradesManager;
class UpgradeUIItem;
class SuperUpgrade;
class UpgradeForVideoIfNotEnoughCoins;
class ClickOnHoldHelper;

// Number of upgrades in the scene's list.
inline constexpr int kUpgradeCount = 12;

// The scene values of one upgrade, as content/upgrades.json gives them under its key.
struct UpgradeValues {
    double BasePrice = 1;
    double PriceMultiplier = 1;
    int MaxLevel = 1;
};

// The scene values of the upgrades and of the features around them.
struct UpgradesSettings {
    // By list position.
    std::array<UpgradeValues, kUpgradeCount> values{};
    bool notEnoughCoinsOffer = true;
    float notEnoughCoinsFrequencySec = 60;
    int superUpgradeFrequency = 5;
    int superUpgradeChance = 50;
    int superUpgradePower = 10;
    bool weaponsFingerHint = true;

    UpgradesSettings();
};

// The content key of the upgrade at a list position ("FasterBoxes", "For_Coins.MoreGems"), or
// empty outside the list.
std::string_view UpgradeContentKey(int position);

// Reads the settings; a missing, mistyped or out-of-range entry is logged and keeps its default.
UpgradesSettings ReadUpgradesSettings(const nlohmann::json& upgradesContent);
// Reads <contentDir>/upgrades.json; a missing or malformed file is logged and reads as an empty object.
nlohmann::json LoadUpgradesContent(const std::filesystem::path& contentDir);

// The components BuildUpgradesScene made, for wiring and tests.
struct UpgradesObjects {
    UpgradesManager* manager = nullptr;
    SuperUpgrade* superUpgrade = nullptr;
    UpgradeForVideoIfNotEnoughCoins* offer = nullptr;
    ClickOnHoldHelper* clickOnHoldHelper = nullptr;
    GameObject* upgradesPanel = nullptr;
    GameObject* upgradesButton = nullptr;
    // The three main-screen shortcuts (speed, weapon tier, profit).
    std::vector<UpgradeUIItem*> shortcuts;
};

// Builds the upgrades: every upgrade of the catalogue at its list position with its content values,
// the upgrade manager, the upgrades button and the full-screen panel (coin and gem tabs, the x1 /
// Max switch, one row per upgrade with its hold-to-buy button and super-upgrade button), the
// short-of-coins offer and the super-upgrade reward panels, and the three main-screen shortcuts with
// their level labels and markers. It makes the wallet refresh the markers on every coin change, the
// level-up reward read the weapon-tier row, the crates read the extra-tier upgrade, and the ad
// service pay the two upgrade videos. Call it after the drops and the levels are built.
UpgradesObjects BuildUpgradesScene(Scene& scene, GameObject* canvas, const nlohmann::json& upgradesContent);
UpgradesObjects BuildUpgradesScene(Scene& scene, GameObject* canvas, const std::filesystem::path& contentDir);

}  // namespace mf
