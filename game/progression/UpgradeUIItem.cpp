/*
 * Runs one row of the upgrade panel: it shows the bound upgrade's level and price, and buys levels
 * with the wallet or grants them for a video. A tap goes through OnClick_Upgrade to BuyOnce, which
 * checks, charges, stores and asks UpgradesManager to refresh the panel. UpdateUI binds an upgrade
 * to the row and redraws it, so it has to run before the row can sell anything. The shown price
 * comes from ChargeOfATap, which must follow the same rules as BuyOnce or the button would show a
 * sum other than the one taken.
 */
#include "game/progression/UpgradeUIItem.h"

#include <cmath>
#include <string>

#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/board/GameManager.h"
#include "game/board/SoundManager.h"
#include "game/config/SimpleVersion.h"
#include "game/core/Save.h"
#include "game/core/Utilities.h"
#include "game/progression/BuyingFactor.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/OfflineProductionCurrentPercents.h"
#include "game/progression/SuperUpgrade.h"
#include "game/progression/UpgradePrestige.h"
#include "game/progression/UpgradesManager.h"

namespace mf {
namespace {

void PlayCue(Sounds s) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(s);
}

}  // namespace

bool UpgradeUIItem::EnoughCoinsToMakeUpgrade() const {
    if (!upgrade) return false;
    // The currency is the row's own field, the same one BuyOnce charges, not the one stored on the
    // upgrade.
    return WalletCanPay(currency, upgrade->NextPrice());
}

double UpgradeUIItem::GetNextUpgradeCost() const {
    return upgrade ? upgrade->NextPrice() : 0;
}

namespace {

bool MaxFactorSelected() {
    UpgradesManager* manager = UpgradesManager::Instance;
    // Without a manager or a factor selector this is false, and a tap buys a single level.
    return manager && manager->BuyingFactor && manager->BuyingFactor->GetBuyFactor() == BuyFactor::Max;
}

}  // namespace

double UpgradeUIItem::ChargeOfATap() const {
    if (!upgrade) return 0;
    double next = upgrade->NextPrice();
    GameManager* gm = GameManager::Instance;
    if (!MaxFactorSelected() || !gm) return next;
    // The purchases of a Max tap, one level after the other, as OnClick_Upgrade makes them: each
    // level's price is the one before times the multiplier, as PriceAtLevel computes it.
    double wallet = currency == Currency::Gems ? gm->TotalGems : gm->TotalCoins;
    double total = 0, price = next;
    int levels = 0;
    // The level test is CanBuyMore written for a simulated level. With a wallet of 400, a price of
    // 100 and a multiplier of 2, the loop takes 100 and 200, stops at 400 with 100 left, and the
    // tap is priced at 300.
    for (int level = upgrade->CurrentLevel; level <= upgrade->MaxLevel - 2 && std::isfinite(price) &&
                                            wallet >= price && level < UpgradeBase::kMaxLevelBound;
         ++level) {
        wallet -= price;
        total += price;
        ++levels;
        price *= upgrade->PriceMultiplier;
    }
    // When not even one level is affordable, the row shows the price of the next one rather than
    // 0.
    return levels > 0 ? total : next;
}

void UpgradeUIItem::ShowPrice() {
    // A maxed row keeps the "MAX" text that UpdateUI wrote. A row at level 0 still gets a price,
    // even when MaxLevel is 1.
    if (!priceText || !upgrade || (upgrade->CurrentLevel != 0 && upgrade->IsMaxed())) return;
    char text[Utilities::kNiceCurrencyCapacity];
    std::size_t n = Utilities::NiceCurrencyFormat(ChargeOfATap(), 2, text, sizeof text);
    priceText->SetText(std::string_view(text, n));
}

double UpgradeUIItem::GetUpgradeCostAtLevel(int level) const {
    return upgrade ? upgrade->PriceAtLevel(level) : 0;
}

double UpgradeUIItem::CoinsToNextUpgrade() const {
    // Only coin rows have an answer; a gem row or an unbound one logs and yields 0.
    if (!upgrade || currency != Currency::Coins) {
        Log::Line("coins to make upgrade: wrong format");
        return 0;
    }
    return upgrade->NextPrice();
}

