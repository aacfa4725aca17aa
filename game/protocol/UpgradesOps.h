#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace mf {

class Scene;

// The upgrades as the `state` reply shows them: {"list": one entry per list position with
// "position", "name", "key", "level", "max", "currency", "price", "maxed", "affordable" and
// "buttonPath" (the panel row's buy button), "buyingFactor" ("x1" or "Max"), "tab" ("Coins",
// "Gems"), "panelOpen", "offer" (the short-of-coins offer) and "superUpgradePower"}; null without
// upgrades.
nlohmann::json UpgradesState();

// The developer panel's `cheat` {"upgrade": {"key": "UpgradeProfitLevel", "level": 3}} (or a list of
// them): CheckUpgradeCheat answers what is wrong with it (empty when it is fine or absent), and
// ApplyUpgradeCheat stores each level under its key and has the upgrade load it as at start.
std::string CheckUpgradeCheat(const nlohmann::json& command);
void ApplyUpgradeCheat(const nlohmann::json& command);

// The bot's purchase: a tap (down, up, click) with the given pointer on the cheapest main-screen
// shortcut the wallet pays; false when none is affordable.
bool TapAffordableShortcut(Scene& scene, int pointerId);

}  // namespace mf
