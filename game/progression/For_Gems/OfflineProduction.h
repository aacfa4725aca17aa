#pragma once
#include "game/progression/UpgradeBase.h"

namespace mf::Upgrades::For_Gems {

// The gem upgrade of offline time: a longer period away that counts. Nothing asks for it yet (the
// pay-out counts 20 minutes at most), so it is not sold.
class OfflineProduction : public UpgradeBase {
  public:
    std::string_view LevelKey() const override { return "GemsOnlineProduction"; }
    // 7200 s plus 1800 s per level.
    float GetCurrentOfflinePeriod() const { return 7200.0f + 1800.0f * static_cast<float>(CurrentLevel); }
    bool OfferedIn(bool /*simpleVersion*/) const override { return false; }
    const char* TypeName() const override { return "Upgrades.For_Gems.OfflineProduction"; }
};

}  // namespace mf::Upgrades::For_Gems
