#pragma once
#include "game/progression/UpgradeBase.h"

namespace mf::Upgrades::For_Coins {

// The coin upgrade for gems: the chance that a gem turns up. Nothing asks for it yet, so it is not
// sold.
class MoreGems : public UpgradeBase {
  public:
    std::string_view LevelKey() const override { return "UpgradeMoveVCoinsLevel"; }
    // Never in the simple version; otherwise a chance test with p = 0.1 per level.
    bool CanSpawnRandomGem();
    bool OfferedIn(bool /*simpleVersion*/) const override { return false; }
    const char* TypeName() const override { return "Upgrades.For_Coins.MoreGems"; }
};

}  // namespace mf::Upgrades::For_Coins
