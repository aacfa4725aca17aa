/*
 * Turns a failed coin purchase into an offer of that amount for a rewarded video. NotEnoughCoins
 * records the amount in reward, starts the rest period and opens the panel; the video button asks
 * AdsManager for the video, and OnVideoWatched pays out the recorded amount. readyToShow and timer
 * gate the next offer, and Update counts the rest down.
 */
#include "game/progression/UpgradeForVideoIfNotEnoughCoins.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/board/SoundManager.h"
#include "game/core/Utilities.h"
#include "game/shell/RewardEffect.h"

namespace mf {

void UpgradeForVideoIfNotEnoughCoins::NotEnoughCoins(double amount) {
    if (!readyToShow) return;
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // amounts.
    if (!(amount > 0) || !std::isfinite(amount)) {
        Log::Write("short-of-coins offer: no offer of ", amount, " coins");
        return;
    }
    AdsManager* ads = AdsManager::Instance;
    // Tested before readyToShow is cleared, so a missing video does not use up the offer: the next
    // short purchase can try again at once.
    if (!ads || !ads->IsVideoAvailable()) return;
    readyToShow = false;
    reward = amount;
    // The rest starts when the panel opens, not when it closes, so time spent looking at the offer
    // counts towards it.
    timer = FrequencySec;
    DisplayPanel(amount);
}

void UpgradeForVideoIfNotEnoughCoins::DisplayPanel(double amount) {
    if (panel) {
        panel->SetActive(true);
        panel->SetAsLastSibling();
        if (auto* anim = panel->GetComponent<Animator>()) anim->SetTrigger("Appear");
    }
    if (description)
        description->SetText(Localization::Text(
            services().localization,
            "<color=#FFCE44>OUT OF MONEY?</color> GET INSTANT <color=#FFCE44>{0}</color> FOR A VIDEO",
            Utilities::NiceCurrencyFormat(amount, 2)));
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::DoubleProductionWatched);
}

void UpgradeForVideoIfNotEnoughCoins::OnClick_WatchVideo() {
    AdsManager* ads = AdsManager::Instance;
    // Asked again here because the panel may have stood open for a while since NotEnoughCoins
    // checked.
    if (ads && ads->IsVideoAvailable()) ads->ShowRewardedVideo(VideoType::NotEnoughCoinsUpgrade);
}

void UpgradeForVideoIfNotEnoughCoins::OnVideoWatched() {
    // Uses the amount fixed when the offer was made, so it matches the panel's text even if the
    // upgrade's price has changed since.
    if (rewardEffectText) rewardEffectText->SetText(Utilities::NiceCurrencyFormat(reward, 2));
    if (rewardEffect) rewardEffect->PlayRewardEffect(reward);
    if (panel) panel->SetActive(false);
    if (EventAnalyticsManager::Instance)
        EventAnalyticsManager::Instance->TrackEvent("not_enough_coins_upgrade_for_rv");
}

void UpgradeForVideoIfNotEnoughCoins::OnCloseUpgradesPanel() {
    if (panel) panel->SetActive(false);
}

void UpgradeForVideoIfNotEnoughCoins::Update() {
    if (!FeatureEnabled || readyToShow) return;
    timer -= time().deltaTime;
    if (timer <= 0) readyToShow = true;
}

}  // namespace mf
