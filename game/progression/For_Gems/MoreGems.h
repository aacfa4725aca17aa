#pragma once
#include "game/progression/UpgradeBase.h"

namespace mf::Upgrades::For_Gems {

// The gem upgrade for gems: the chance that a gem turns up. Nothing asks for it yet, so it is not
// sold.
class MoreGems : public UpgradeBase {
  public:
    std::string_view LevelKey() const override { return "GemUpgradeMoreVCoinsLevel"; }
    // Chance test with p = 5 + 2 per level.
    bool CanSpawnRandomGem();
    bool OfferedIn(bool /*simpleVersion*/) const override { return false; }
    const char* TypeName() const override { return "Upgrades.For_Gems.MoreGems"; }
};

}  // namespace mf::Upgrades::For_Gems
