#pragma once
#include "engine/UI.h"
#include "game/progression/UpgradeBase.h"

namespace mf {

class UpgradeWeaponsFingerHelper;

// The shop row's weapon picture of the weapon-tier upgrade; its level change shows nothing yet.
class BetterWeaponDisplayIcon : public Component {
  public:
    Image* icon = nullptr;
    void OnUpgrade(int /*level*/) {}
    const char* TypeName() const override { return "BetterWeaponDisplayIcon"; }
    bool UsesFrameHooks() const override { return false; }
};

// The weapon-tier upgrade: its level is the tier that drops and crates give, and buying a level
// raises every weaker piece on the board to it.
class BetterBoxes : public InstancedUpgrade<BetterBoxes> {
  public:
    // Seconds after a purchase at which the board is raised once more (pieces that landed since).
    static constexpr float kSecondRaiseDelay = 2.0f;
    // Seconds after creation at which the board is first raised.
    static constexpr float kRaiseAfterCreation = 0.1f;

    BetterWeaponDisplayIcon* betterWeaponDisplayIcon = nullptr;
    // The level label of the main-screen shortcut; optional.
    Label* simpleVersionLevelText = nullptr;
    // The pointing-hand hint on the shortcut; optional.
    UpgradeWeaponsFingerHelper* upgradeWeaponsFingerHelper = nullptr;

    std::string_view LevelKey() const override { return "UpgradeBetterBoxesLevel"; }
    // One level more: the board is raised now and 2 s later, the label and the hint follow. A reset
    // leaves the pieces on the board (the prestige clears it).
    void OnUpgradeBought() override;
    // Sets and stores a level, then does what a purchase does after storing.
    void SetLevel(int level);
    // Every piece below the level is raised to it; CoinsSec moves by each raise.
    void SetMinimumMinionLevel();
    // The drop tier: the level.
    int GetMinionIndex() const { return CurrentLevel; }
    Label* ShortcutLevelText() const override { return simpleVersionLevelText; }
    const char* TypeName() const override { return "BetterBoxes"; }

  protected:
    void ApplyLoadedLevel() override;

  private:
    void AfterLevelStored();
};

}  // namespace mf
