/*
 * Runs the timed double-coins boost around one value, the end time, with isActivated telling
 * whether it counts. Init has to come first: it restores the stored end and sets the two limits
 * that Update relies on, one for the watch button and one for how far ahead the end may lie. A
 * watched video or the ticket's extension moves the end and stores it; Update then compares it
 * with the clock and either redraws the timer or ends the boost. Time left is always worked out
 * from the clock, so time spent outside the app counts too.
 */
#include "game/boosts/DoubleCoinsProduction.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/board/CratesManager.h"
#include "game/board/SoundManager.h"
#include "game/config/SimpleVersion.h"
#include "game/core/ClockGuard.h"
#include "game/core/Utilities.h"

namespace mf {
namespace {

constexpr std::int64_t kCapTicks = DoubleCoinsProduction::kMaxBoostMinutes * kTicksPerMinute;
constexpr std::int64_t kExtendTicks = DoubleCoinsProduction::kExtendBonusMinutes * kTicksPerMinute;
// The fill bar is full at two hours.
constexpr double kFullBarSeconds = DoubleCoinsProduction::kMaxBoostMinutes * 60.0;
// What the boost button shows while no boost runs.
constexpr std::string_view kIdleBoostText = "00:00";

void PlayCue(Sounds cue) {
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(cue);
}

}  // namespace

// Without a clock the time stands at 0, so a boost started then does not run down, and StoreEnd
// writes nothing.
std::int64_t DoubleCoinsProduction::NowTicks() const {
    const Clock* clock = services().clock;
    return clock ? clock->NowLocalTicks() : 0;
}

void DoubleCoinsProduction::Start() {
    Init();
}

void DoubleCoinsProduction::Init() {
    timeToHideWatchButtonMin = kWatchButtonLimitMinutes - static_cast<float>(boostDurationForOneVideoMin);
    // A stored end may carry one ticket extension past the cap.
    maxLeadTicks_ = kCapTicks + kExtendTicks;
    KeyValueStore* store = services().store;
    const Clock* clock = services().clock;
    bool running = false;
    if (store && clock && store->HasKey(kEndKey)) {
        std::string text = store->GetString(kEndKey);
        // Text that cannot be read leaves the boost off, and the next video then counts from now.
        std::optional<std::int64_t> end = DecodeStoredDateTime(text, *clock);
        if (!end) {
            Log::Write("DoubleCoinsProduction: stored end '", text, "' cannot be read; no boost runs");
        } else {
            timeToEffectEnd = *end;
            std::int64_t now = NowTicks();
            running = timeToEffectEnd - now > 0;
            // Clamping puts the end at two hours from now at the latest, still in the future, so
            // `running` stays true.
            if (running) ClampEnd(now);
        }
    }
    isActivated = running;
    ShowLook(running);
    StopBounceEffect();
    // Only a restored boost gets the repeating shine; DoubleProductionStart cancels it by the same
    // name, so the two strings must match.
    if (running) {
        InvokeRepeating("StartBounceEffect", kShineDelaySeconds, kShineRepeatSeconds,
                        [this] { StartBounceEffect(); });
    }
    // The button's timer plate follows the boost that is running now, restored ones too.
    if (timerIndicator && SimpleVersion::IsEnabled()) timerIndicator->SetActive(running);
}

// Compares the lead with what the boost itself granted, not with the plain cap, so a ticket's
// extra minutes survive. Update calls it each frame of a running boost, which catches a clock set
// back during play.
bool DoubleCoinsProduction::ClampEnd(std::int64_t now) {
    if (timeToEffectEnd - now <= maxLeadTicks_ + ClockGuard::kSlackTicks) return false;
    Log::Write("DoubleCoinsProduction: the boost would end ", SecondsFromTicks(timeToEffectEnd - now),
               " s from now, more than a boost can reach (clock set back or damaged store); it ends in ",
               kMaxBoostMinutes, " minutes");
    timeToEffectEnd = now + kCapTicks;
    // The extension allowance goes with the old end: from here on a lead over two hours, plus the
    // slack, is cut again.
    maxLeadTicks_ = kCapTicks;
    StoreEnd();
    return true;
}

void DoubleCoinsProduction::StoreEnd() {
    KeyValueStore* store = services().store;
    const Clock* clock = services().clock;
    if (store && clock) store->SetString(kEndKey, EncodeStoredDateTime(timeToEffectEnd, *clock));
}

void DoubleCoinsProduction::Update() {
    if (!isActivated) {
        // The idle texts are written once, not each frame; starting or extending a boost clears
        // the flag so that they return after the next end.
        if (!showsIdleText_) {
            SetBoostText(kIdleBoostText);
            ShowTimer(0);
            showsIdleText_ = true;
        }
        return;
    }
    std::int64_t now = NowTicks();
    ClampEnd(now);
    std::int64_t left = timeToEffectEnd - now;
    // This runs after ClampEnd, which may have moved the end. At exactly 0 the boost still counts
    // for this frame.
    if (left < 0) {
        DoubleProductionEnd();
        return;
    }
    ShowTimer(left);
    if (WatchBtnGO) {
        double minutesLeft = static_cast<double>(left) / kTicksPerMinute;
        // With ten-minute videos the limit is 125 - 10 = 115 minutes. A video watched with 114
        // left would reach 124 and is cut to 120, so the cap costs a viewer less than five
        // minutes.
        bool show = minutesLeft < static_cast<double>(timeToHideWatchButtonMin);
        if (WatchBtnGO->activeSelf() != show) WatchBtnGO->SetActive(show);
    }
}

void DoubleCoinsProduction::ShowTimer(std::int64_t leftTicks) {
    // The bar may be asked past two hours (a ticket extension); it never shows more than full.
    if (TimerSliderImg)
        TimerSliderImg->fillAmount =
            static_cast<float>(std::clamp(SecondsFromTicks(leftTicks) / kFullBarSeconds, 0.0, 1.0));
    // The clock counts started minutes, so it reads 0h:10m right after a ten-minute video and never
    // 0h:00m while the boost still runs; it is rewritten only when its minute changes.
    std::int64_t seconds = (leftTicks + kTicksPerSecond - 1) / kTicksPerSecond;
    // Both divisions round up: 541 s shows as 600, 540 s stays 540, and a single tick left becomes
    // 1 s and then 60. Only 0 gives 0.
    std::int64_t shown = (seconds + 59) / 60 * 60;
    if (shown == shownSeconds_) return;
    shownSeconds_ = shown;
    std::size_t n =
        Utilities::NiceReadableHoursMinutes(std::chrono::seconds(shown), timerText_, sizeof timerText_);
    std::string_view text(timerText_, n);
    if (TimerText) TimerText->SetText(text);
    // While idle only the panel's label takes this text, so the button keeps its idle text.
    if (isActivated) SetBoostText(text);
}

void DoubleCoinsProduction::SetBoostText(std::string_view text) {
    if (BoostText) BoostText->SetText(text);
}

void DoubleCoinsProduction::ShowLook(bool enabled) {
    if (AvatarEffectEnabled) AvatarEffectEnabled->SetActive(enabled);
    if (AvatarEffectDisabled) AvatarEffectDisabled->SetActive(!enabled);
}

void DoubleCoinsProduction::OnClick_OpenHUD() {
    if (DoubleProductionHUD) DoubleProductionHUD->SetActive(true);
    PlayCue(Sounds::OpenPanel);
    // Built at every opening, so a length changed through SetX2BoostLength shows the next time the
    // panel opens.
    if (Description)
        Description->SetText(Localization::Text(
            services().localization, "<color=#ffa500ff>X2 COINS PRODUCTION</color> FOR {0}",
            TimeFormat(boostDurationForOneVideoMin, services().localization)));
    ShowLook(isActivated);
    if (Ads::VideoButtonsState::Instance) Ads::VideoButtonsState::Instance->CheckVideoAvailability();
}

void DoubleCoinsProduction::OnClick_CloseHUD() {
    if (DoubleProductionHUD) DoubleProductionHUD->SetActive(false);
    PlayCue(Sounds::ClosePanel);
    if (InterstitialsManager::Instance) InterstitialsManager::Instance->OnClick_ClosePanel();
}

// The boost does not change here; it starts in VideoWatchedCallback.
void DoubleCoinsProduction::OnClick_Watch() {
    PlayCue(Sounds::ButtonClick);
    if (AdsManager::Instance) AdsManager::Instance->ShowRewardedVideo(VideoType::DoubleCoinsProduction);
}

void DoubleCoinsProduction::VideoWatchedCallback() {
    DoubleProductionStart();
    if (CratesManager::Instance) CratesManager::Instance->FillEmptyCells();
    if (EventAnalyticsManager::Instance) EventAnalyticsManager::Instance->TrackEvent("rewarded_shown_boost");
}

void DoubleCoinsProduction::DoubleProductionStart() {
    std::int64_t now = NowTicks();
    std::int64_t length = static_cast<std::int64_t>(boostDurationForOneVideoMin) * kTicksPerMinute;
    // An end left over from a finished boost is ignored here. A running one is extended: 30
    // minutes left plus 10 gives 40, while 115 plus 10 is held at 120.
    if (!isActivated) {
        timeToEffectEnd = now + length;
    } else {
        // The whole span counts: a boost never reaches more than two hours ahead, however the
        // extended end falls.
        timeToEffectEnd = std::min(timeToEffectEnd + length, now + kCapTicks);
    }
    // For lengths SetX2BoostLength accepts, the lead is now at most the cap, so this sets the
    // limit back to two hours and drops an earlier ticket's allowance.
    maxLeadTicks_ = std::max(kCapTicks, timeToEffectEnd - now);
    StoreEnd();
    isActivated = true;
    showsIdleText_ = false;
    // No rounded time equals -1, so the next ShowTimer rewrites both labels even if the minute is
    // the same.
    shownSeconds_ = -1;
    PlayCue(Sounds::DoubleProductionWatched);
    StopBounceEffect();
    ShowLook(true);
    CancelInvoke("StartBounceEffect");
    if (timerIndicator && SimpleVersion::IsEnabled()) timerIndicator->SetActive(true);
}

// The stored end stays in place; once past, Init reads it as no boost. The button's text turns
// idle on the next Update.
void DoubleCoinsProduction::DoubleProductionEnd() {
    isActivated = false;
    ShowLook(false);
    if (timerIndicator && SimpleVersion::IsEnabled()) timerIndicator->SetActive(false);
}

void DoubleCoinsProduction::ExtendBonus() {
    timeToEffectEnd += kExtendTicks;
    // Raises the limit along with the end. With 120 minutes left the ticket makes 130, and under
    // the old limit ClampEnd could pull that back to 120.
    maxLeadTicks_ = std::max(maxLeadTicks_, timeToEffectEnd - NowTicks());
    StoreEnd();
    isActivated = true;
    showsIdleText_ = false;
    shownSeconds_ = -1;
}

// A running boost keeps its end; the new length counts from the next video. The button limit must
// move with it: 30 minutes gives 95.
void DoubleCoinsProduction::SetX2BoostLength(int length) {
    if (length < 1 || length > kMaxBoostMinutes) {
        Log::Write("DoubleCoinsProduction: boost length ", length, " minutes refused; keeping ",
                   boostDurationForOneVideoMin);
        return;
    }
    boostDurationForOneVideoMin = length;
    timeToHideWatchButtonMin = kWatchButtonLimitMinutes - static_cast<float>(length);
}

std::string DoubleCoinsProduction::TimeFormat(int min, const Localization* l10n) {
    int h = min / 60;
    int m = min % 60;
    if (min < 60) return Localization::Text(l10n, "{0} MINUTES", std::to_string(m));
    if (min < 120 && m == 0) return Localization::Text(l10n, "1 HOUR");
    if (m == 0) return Localization::Text(l10n, "{0} HOURS", std::to_string(h));
    // The fraction of the hour as a short decimal, cut (not rounded) after two digits.
    char digits[32];
    float fraction = static_cast<float>(m) / 60.0f;
    // Here m is 1 to 59, so the fraction lies between 0.016 and 0.984 and is written with a point
    // and no exponent. The cut keeps leading zeros: 65 minutes gives 0.08333 and so "1.08".
    auto end = std::to_chars(digits, digits + sizeof digits, fraction, std::chars_format::general, 7).ptr;
    std::string_view text(digits, static_cast<std::size_t>(end - digits));
    std::size_t point = text.find('.');
    std::string_view decimals =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1, 2);
    return Localization::Text(l10n, "{0} HOURS", std::to_string(h) + "." + std::string(decimals));
}

void DoubleCoinsProduction::StartBounceEffect() {
    if (ButtonShine) ButtonShine->SetActive(true);
}

void DoubleCoinsProduction::StopBounceEffect() {
    if (ButtonShine) ButtonShine->SetActive(false);
}

// Update ends the boost on its next pass if this takes the end below now. A restart returns to the
// stored end unless a video or ticket has stored the moved one since.
void DoubleCoinsProduction::Test_MinusHour() {
    timeToEffectEnd -= 60 * kTicksPerMinute;
}

void DoubleCoinsProduction::Test_MinusMin() {
    timeToEffectEnd -= static_cast<std::int64_t>(minutes) * kTicksPerMinute;
}

double DoubleCoinsProduction::SecondsLeft() const {
    if (!isActivated) return 0;
    // Between the end passing and the next Update the boost is still marked active, and the
    // difference would be negative.
    return std::max(0.0, SecondsFromTicks(timeToEffectEnd - NowTicks()));
}

}  // namespace mf
