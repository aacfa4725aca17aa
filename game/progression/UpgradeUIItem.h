#pragma once
#include <string>

#include "engine/GameObject.h"

namespace mf {

// One row of the upgrade panel: shows an upgrade's price and level.
// Only the price side exists so far, for the weapon-tier upgrade whose price the level-up reward
// reads: the level is the one stored under the upgrade's key, the price grows by a fixed factor per
// level. TODO: binding to an upgrade, buying, sprites and labels come with the upgrades issue.
class UpgradeUIItem : public Component {
  public:
    // Key the upgrade stores its level under ("UpgradeBetterBoxesLevel").
    std::string levelKey;
    // Price of the first level and its growth per level (scene values of the upgrade).
    double BasePrice = 0;
    double PriceMultiplier = 1;
    int MaxLevel = 1;

    // Levels bought so far, as stored (0 when absent).
    int GetCurrentLevel() const;
    int GetMaxLevel() const { return MaxLevel; }
    // Price of a level: BasePrice multiplied `level` times by PriceMultiplier.
    double GetUpgradeCostAtLevel(int level) const;
    // Price of the next level (the price of the current level).
    double GetNextUpgradeCost() const { return GetUpgradeCostAtLevel(GetCurrentLevel()); }
    // The same as the next price.
    double GetCurrentUpgradeCost() const { return GetNextUpgradeCost(); }

    const char* TypeName() const override { return "UpgradeUIItem"; }
};

}  // namespace mf
