#include "game/progression/UpgradesManager.h"

#include "game/shell/ShiningManager.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/ads/InterstitialsManager.h"
#include "game/board/SoundManager.h"
#include "game/config/SimpleVersion.h"
#include "game/progression/BuyingFactor.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradeForVideoIfNotEnoughCoins.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/progression/UpgradeWeaponsFingerHelper.h"

namespace mf {
namespace {

// The weapon-tier marker shows up to this level; the speed and profit markers below it + 1.
constexpr int kWeaponMarkerLevels = 3;
constexpr int kShortcutMarkerLevels = 4;

}  // namespace

void UpgradesManager::Start() {
    Invoke("UpdateUpgradesUI", 0.1f, [this] { UpdateUpgradesUI(); });
    Invoke("ShowExclamationIfEnoughCoins", 2.0f, [this] { ShowExclamationIfEnoughCoins(); });
}

UpgradeBase* UpgradesManager::Entry(int position) const {
    if (position < 0 || position >= static_cast<int>(Upgrades.size())) return nullptr;
    return Upgrades[static_cast<std::size_t>(position)];
}

UpgradeBase* UpgradesManager::At(int position) const {
    UpgradeBase* u = Entry(position);
    if (!u)
        Log::Write("UpgradesManager: no upgrade at position ", position, "; the scene's list is incomplete");
    return u;
}

void UpgradesManager::UpdateUpgradesUI() {
    for (UpgradeBase* u : Upgrades)
        if (u && u->UIItem) u->UIItem->UpdateUI(u);
    for (UpgradeUIItem* item : extraItems)
        if (item) item->UpdateUI();
}

bool UpgradesManager::Affordable(const UpgradeBase& upgrade) {
    return !upgrade.IsMaxed() && WalletCanPay(upgrade.Currency, upgrade.NextPrice());
}

void UpgradesManager::ShowAvailability(Image* button, UpgradeBase* upgrade) const {
    if (!button || !upgrade) return;
    button->sprite = Affordable(*upgrade) ? CoinsGreenBuyBtn : CoinsGrayBuyBtn;
}

void UpgradesManager::ShowExclamationIfEnoughCoins() {
    // Runs on every coin change: sprites and flags, no allocation. With the Max factor a tap charges
    // what the wallet pays, so the price labels that can be tapped follow the wallet too.
    if (BuyingFactor && BuyingFactor->GetBuyFactor() == BuyFactor::Max) ShowTapCharges();
    if (UpgradeBase* weapon = Entry(kBetterBoxes)) {
        bool a = Affordable(*weapon);
        ShowAvailability(upgradeWeaponLevelButton, weapon);
        if (a && upgradeWeaponsFingerHelper) upgradeWeaponsFingerHelper->OnUpgradeAvailable();
        Show(weaponNotification, a && weapon->CurrentLevel <= kWeaponMarkerLevels);
        // The upgrades button shines while the weapon tier can be raised.
        if (ShiningManager::Instance) ShiningManager::Instance->SetShine(Shine::UpgradesBtn, a);
    }
    if (!SimpleVersion::IsEnabled()) return;
    // The speed and profit shortcuts: a maxed upgrade leaves its marker as it was.
    struct Shortcut {
        int position;
        Image* button;
        GameObject* marker;
    };
    for (const Shortcut& s : {Shortcut{kFasterBoxes, fasterBoxesLevelButton, speedNotification},
                              Shortcut{kProfit, profitLevelButton, profitNotification}}) {
        UpgradeBase* u = Entry(s.position);
        if (!u) continue;
        ShowAvailability(s.button, u);
        if (!u->IsMaxed()) Show(s.marker, Affordable(*u) && u->CurrentLevel < kShortcutMarkerLevels);
    }
}

void UpgradesManager::ShowTapCharges() {
    for (UpgradeUIItem* item : extraItems)
        if (item) item->ShowPrice();
    if (!upgradesPanel || !upgradesPanel->activeInHierarchy()) return;
    for (UpgradeBase* u : Upgrades)
        if (u && u->UIItem) u->UIItem->ShowPrice();
}

void UpgradesManager::UpdateAvailabilitySprites() {
    ShowAvailability(fasterBoxesLevelButton, Entry(kFasterBoxes));
    ShowAvailability(moreXCoinsLevelButton, Entry(kCoinsMoreGems));
    ShowAvailability(doubledWeaponLevelButton, Entry(kDoubledBoxes));
    ShowAvailability(extraWeaponLevelButton, Entry(kExtraTierBox));
    // The open panel's buy buttons follow the wallet too, so none stays gray once it is affordable.
    for (UpgradeBase* u : Upgrades)
        if (u && u->UIItem && u->UIItem->canSetColorToBuyButton) u->UIItem->SetColorToBuyButton();
}

void UpgradesManager::OnClick_OpenUpgradesPanel() {
    if (upgradesPanel) upgradesPanel->SetActive(true);
    UpdateUpgradesUI();
    CancelInvoke("UpdateAvailabilitySprites");
    InvokeRepeating("UpdateAvailabilitySprites", 0, 1.0f, [this] { UpdateAvailabilitySprites(); });
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::OpenPanel);
}

void UpgradesManager::OnClick_CloseUpgradesPanel() {
    CancelInvoke("UpdateAvailabilitySprites");
    if (upgradesPanel) upgradesPanel->SetActive(false);
    if (UpgradeForVideoIfNotEnoughCoins) UpgradeForVideoIfNotEnoughCoins->OnCloseUpgradesPanel();
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::ClosePanel);
    // Leaving the panel is one of the breaks an interstitial may take (when "interstitials_upgrade").
    if (InterstitialsManager::Instance) InterstitialsManager::Instance->OnClick_CloseUpgradesPanel();
}

void UpgradesManager::ResetAllCoinsUpgrades() {
    for (UpgradeBase* u : Upgrades)
        if (u && u->Currency == Currency::Coins) u->ResetUpgrade();
    // Every row shows its new price (and a row that showed MAX opens again), and the markers follow.
    UpdateUpgradesUI();
    ShowExclamationIfEnoughCoins();
}

}  // namespace mf