bool UpgradeUIItem::BuyOnce() {
    if (!upgrade || !upgrade->CanBuyMore() || !EnoughCoinsToMakeUpgrade()) return false;
    // Read before OnUpgradeBought raises the level, since NextPrice would then give the price of
    // the level after this one.
    double price = upgrade->NextPrice();
    // The level and the wallet that paid for it land in one batch, or neither does: a kill right
    // after a purchase must not keep the level and give the coins back.
    KeyValueStore* store = services().store;
    // While Save forbids saving, the wallet is not written and no batch is opened. With no Save
    // instance the batch is used as normal.
    const bool withWallet = store && (!Save::Instance || Save::Instance->CanSave);
    if (withWallet) store->BeginBatch();
    if (GameManager* gm = GameManager::Instance) {
        if (currency == Currency::Gems)
            gm->AddGems(-price);
        else
            gm->AddCoins(-price);
    }
    upgrade->OnUpgradeBought();
    if (withWallet) {
        // Must come after the charge and OnUpgradeBought and before the commit, so that the batch
        // holds the reduced wallet beside the new level.
        Save::StoreWallet(*store);
        if (!store->CommitBatch())
            Log::Line("UpgradeUIItem: the store refused the purchase; nothing of it is saved");
    }
    // Follows the charge, because the smaller wallet can change what other rows can afford as well
    // as this one.
    if (UpgradesManager::Instance) UpgradesManager::Instance->UpdateUpgradesUI();
    PlayCue(Sounds::OnMinionBuy);
    if (isOfflineProduction && offlinePercents) offlinePercents->OnLevelUp(upgrade->CurrentLevel);
    return true;
}

void UpgradeUIItem::OnClick_Upgrade() {
    bool max = MaxFactorSelected();
    // Max buys level after level until the wallet or the level cap stops it; the cap bounds the loop.
    int bought = 0;
    // BuyOnce repeats every check for each level, so the loop needs no count of its own and ends
    // at the first level that is refused.
    while (BuyOnce()) {
        ++bought;
        if (!max) break;
    }
    if (!SimpleVersion::IsEnabled()) return;
    // OnUpgrade counts one level per call, so a Max tap that bought three levels reports three
    // times. This happens after the buying loop, when all the levels are already paid for.
    for (int i = 0; i < bought; ++i) {
        SpawnPlusOne();
        if (Upgrades::UpgradePrestige::Instance) Upgrades::UpgradePrestige::Instance->OnUpgrade(upgrade);
    }
}

void UpgradeUIItem::SetBuyButtonSprite(SpriteId sprite) {
    // A sprite id of 0 means none is set, and the button keeps its current look.
    if (buyButtonImg && sprite) buyButtonImg->sprite = sprite;
}

void UpgradeUIItem::SetColorToBuyButton() {
    UpgradesManager* manager = UpgradesManager::Instance;
    if (!manager) return;
    // The coin looks serve gem rows too.
    bool green = EnoughCoinsToMakeUpgrade() && !(upgrade && upgrade->IsMaxed());
    // The cap is tested apart from the wallet because NextPrice still gives a price at the top
    // level, which a full wallet could pay.
    SetBuyButtonSprite(green ? manager->CoinsGreenBuyBtn : manager->CoinsGrayBuyBtn);
}

