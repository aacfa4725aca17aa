#pragma once
#include "game/progression/UpgradeBase.h"

namespace mf::Upgrades::For_Coins {

// The coin upgrade of offline income: the percentage of the board's production that the pay-out
// for time away takes, shown on its row.
class OfflineProduction : public UpgradeBase {
  public:
    std::string_view LevelKey() const override { return "UpgradeOfflineProductionLevel"; }
    // 10 at level 0 (or below), else level + 10: an integer percentage.
    int GetCurrentOfflineProductionMultiplier() const { return CurrentLevel <= 0 ? 10 : CurrentLevel + 10; }
    const char* TypeName() const override { return "Upgrades.For_Coins.OfflineProduction"; }
};

}  // namespace mf::Upgrades::For_Coins
