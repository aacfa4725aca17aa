#pragma once
#include "engine/UI.h"
#include "game/progression/UpgradeBase.h"

namespace mf::Upgrades::For_Coins {

// The profit upgrade of the simple version: each level is 20 gold, and each gold is +1 % production.
// The full version does not sell it: there the gold is the gold prestige's gun parts, which a level
// would overwrite.
class Profit : public InstancedUpgrade<Profit> {
  public:
    // Gold per level.
    static constexpr int kGoldPerLevel = 20;

    // The level label of the main-screen shortcut; optional.
    Label* simpleVersionProfitText = nullptr;

    std::string_view LevelKey() const override { return "UpgradeProfitLevel"; }
    // One level more: the wallet's gold becomes 20 per level.
    void OnUpgradeBought() override;
    // Level 0: the gold this upgrade gave is taken back with it, and the row shows its price again.
    void ResetUpgrade() override;
    Label* ShortcutLevelText() const override { return simpleVersionProfitText; }
    bool OfferedIn(bool simpleVersion) const override { return simpleVersion; }
    const char* TypeName() const override { return "Upgrades.For_Coins.Profit"; }

  protected:
    void ApplyLoadedLevel() override;

  private:
    void SetGold();
};

}  // namespace mf::Upgrades::For_Coins
