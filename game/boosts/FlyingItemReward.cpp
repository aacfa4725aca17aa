/*
 * Turns a watched flying-item video into coins. OnVideoWatched hides the item, works out the
 * amount and hands it to the record of rewards owed with two callbacks: Deliver pays the coins,
 * and OnVideoEffectClosed restarts the countdown to the next flight.
 */
#include "game/boosts/FlyingItemReward.h"

#include <cmath>
#include <string>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/GameManager.h"
#include "game/boosts/FlyingItemTimer.h"
#include "game/core/Utilities.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/shell/RewardEffect.h"

namespace mf::Features::FlyingItem {

void Reward::OnVideoWatched() {
    // Hiding the item here bypasses the end of its flight, which would restart the countdown;
    // OnVideoEffectClosed does that instead.
    if (flyingItem) flyingItem->SetActive(false);
    // A next price of 1000 pays 250; with no upgrade row the amount is 0.
    double price = weaponTierUpgrade ? weaponTierUpgrade->CoinsToNextUpgrade() : 0;
    rewardValue = kPriceShare * price;
    Localization* l10n = services().localization;
    auto term = [l10n](std::string_view t) { return l10n ? l10n->Localize(t) : std::string(t); };
    std::string text = term("YOU GOT");
    text += ' ';
    text += Utilities::NiceCurrencyFormat(rewardValue, 2);
    text += ' ';
    text += term("COINS BOOST! NICE!");
    Ref<Reward> self = this;
    // An amount that is not a positive number of coins (no weapon-tier price) is refused by the
    // record, with its log line, and pays nothing.
    RewardsOwed::ConfirmReward(
        kRewardSource, {RewardKind::Coins, rewardValue}, text, rewardSprite,
        [self](const mf::Reward& r) {
            // The callbacks run later, when this component may be gone, so each checks first.
            if (self) self->Deliver(r);
        },
        [self] {
            if (self) self->OnVideoEffectClosed();
        });
    if (EventAnalyticsManager::Instance)
        EventAnalyticsManager::Instance->TrackEvent("rewarded_shown_flying_item");
}

void Reward::Deliver(const mf::Reward& reward) {
    if (coinsRewardEffectText)
        coinsRewardEffectText->SetText(Utilities::NiceCurrencyFormat(reward.amount, 2));
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // zero, negative and infinite amounts.
    if (!(reward.amount > 0 && std::isfinite(reward.amount))) {
        Log::Write("FlyingItem.Reward: reward ", reward.amount, " is no amount of coins; nothing paid");
        return;
    }
    // One route or the other, so the coins are not added twice.
    if (coinsRewardEffect)
        coinsRewardEffect->PlayRewardEffect(reward.amount);
    else if (GameManager::Instance)
        GameManager::Instance->AddCoins(reward.amount);
}

void Reward::OnVideoEffectClosed() {
    if (timer) timer->StartTimer();
}

}  // namespace mf::Features::FlyingItem
