/*
 * Pays coins for the time the player was away and can multiply them for a rewarded video. Pause
 * and quit store the local time; start and resume schedule a delayed check that measures the gap,
 * may refill the board and may open the panel. DisplayPanel computes earnedCoins, which the
 * buttons, labels and payouts share. Collecting pays it as it stands, while the video route fixes
 * coinsMultiplier, multiplies earnedCoins once the video was watched, and registers the result
 * with RewardsOwed where that exists before the second panel pays it.
 */
#include "game/progression/WelcomeBack.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>
#include <string>

#include "engine/Animator.h"
#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/ads/VideoNotAvailableBadge.h"
#include "game/board/CratesManager.h"
#include "game/board/GameManager.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/board/SoundManager.h"
#include "game/core/Utilities.h"
#include "game/progression/For_Coins/OfflineProduction.h"
#include "game/progression/UpgradesManager.h"
#include "game/shell/ArrowCollect.h"
#include "game/shell/DeactivateGOWithDelay.h"
#include "game/shell/GameAnims.h"
#include "game/shell/RewardEffect.h"
#include "game/shell/TutorialManager.h"

namespace mf {
namespace {

constexpr float kArrowDelaySeconds = 0.5f;
constexpr float kCollectGrowSeconds = 0.5f;
// Counted from the press on the video button: the video is requested after 1 s and the buttons
// come back after 2 s. Keep this delay the shorter one, or the buttons would be usable again
// before the request.
constexpr float kArrowVideoDelaySeconds = 1;
constexpr float kArrowCollectDelaySeconds = 2;
constexpr float kDoubledCoinDelaySeconds = 0.3f;
// The roll-up counter of the multiplied amount always counts to three times the pay-out.
constexpr double kTripleCounterFactor = 3;

void ShowClock(Label* label, int seconds) {
    if (label) label->SetText(Utilities::NiceReadableDaysHoursMinutesSeconds(std::chrono::seconds(seconds)));
}

void Open(GameObject* o) {
    if (!o) return;
    o->SetActive(true);
    if (auto* animator = o->GetComponent<Animator>()) animator->SetTrigger("Open");
}

bool VideoAvailable() {
    return AdsManager::Instance && AdsManager::Instance->IsVideoAvailable();
}

void PlayCue(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}

}  // namespace

// Drops the fraction of a second and limits the result to the int range: zero or negative ticks
// give 0, and a span of more than about 68 years gives the largest int instead of overflowing.
int WelcomeBack::WholeSeconds(std::int64_t ticks) {
    if (ticks <= 0) return 0;
    std::int64_t seconds = ticks / kTicksPerSecond;
    return seconds > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                     : static_cast<int>(seconds);
}

void WelcomeBack::Start() {
    // Registered before the first check is scheduled, so an owed reward can reach Deliver without
    // the panel having been opened.
    if (RewardsOwed::Instance) RewardsOwed::Instance->SetDelivererOf(this);
    ScheduleCheck(kLoadDelaySeconds);
}

// The amount takes one path only: through the effect where there is one, otherwise straight to the
// coins. Doing both would pay twice.
void WelcomeBack::Deliver(const Reward& reward) {
    if (tripleRewardEffect)
        tripleRewardEffect->PlayRewardEffect(reward.amount);
    else if (GameManager::Instance)
        GameManager::Instance->AddCoins(reward.amount);
}

void WelcomeBack::OnApplicationPause(bool paused) {
    if (paused) {
        SaveQuitTime();
    } else {
        ScheduleCheck(kLoadDelaySeconds);
    }
}

void WelcomeBack::OnApplicationQuit() {
    SaveQuitTime();
}

void WelcomeBack::ScheduleCheck(float delay) {
    // A return while a check is still waiting starts over: the new quit time is the one to measure.
    CancelInvoke("LoadWithDelay");
    Invoke("LoadWithDelay", delay, [this] { LoadWithDelay(); });
}

// Stores local time because LoadWithDelay subtracts it from NowLocalTicks; both sides must stay on
// the same time base. Each save replaces the previous quit time.
void WelcomeBack::SaveQuitTime() {
    KeyValueStore* store = services().store;
    const Clock* clock = services().clock;
    if (!store || !clock) return;
    store->SetString(kQuitTimeKey, EncodeStoredDateTime(clock->NowLocalTicks(), *clock));
}

bool WelcomeBack::PanelOpen() const {
    return Panel && Panel->activeSelf();
}

// Unlike PanelOpen, which reads the panel's own flag, this also requires the parents to be active,
// so a level-up panel under a hidden parent does not hold the check back.
bool WelcomeBack::LevelUpPanelOpen() const {
    return levelUpPanel && levelUpPanel->activeInHierarchy();
}

// Only a missing video or an open level-up panel makes the check try again later. The other early
// returns schedule nothing, so the next check comes with a later resume or start.
void WelcomeBack::LoadWithDelay() {
    if (!VideoAvailable() || LevelUpPanelOpen()) {
        ScheduleCheck(kRetrySeconds);
        return;
    }
    if (PanelOpen() || !TutorialManager::TutorialFinished()) return;
    KeyValueStore* store = services().store;
    const Clock* clock = services().clock;
    if (!store || !clock) return;
    std::string quitText = store->GetString(kQuitTimeKey);
    if (quitText.empty()) return;
    std::optional<std::int64_t> quit = DecodeStoredDateTime(quitText, *clock);
    if (!quit) {
        Log::Write("WelcomeBack: stored quit time '", quitText, "' cannot be read; no offline earnings");
        return;
    }
    // Both moments lie inside the calendar, so the difference cannot overflow.
    std::int64_t away = clock->NowLocalTicks() - *quit;
    // Happens when the device clock was set back after the quit time was stored. The gap is
    // negated for the log so that it reads as a positive number of seconds.
    if (away < 0) {
        Log::Write("WelcomeBack: the clock is ", SecondsFromTicks(-away),
                   " s before the stored quit time; no offline earnings");
        return;
    }
    int awaySeconds = WholeSeconds(away);
    int doubleSeconds = DoubleProductionSeconds(*quit, awaySeconds);
    // The two limits are tested separately, and a time exactly on a limit does not count as over
    // it.
    if (awaySeconds > kRefillAfterSeconds) FillEmptyCells();
    if (awaySeconds > kPanelAfterSeconds) DisplayPanel(awaySeconds, doubleSeconds);
}

// Returns how much of the time away was still covered by the boost. With 1800 s of boost left at
// quitting, 3600 s away gives 1800 and 600 s away gives 600. The store and clock are used without
// a test here, because LoadWithDelay has already checked both; another caller must do the same.
int WelcomeBack::DoubleProductionSeconds(std::int64_t quitLocalTicks, int awaySeconds) const {
    KeyValueStore* store = services().store;
    if (!store->HasKey(kDoubleEffectEndKey)) return 0;
    std::string endText = store->GetString(kDoubleEffectEndKey);
    std::optional<std::int64_t> end = DecodeStoredDateTime(endText, *services().clock);
    if (!end) {
        Log::Write("WelcomeBack: stored double-production end '", endText,
                   "' cannot be read; the time away pays no boost bonus");
        return 0;
    }
    if (quitLocalTicks > *end) return 0;
    return std::min(WholeSeconds(*end - quitLocalTicks), awaySeconds);
}

// The flag lets one refill through and ignores further calls until the timer clears it after
// kFillGuardSeconds, so checks in quick succession do not fill the board twice.
void WelcomeBack::FillEmptyCells() {
    if (emptyCellsFilled) return;
    emptyCellsFilled = true;
    Invoke("ClearEmptyCellsFilled", kFillGuardSeconds, [this] { emptyCellsFilled = false; });
    if (CratesManager::Instance) CratesManager::Instance->FillEmptyCells();
}

double WelcomeBack::WeaponProduceCPS() const {
    double sum = 0;
    if (!MinionsManager::Instance) return sum;
    // Entries whose reference no longer yields a minion are skipped and add nothing to the sum.
    for (const Ref<Minion>& m : MinionsManager::Instance->Minions)
        if (const Minion* minion = m.Get()) sum += minion->GetProduceCoinsValue();
    return sum;
}

void WelcomeBack::ShowAmount(Label* label, double amount) {
    if (!label) return;
    // Formatted on the stack and passed on with its length, so the text needs no terminator.
    char text[Utilities::kNiceCurrencyCapacity];
    std::size_t n = Utilities::NiceCurrencyFormat(amount, 2, text, sizeof text);
    label->SetText(std::string_view(text, n));
}

// A missing manager, a missing list entry or an upgrade of another type all end as a null pointer,
// since dynamic_cast of null is null, and the base percentage applies.
int WelcomeBack::OfflinePercent() {
    UpgradesManager* upgrades = UpgradesManager::Instance;
    auto* offline = upgrades ? dynamic_cast<Upgrades::For_Coins::OfflineProduction*>(
                                   upgrades->At(UpgradesManager::kCoinsOfflineProduction))
                             : nullptr;
    return offline ? offline->GetCurrentOfflineProductionMultiplier() : kBaseOfflinePercent;
}

void WelcomeBack::DisplayPanel(int welcomeBackTimeSec, int doubleProdTimeSec) {
    if (PanelOpen()) return;
    if (watchVideoBtn) watchVideoBtn->interactable = true;
    if (collectBtn) {
        collectBtn->interactable = true;
        collectBtn->gameObject().SetActive(true);
        // Shrunk to nothing here so that ShowButtons can grow it to full size after the delay.
        collectBtn->gameObject().rect.scale = {0, 0};
    }
    if (CloseButton) CloseButton->SetActive(false);
    if (arrowCollect) arrowCollect->gameObject().SetActive(false);
    Open(Panel);
    ShowClock(TimePeriodText, welcomeBackTimeSec);
    ShowClock(AdBoostTimeText, doubleProdTimeSec);

    // A negative time cannot come from the check; it would take coins away, so it pays nothing.
    int paidSeconds = std::clamp(welcomeBackTimeSec, 0, kMaxPaidSeconds);
    // The 0.5 and the 2 cancel out, leaving rate times seconds times percent / 100. A rate of 10
    // over 3600 s at 50 percent gives 10 * 0.5 * 3600 / 100 * 50 * 2 = 18000 coins.
    earnedCoins = WeaponProduceCPS() * 0.5 * paidSeconds / 100 * OfflinePercent() * 2;
    // Positive earnings imply that paidSeconds is above zero, so the division below is defined.
    // The boost adds a quarter of the earnings, scaled by its share of the paid time: 1800 s of
    // 3600 s gives a ratio of 0.5, and 18000 grows by 2250 to 20250.
    if (doubleProdTimeSec > 0 && earnedCoins > 0) {
        float ratio = static_cast<float>(doubleProdTimeSec) / static_cast<float>(paidSeconds);
        earnedCoins += earnedCoins * ratio * 0.25;
    }

    ShowAmount(RewardEffectEarnedAmountText, earnedCoins);
    // Without the arrow the multiplier is already settled and the label can be filled now. With
    // it, ShowVideo writes the label after the player has stopped the needle.
    if (!arrowMultiplierEnabled) ShowAmount(RewardEffectTripleAmountText, earnedCoins * coinsMultiplier);
    LerpCoins();

    PlayCue(Sounds::OpenGiftPanel);
    // The close button comes up with the delayed panels' manager where the scene has one, so
    // a close asked meanwhile cancels it.
    if (DeactivateGOWithDelay::Instance)
        DeactivateGOWithDelay::Instance->OnClick_Activate(CloseButton, kButtonsDelaySeconds);
    else
        Invoke("ShowCloseButton", kButtonsDelaySeconds, [this] { Open(CloseButton); });
    Invoke("ShowButtons", kButtonsDelaySeconds, [this] { ShowButtons(); });
    if (arrowMultiplierEnabled && arrowCollect) {
        // Gives coinsMultiplier a value from the arrow before any press; OnClick_Double reads it
        // again once the needle has stopped.
        coinsMultiplier = arrowCollect->multiplier;
        // The button's multiplier reads the needle's zone from the start.
        arrowCollect->SetMultiplier(arrowCollect->multiplier);
        Invoke("ShowArrow", kArrowDelaySeconds, [this] { ShowArrow(); });
    }
}

void WelcomeBack::LerpCoins() {
    GameAnims::lerpTextLabel(CoinsAmountText, 0, earnedCoins, 0, {}, 1.0f);
    GameAnims::lerpTextLabel(TripleCoinsAmountText, 0, earnedCoins * kTripleCounterFactor, 0, {}, 1.0f);
}

void WelcomeBack::ShowArrow() {
    if (!arrowCollect) return;
    arrowCollect->gameObject().SetActive(true);
    arrowCollect->StartRotate();
}

void WelcomeBack::ShowButtons() {
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
    if (!collectBtn) return;
    GameObject* collect = &collectBtn->gameObject();
    scene().tweens().Scale(collect, {1, 1}, kCollectGrowSeconds);
    if (auto* image = collect->GetComponent<Image>(); image && collectGreenSprite)
        image->sprite = collectGreenSprite;
    collectBtn->interactable = true;
}

// Undoes the locking done by OnClick_Double, so a player whose video did not run or was not
// finished can still collect the plain amount or try again.
void WelcomeBack::ShowCollectBtn() {
    if (collectBtn) {
        GameObject* collect = &collectBtn->gameObject();
        collect->SetActive(true);
        if (auto* image = collect->GetComponent<Image>(); image && collectGreenSprite)
            image->sprite = collectGreenSprite;
        collectBtn->interactable = true;
    }
    if (watchVideoBtn) watchVideoBtn->interactable = true;
}

// At this point earnedCoins is still the plain amount, so the product is only displayed. The field
// itself changes in OnVideoWatched, and storing the product here would multiply it twice.
void WelcomeBack::ShowVideo() {
    // The label shows the multiplier taken at the press, the one the reward pays.
    ShowAmount(RewardEffectTripleAmountText, earnedCoins * coinsMultiplier);
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo(VideoType::WelcomeBack);
}

void WelcomeBack::OnClick_Double() {
    if (!VideoAvailable()) return;
    if (!arrowMultiplierEnabled || !arrowCollect) {
        // VideoAvailable returned true above, which proves that the instance exists.
        AdsManager::Instance->ShowRewardedVideo(VideoType::WelcomeBack);
        return;
    }
    // A tap before the arrow came up shows it where it rests: what the player is paid is what
    // the needle points at, never a hidden needle's zone or one that swings on after the tap.
    if (IsInvoking("ShowArrow")) {
        CancelInvoke("ShowArrow");
        arrowCollect->gameObject().SetActive(true);
    }
    // The arrow rests where the player stopped it, so what it points at is what is paid.
    arrowCollect->Stop();
    coinsMultiplier = arrowCollect->multiplier;
    if (multiplierTxt) {
        // The number is written after the leading x, and the length up to r.ptr includes that
        // letter: a multiplier of 3 gives "x3".
        char text[16] = {'x'};
        auto r = std::to_chars(text + 1, text + sizeof text, coinsMultiplier);
        multiplierTxt->SetText(std::string_view(text, static_cast<std::size_t>(r.ptr - text)));
    }
    // Both buttons are locked while the video request waits, so the plain amount cannot be
    // collected in the meantime and a second press cannot change the multiplier.
    if (watchVideoBtn) watchVideoBtn->interactable = false;
    if (collectBtn) collectBtn->interactable = false;
    Invoke("ShowVideo", kArrowVideoDelaySeconds, [this] { ShowVideo(); });
    Invoke("ShowCollectBtn", kArrowCollectDelaySeconds, [this] { ShowCollectBtn(); });
}

void WelcomeBack::OnVideoWatched() {
    if (Panel) Panel->SetActive(false);
    Open(DoubledPanel);
    // Changes the shared field in place, 1000 coins at 3 becoming 3000, so this must run once per
    // video. The grant and the label below use the multiplied amount and must not apply the factor
    // again.
    earnedCoins *= coinsMultiplier;
    // Paid for by the video: owed from now on, collected on the doubled panel or at the next start.
    owedId_ = RewardsOwed::Instance
                  ? RewardsOwed::Instance->Grant(kRewardSource, {RewardKind::Coins, earnedCoins})
                  : 0;
    ShowAmount(RewardEffectTripleAmountText, earnedCoins);
    if (tripleRewardEffect)
        tripleRewardEffect->SetStartPositionAndDisplayCoinWithDelay(kDoubledCoinDelaySeconds);
    PlayCue(Sounds::OpenPanel);
    if (EventAnalyticsManager::Instance)
        EventAnalyticsManager::Instance->TrackEvent("rewarded_shown_offline");
    if (VideoNotAvailableBadge) VideoNotAvailableBadge->CloseAnyPanelWithVideoButton();
}

void WelcomeBack::OnClick_PlayCoinEffect() {
    if (rewardEffect) {
        // Pays the plain amount: the multiplication happens only in OnVideoWatched, which hides
        // this panel first.
        rewardEffect->PlayRewardEffect(earnedCoins);
    } else {
        Log::Line("WelcomeBack: no reward effect for the collect button; nothing is paid");
    }
    // Closed at once, so the same pay-out cannot be collected again or multiplied afterwards.
    if (Panel) Panel->SetActive(false);
}

void WelcomeBack::OnClick_PlayTripleCoinEffect() {
    // An id above zero means that the reward is registered, so it is paid through RewardsOwed,
    // which was given this object as deliverer in Start. Paying it directly would leave the entry
    // owed and due again later. An id of 0 means no grant was recorded, and the effect is played
    // directly.
    if (owedId_ > 0 && RewardsOwed::Instance) {
        RewardsOwed::Instance->Deliver(owedId_);
    } else if (tripleRewardEffect) {
        tripleRewardEffect->PlayRewardEffect(earnedCoins);
    } else {
        Log::Line("WelcomeBack: no reward effect for the doubled panel; nothing is paid");
    }
    // Zero again stands for no pending grant. The panel is hidden in the same call because another
    // press would take the direct branch.
    owedId_ = 0;
    if (DoubledPanel) DoubledPanel->SetActive(false);
}

// Closing adds no coins itself; the amount shown is given up unless it was collected before.
void WelcomeBack::OnClick_Close() {
    if (Panel) Panel->SetActive(false);
    if (InterstitialsManager::Instance) InterstitialsManager::Instance->OnClick_ClosePanel();
}

}  // namespace mf
