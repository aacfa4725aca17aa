/*
 * Turns a watched video into coins in two steps: OnVideoWatched fixes the amount in rewardValue,
 * and OnVideoEffectClosed pays that same amount, whatever the upgrade costs by then. The second
 * step runs from the panel's close callback, or directly when there is no panel, and it restarts
 * the countdown.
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
#include "game/boosts/FlyingItemTimer.h"
#include "game/core/Utilities.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/shell/RewardEffect.h"

namespace mf::Features::FlyingItem {

void Reward::OnVideoWatched() {
    if (flyingItem) flyingItem->SetActive(false);
    double price = weaponTierUpgrade ? weaponTierUpgrade->CoinsToNextUpgrade() : 0;
    // A next price of 1000 gives 250. Without a weapon-tier row the price is 0, and the closing
    // step pays nothing.
    rewardValue = kPriceShare * price;
    Localization* l10n = services().localization;
    auto term = [l10n](std::string_view t) { return l10n ? l10n->Localize(t) : std::string(t); };
    std::string text = term("YOU GOT");
    text += ' ';
    text += Utilities::NiceCurrencyFormat(rewardValue, 2);
    text += ' ';
    text += term("COINS BOOST! NICE!");
    // The callback runs later, when this component may be gone, so it tests the Ref before the
    // call.
    Ref<Reward> self = this;
    if (VideoWatchedEffect::Instance) {
        VideoWatchedEffect::Instance->ShowEffect(text, rewardSprite, [self] {
            if (self) self->OnVideoEffectClosed();
        });
    } else {
        OnVideoEffectClosed();
    }
    if (EventAnalyticsManager::Instance)
        EventAnalyticsManager::Instance->TrackEvent("rewarded_shown_flying_item");
}

void Reward::OnVideoEffectClosed() {
    if (coinsRewardEffectText) coinsRewardEffectText->SetText(Utilities::NiceCurrencyFormat(rewardValue, 2));
    // An amount that is not a positive number of coins (no weapon-tier price) pays nothing.
    if (rewardValue > 0 && std::isfinite(rewardValue)) {
        if (coinsRewardEffect) coinsRewardEffect->PlayRewardEffect(rewardValue);
    } else {
        Log::Write("FlyingItem.Reward: reward ", rewardValue, " is no amount of coins; nothing paid");
    }
    // Outside the check above, so an unpaid reward still leads to the next flight.
    if (timer) timer->StartTimer();
}

}  // namespace mf::Features::FlyingItem
