#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "game/progression/StarsPrestige.h"

namespace mf {

class Scene;
class GameObject;
namespace Upgrades {
class UpgradePrestige;
}
namespace Prestige {
class GoldPrestige;
class PrestigeEffect;
}  // namespace Prestige

// The prestige objects BuildPrestigeScene made, for tests and tools.
struct PrestigeObjects {
    Upgrades::UpgradePrestige* upgradePrestige = nullptr;
    Prestige::GoldPrestige* goldPrestige = nullptr;
    Prestige::StarsPrestige* starsPrestige = nullptr;
    Prestige::PrestigeEffect* effect = nullptr;
    // The upgrade prestige's button on the main screen and its panel.
    GameObject* upgradePrestigeButton = nullptr;
    GameObject* upgradePrestigePanel = nullptr;
    // The full version's prestige button and its tabbed panel (gun parts, tanks, coming soon).
    GameObject* goldPrestigeButton = nullptr;
    GameObject* prestigePanel = nullptr;
};

// The tanks of the tank prestige from content/prestige.json ("tankPrestigesList": a list of
// {"GunsPartCost": whole gold >= 0, "Xfactor": factor > 0}); a missing, empty or malformed list is
// logged and the built-in list is used.
std::vector<Prestige::TankPrestige> ReadTankPrestiges(const nlohmann::json& prestigeContent);

// Builds the prestiges' widgets on the canvas and wires them to the prestige components: the
// simple version's prestige button with its countdown and its panel (text, video button, close),
// the celebration, and for the full version the prestige button and the tabbed panel of the gold
// and tank prestiges with the confirmation, ticket and success panels. The upgrade prestige and
// the tank prestige are managers of the scene already (production reads them); the gold prestige
// and the celebration are made here. The prestige video pays the upgrade prestige in the simple
// version and the gold prestige otherwise. Call it after the upgrades, the ad objects and the
// boosts are built.
PrestigeObjects BuildPrestigeScene(Scene& scene, GameObject& canvas, const std::filesystem::path& contentDir);

}  // namespace mf
