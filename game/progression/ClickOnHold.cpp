/*
 * Turns a finger's press into purchases through the row's OnClick_Upgrade. Pressing only arms the
 * state; Update repeats Click while the finger stays down, and lifting makes one last Click before
 * the row redraws its button. After an attempt, Click may also offer free coins.
 */
#include "game/progression/ClickOnHold.h"

#include "engine/Scene.h"
#include "game/board/GameManager.h"
#include "game/progression/ClickOnHoldHelper.h"
#include "game/progression/UpgradeForVideoIfNotEnoughCoins.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/progression/UpgradesManager.h"

namespace mf {

void ClickOnHold::OnPointerDown(PointerEventData&) {
    // A button closed to touches (maxed, or under a panel that takes none) starts no hold.
    if (auto* b = gameObject().GetComponent<Button>(); b && !b->IsClickable()) return;
    OnPointerDown();
}

void ClickOnHold::OnPointerUp(PointerEventData&) {
    OnPointerUp();
}

void ClickOnHold::OnPointerDown() {
    timer = 0;
    pointerDown = true;
    holdTimePassed = false;
    if (clickOnHoldHelper) clickOnHoldHelper->OnHoldDownUpgradeButton();
}

void ClickOnHold::OnPointerUp() {
    // The pointer event and the helper's Update can both report the same lift; pointerDown is
    // cleared before Click, so the second call does nothing.
    if (!pointerDown) return;
    pointerDown = false;
    Click();
    if (upgrade) {
        upgrade->AllowSetColorToBuyButton(true);
        upgrade->UpdateUI();
    }
}

void ClickOnHold::DisplayGreenDarkSprite() {
    UpgradesManager* manager = UpgradesManager::Instance;
    if (!manager || !button || !upgrade) return;
    bool gems = upgrade->GetCurrency() == Currency::Gems;
    button->sprite = gems ? manager->GemsGreenDarkBuyBtn : manager->CoinsGreenDarkBuyBtn;
}

void ClickOnHold::Update() {
    if (!pointerDown || !upgrade) return;
    if (!upgrade->EnoughCoinsToMakeUpgrade()) {
        UpgradesManager* manager = UpgradesManager::Instance;
        if (manager && button)
            button->sprite = upgrade->GetCurrency() == Currency::Gems ? manager->GemsGrayPressedBtn
                                                                      : manager->CoinsGrayPressedBtn;
        // The timer stands still here rather than resetting, so the hold resumes where it stopped
        // once the wallet suffices.
        return;
    }
    DisplayGreenDarkSprite();
    upgrade->AllowSetColorToBuyButton(false);
    timer += time().deltaTime;
    // Restarting from zero puts the first repeat at holdTime plus clickTime: 0.5 + 0.095, about
    // 0.6 s by default. Surplus time is dropped, so a slow frame gives at most one Click.
    if (timer > holdTime && !holdTimePassed) {
        timer = 0;
        holdTimePassed = true;
    }
    if (holdTimePassed && timer > clickTime) {
        Click();
        timer = 0;
    }
}

void ClickOnHold::Click() {
    if (!upgrade) return;
    upgrade->OnClick_Upgrade();
    if (clickOnHoldHelper) clickOnHoldHelper->upgradeButtonWasPressed = true;
    UpgradesManager* manager = UpgradesManager::Instance;
    if (updateNotificationIcon && manager) manager->ShowExclamationIfEnoughCoins();

    // Short of coins for a coin upgrade already bought once: the offer of free coins, always the
    // amount of the weapon-tier upgrade's next level.
    UpgradeBase* bought = upgrade->upgrade;
    UpgradeForVideoIfNotEnoughCoins* offer = manager ? manager->UpgradeForVideoIfNotEnoughCoins : nullptr;
    GameManager* gm = GameManager::Instance;
    if (upgrade->GetCurrency() != Currency::Coins || !bought || bought->CurrentLevel <= 0 || !offer ||
        !offer->FeatureEnabled || !gm)
        return;
    // Both amounts are read after the attempt, so a purchase that leaves 20 coins against a next
    // price of 90 also reaches the offer.
    if (gm->TotalCoins >= upgrade->CoinsToNextUpgrade()) return;
    if (UpgradeBase* weaponTier = manager->At(UpgradesManager::kBetterBoxes))
        offer->NotEnoughCoins(weaponTier->NextPrice());
}

}  // namespace mf
