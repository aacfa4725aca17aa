#pragma once
#include <string>

#include "engine/GameObject.h"
#include "engine/UI.h"
#include "game/progression/UpgradeBase.h"

namespace mf {

class OfflineProductionCurrentPercents;

// One row of the upgrade panel (or a main-screen shortcut): an upgrade's icon, texts, level and
// price, the buy button that buys it (through its ClickOnHold, on release) and the super-upgrade
// button that grants free levels for a rewarded video.
class UpgradeUIItem : public Component {
  public:
    Label* titleText = nullptr;
    Label* descriptionText = nullptr;
    Image* iconImg = nullptr;
    Label* priceText = nullptr;
    Label* levelText = nullptr;
    Image* buyButtonImg = nullptr;
    // The buy button's touches; closed while the upgrade is maxed.
    Button* buyButton = nullptr;
    // Which wallet amount pays and which sprites are used; agrees with the upgrade's currency.
    ::mf::Currency currency = ::mf::Currency::Coins;
    // The row of the coin offline-production upgrade, with its percentage label.
    bool isOfflineProduction = false;
    OfflineProductionCurrentPercents* offlinePercents = nullptr;
    Label* superUpgradePowerText = nullptr;
    // The super-upgrade button's caption before the levels it grants ("VIDEO" for "VIDEO +10").
    std::string superUpgradeCaption = "VIDEO";
    // The super-upgrade button; hidden while the upgrade is maxed. Optional.
    GameObject* superUpgradeButton = nullptr;
    // Where the plus-one flyers appear.
    GameObject* plusOneParent = nullptr;
    // The upgrade shown.
    UpgradeBase* upgrade = nullptr;
    // The buy button's look may follow affordability (false while it is held down).
    bool canSetColorToBuyButton = true;

    // Whether the wallet pays the next level (false without an upgrade).
    bool EnoughCoinsToMakeUpgrade() const;
    // Buys one level, or as many as the wallet pays while the buying factor is Max.
    void OnClick_Upgrade();
    // Binds the row to an upgrade and refreshes it; the second form uses the bound upgrade.
    void UpdateUI(UpgradeBase* bound);
    void UpdateUI() { UpdateUI(upgrade); }
    // Green while affordable, gray otherwise or when maxed.
    void SetColorToBuyButton();
    void AllowSetColorToBuyButton(bool allow) { canSetColorToBuyButton = allow; }
    // The next price of a coin upgrade. For a gem row, or without an upgrade, it is logged
    // ("coins to make upgrade: wrong format") and reads as 0: no offer can be made of it.
    double CoinsToNextUpgrade() const;
    // The next price (0 without an upgrade).
    double GetNextUpgradeCost() const;
    // What a tap on the buy button charges now: the next price, or while the buying factor is Max
    // the sum of the levels the wallet pays one after the other (the next price when it pays none).
    double ChargeOfATap() const;
    // Writes what a tap charges on the price label, unless the row shows MAX. Allocates nothing,
    // so the coin changes of the Max factor can run it.
    void ShowPrice();
    double GetCurrentUpgradeCost() const { return GetNextUpgradeCost(); }
    double GetUpgradeCostAtLevel(int level) const;
    int GetCurrentLevel() const { return upgrade ? upgrade->CurrentLevel : 0; }
    int GetMaxLevel() const { return upgrade ? upgrade->MaxLevel : 0; }
    ::mf::Currency GetCurrency() const { return currency; }
    Image* GetIconImage() const { return iconImg; }
    // The plus-one flyer that marks a bought level.
    void SpawnPlusOne();
    // The super-upgrade button: a rewarded video for free levels of this row's upgrade.
    void OnClick_WatchVideoSuperUpgrade();
    // The super-upgrade video was watched: the reward panel, the free levels and player levels.
    void OnVideoWatched();
    // Buys `power` levels without payment.
    void ApplySuperUpgrade(int power);

    const char* TypeName() const override { return "UpgradeUIItem"; }
    bool UsesFrameHooks() const override { return false; }

  private:
    // One purchase if allowed; false when the level cap or the wallet stops it.
    bool BuyOnce();
    void SetBuyButtonSprite(SpriteId sprite);
};

}  // namespace mf