void UpgradeUIItem::UpdateUI(UpgradeBase* bound) {
    // Binding null detaches the row: its labels stay as they were, and later taps buy nothing.
    upgrade = bound;
    if (!upgrade) return;
    // Trims only the level in memory; nothing is stored here. A level equal to MaxLevel is left
    // alone, as IsMaxed already covers it.
    if (upgrade->CurrentLevel > upgrade->MaxLevel) upgrade->CurrentLevel = upgrade->MaxLevel;
    if (titleText) titleText->SetText(upgrade->Name);
    if (descriptionText) descriptionText->SetText(upgrade->Description);
    if (iconImg && upgrade->Icon) iconImg->sprite = upgrade->Icon;
    if (levelText) WriteLevelLabel(*levelText, upgrade->CurrentLevel);
    // The offline percentage follows the level wherever it changes (a purchase, a reset, a load).
    if (isOfflineProduction && offlinePercents) offlinePercents->OnLevelUp(upgrade->CurrentLevel);
    if (canSetColorToBuyButton) SetColorToBuyButton();

    // Level 0 is never treated as maxed here, in line with ShowPrice, so a row with MaxLevel 1
    // shows a price at first and not "MAX".
    bool maxed = upgrade->CurrentLevel != 0 && upgrade->IsMaxed();
    // A maxed row takes no touches; one that a reset brought below the cap takes them again.
    if (buyButtonImg) buyButtonImg->raycastTarget = !maxed;
    if (buyButton) buyButton->interactable = !maxed;
    // Equal values mean the button is in the wrong state, since it should be active exactly when
    // the upgrade is not maxed. SetActive is called only then.
    if (superUpgradeButton && superUpgradeButton->activeSelf() == upgrade->IsMaxed())
        superUpgradeButton->SetActive(!upgrade->IsMaxed());
    // The super-upgrade button reads the levels a video grants now: fewer near the maximum.
    if (superUpgradePowerText && SuperUpgrade::Instance) {
        std::string caption = superUpgradeCaption;
        caption += " +";
        caption += std::to_string(SuperUpgrade::Instance->FreeLevelsFor(*this));
        superUpgradePowerText->SetText(caption);
    }
    if (maxed) {
        if (priceText) priceText->SetText(Localization::Text(services().localization, "MAX"));
        if (UpgradesManager* manager = UpgradesManager::Instance)
            SetBuyButtonSprite(currency == Currency::Gems ? manager->GemGrayBuyBtn
                                                          : manager->CoinsGrayBuyBtn);
        // Returning here keeps "MAX" from being replaced by a price. The gray sprite above also
        // has to come after SetColorToBuyButton, which puts the coin look on gem rows.
        return;
    }
    ShowPrice();
}

void UpgradeUIItem::SpawnPlusOne() {
    UpgradesManager* manager = UpgradesManager::Instance;
    if (!manager || !manager->PlusOneTemplate || !plusOneParent) return;
    GameObject* flyer = manager->PlusOneTemplate(plusOneParent);
    if (!flyer) return;
    flyer->rect.scale = {0.6f, 0.6f};
    Tweens& tweens = scene().tweens();
    float y0 = flyer->rect.anchoredPosition.y;
    TweenHandle rise = tweens.Sequence(flyer);
    // The flyer climbs 30 units in 0.25 s, bobs between 26 and 28 for four steps of 0.1 s, and
    // starts to fade at 0.65 s.
    rise.Append(tweens.MoveAnchoredY(flyer, y0 + 30, 0.25f));
    for (float dy : {26.0f, 28.0f, 27.0f, 26.0f}) rise.Append(tweens.MoveAnchoredY(flyer, y0 + dy, 0.1f));
    rise.Append(tweens.Fade(flyer, 0, 0.25f));
    Scene* owner = &scene();
    Ref<GameObject> gone = flyer;
    // A second sequence removes the flyer at 0.85 s. The callback captures the scene and a Ref
    // instead of this row, and tests the Ref in case the flyer has already gone.
    tweens.Sequence(flyer).AppendInterval(0.85f).AppendCallback([owner, gone] {
        if (gone) owner->Destroy(gone.Get());
    });
}

void UpgradeUIItem::OnClick_WatchVideoSuperUpgrade() {
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideoForSuperUpgrade(this);
}

void UpgradeUIItem::OnVideoWatched() {
    SuperUpgrade* super = SuperUpgrade::Instance;
    // Checked first, so without a SuperUpgrade neither the upgrade nor the player's level gains
    // anything.
    if (!super) {
        Log::Line("UpgradeUIItem: super upgrade reward with no SuperUpgrade in the scene; nothing paid");
        return;
    }
    super->ShowRewardOnVideoWatched(*this);
    if (Levels::LevelsManager::Instance)
        Levels::LevelsManager::Instance->IncreaseCurrentLevelBy(super->Power / 2);
}

void UpgradeUIItem::ApplySuperUpgrade(int power) {
    if (!upgrade) return;
    // These levels are free: OnUpgradeBought is called without touching the wallet. The cap can
    // cut the grant short: with MaxLevel 10, level 7 and power 5, the level goes to 8, then 9, and
    // stops after two.
    for (int i = 0; i < power && upgrade->CanBuyMore(); ++i) upgrade->OnUpgradeBought();
    if (UpgradesManager::Instance) UpgradesManager::Instance->UpdateUpgradesUI();
    PlayCue(Sounds::OnMinionBuy);
}

}  // namespace mf
