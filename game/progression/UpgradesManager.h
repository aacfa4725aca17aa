#pragma once
#include <functional>
#include <vector>

#include "engine/Sprites.h"
#include "engine/UI.h"
#include "game/board/SingletonBehaviour.h"

namespace mf {

class BuyingFactor;
class UpgradeBase;
class UpgradeForVideoIfNotEnoughCoins;
class UpgradeUIItem;
class UpgradeWeaponsFingerHelper;

// The upgrades of the scene: the ordered list other features address by position, the buy-button
// sprites, the upgrade panel's refreshes and the main-screen shortcuts with their markers.
class UpgradesManager : public SingletonBehaviour<UpgradesManager> {
  public:
    // Positions in Upgrades that other features rely on.
    static constexpr int kFasterBoxes = 0;
    static constexpr int kBetterBoxes = 1;
    static constexpr int kCoinsMoreGems = 2;
    static constexpr int kDoubledBoxes = 3;
    static constexpr int kExtraTierBox = 4;
    static constexpr int kCoinsOfflineProduction = 5;
    static constexpr int kGoldPrestigePercent = 7;
    static constexpr int kMoreGold = 8;
    static constexpr int kMoreStorms = 10;
    static constexpr int kProfit = 11;

    // Every upgrade of the scene, in the fixed order of the positions above.
    std::vector<UpgradeBase*> Upgrades;
    // Rows that show an upgrade besides its UIItem (the main-screen shortcuts); refreshed with them.
    std::vector<UpgradeUIItem*> extraItems;

    // Buy-button looks: affordable, not affordable or maxed, and the held-down looks.
    SpriteId CoinsGreenBuyBtn = 0, CoinsGrayBuyBtn = 0, GemsGreenBuyBtn = 0, GemGrayBuyBtn = 0;
    SpriteId CoinsGreenDarkBuyBtn = 0, GemsGreenDarkBuyBtn = 0, CoinsGrayPressedBtn = 0,
             GemsGrayPressedBtn = 0;

    ::mf::BuyingFactor* BuyingFactor = nullptr;
    ::mf::UpgradeForVideoIfNotEnoughCoins* UpgradeForVideoIfNotEnoughCoins = nullptr;
    // Makes the plus-one flyer under the given parent.
    std::function<GameObject*(GameObject* parent)> PlusOneTemplate;
    GameObject* exclamationInPanel = nullptr;
    // The full-screen upgrade panel.
    GameObject* upgradesPanel = nullptr;

    // Main-screen level buttons and their markers; any of them may be absent.
    Image* upgradeWeaponLevelButton = nullptr;
    Image* fasterBoxesLevelButton = nullptr;
    Image* moreXCoinsLevelButton = nullptr;
    Image* doubledWeaponLevelButton = nullptr;
    Image* extraWeaponLevelButton = nullptr;
    Image* profitLevelButton = nullptr;
    GameObject* speedNotification = nullptr;
    GameObject* weaponNotification = nullptr;
    GameObject* profitNotification = nullptr;
    UpgradeWeaponsFingerHelper* upgradeWeaponsFingerHelper = nullptr;

    // The upgrade at a position, or null with a logged line (a scene set-up error).
    UpgradeBase* At(int position) const;
    // Refreshes every row bound to an upgrade.
    void UpdateUpgradesUI();
    // Refreshes the main-screen level buttons and markers; runs on every coin change.
    void ShowExclamationIfEnoughCoins();
    // Refreshes the level buttons of positions 0, 2, 3 and 4, and the buy buttons of the open panel.
    void UpdateAvailabilitySprites();
    // The upgrades button: shows the panel and refreshes it now and every second.
    void OnClick_OpenUpgradesPanel();
    // The panel's close button: stops the refreshes, hides the panel and the short-of-coins offer,
    // and asks for an interstitial.
    void OnClick_CloseUpgradesPanel();
    // Every coin upgrade back to level 0, in list order; gem upgrades keep their levels.
    void ResetAllCoinsUpgrades();

    void Start() override;
    const char* TypeName() const override { return "UpgradesManager"; }

  private:
    // The upgrade at a position, or null without a word (the per-coin refreshes skip what is absent).
    UpgradeBase* Entry(int position) const;
    // Green or gray for an upgrade that is not maxed, by affordability; gray when maxed.
    void ShowAvailability(Image* button, UpgradeBase* upgrade) const;
    // The price labels of the shortcuts and of the open panel's rows: what a tap charges now.
    void ShowTapCharges();
    // Whether the wallet pays the next level of an upgrade (false when maxed).
    static bool Affordable(const UpgradeBase& upgrade);
    static void Show(GameObject* o, bool shown) {
        if (o && o->activeSelf() != shown) o->SetActive(shown);
    }
};

}  // namespace mf
