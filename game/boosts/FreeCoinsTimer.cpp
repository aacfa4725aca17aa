/*
 * Runs the wait between two claims of free coins against an end time in local ticks. Start reads
 * the stored end and either resumes the wait or ends it at once. While isActivated is set, Update
 * works out the time left and hands it to ShowLeft. Once the end has passed, OnTimerEnd stops the
 * wait and tells FreeCoinsWithTimer, whose next claim calls Add2HoursToTimer to store a new end.
 */
#include "game/boosts/FreeCoinsTimer.h"

#include <algorithm>
#include <chrono>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/UI.h"
#include "game/boosts/FreeCoinsWithTimer.h"
#include "game/core/ClockGuard.h"
#include "game/core/Utilities.h"

namespace mf::Features::FreeCoinsWithTimer {
namespace {

constexpr std::int64_t kWaitTicks = static_cast<std::int64_t>(Timer::kWaitSeconds) * kTicksPerSecond;
constexpr std::string_view kFreeInTerm = "free in: {0}";
constexpr std::string_view kFreeTerm = "FREE!";

}  // namespace

std::int64_t Timer::NowTicks() const {
    const Clock* clock = services().clock;
    return clock ? clock->NowLocalTicks() : 0;
}

void Timer::Start() {
    freeInText_ = Localization::Text(services().localization, kFreeInTerm);
    KeyValueStore* store = services().store;
    const Clock* clock = services().clock;
    if (store && clock && store->HasKey(kEndKey)) {
        std::string text = store->GetString(kEndKey);
        if (std::optional<std::int64_t> end = DecodeStoredDateTime(text, *clock)) {
            timeToEnd = *end;
            isActivated = timeToEnd - NowTicks() > 0;
        } else {
            Log::Write("FreeCoins.Timer: stored end '", text.substr(0, 40),
                       "' cannot be read; the coins are free");
        }
    }
    // Reached with no store, clock or key, with an unreadable end, and with one already past: each
    // leaves the coins claimable.
    if (!isActivated) {
        OnTimerEnd();
        return;
    }
    Update();
}

void Timer::Update() {
    if (!isActivated) return;
    std::int64_t now = NowTicks();
    // Runs before the time left is computed, so a corrected end counts in this same frame.
    ClampStoredDeadline(services(), kEndKey, timeToEnd, now, kWaitTicks, "FreeCoins.Timer");
    std::int64_t left = timeToEnd - now;
    if (left < 0) {
        OnTimerEnd();
        return;
    }
    ShowLeft(left);
}

void Timer::ShowLeft(std::int64_t leftTicks) {
    if (timerBar && !timerBar->activeSelf()) timerBar->SetActive(true);
    if (timerSliderImg)
        timerSliderImg->fillAmount =
            static_cast<float>(std::clamp(SecondsFromTicks(leftTicks) / kWaitSeconds, 0.0, 1.0));
    // Started minutes, so the clock never reads 0h:00m while the player still waits; the texts are
    // rewritten only when their minute changes.
    std::int64_t minutes = (leftTicks + kTicksPerMinute - 1) / kTicksPerMinute;
    // Rounding up turns 61 s left into 2 minutes and 60 s into 1.
    if (minutes == shownMinutes_) return;
    shownMinutes_ = minutes;
    std::size_t n =
        Utilities::NiceReadableHoursMinutes(std::chrono::seconds(minutes * 60), text_, sizeof text_);
    std::string_view clock(text_, n);
    if (timer1Text) Localization::WriteWithValue(timer1Text->text, freeInText_, clock);
    if (timer2Text) timer2Text->SetText(clock);
}

void Timer::Add2HoursToTimer() {
    // Counts from now, so a call during a wait restarts it instead of adding to it.
    timeToEnd = NowTicks() + kWaitTicks;
    StoreEnd();
    isActivated = true;
    // Forces ShowLeft to rewrite both texts, even if they already show 120 minutes.
    shownMinutes_ = -1;
    ShowLeft(kWaitTicks);
}

void Timer::StoreEnd() {
    KeyValueStore* store = services().store;
    const Clock* clock = services().clock;
    // Without a store the wait still runs, but a restart forgets it.
    if (store && clock) store->SetString(kEndKey, EncodeStoredDateTime(timeToEnd, *clock));
}

void Timer::OnTimerEnd() {
    isActivated = false;
    shownMinutes_ = -1;
    if (timerSliderImg) timerSliderImg->fillAmount = 0;
    if (timerBar) timerBar->SetActive(false);
    if (timer1Text) timer1Text->SetText("");
    if (timer2Text) timer2Text->SetText(Localization::Text(services().localization, kFreeTerm));
    // Comes last, so the timer is already idle when the coins become available.
    if (freeCoins) freeCoins->OnTimerEnded();
}

double Timer::SecondsLeft() const {
    if (!isActivated) return 0;
    // The end can pass before the next Update notices, hence the floor at 0.
    return std::max(0.0, SecondsFromTicks(timeToEnd - NowTicks()));
}

}  // namespace mf::Features::FreeCoinsWithTimer
