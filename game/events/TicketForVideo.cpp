/*
 * Offers a limited number of rewarded videos for tickets, then locks the offer for a fixed time.
 * availableTickets is the state: above 0 the offer is open, and at 0 Update counts down to
 * timeToAllowUserWatchVideoForTicket and unlocks. Start shows the full count, and Init replaces it
 * shortly after with what the store says. OnVideoWatched takes one video off and starts the lock
 * when none is left.
 */
#include "game/events/TicketForVideo.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/Clock.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/board/SoundManager.h"
#include "game/core/ClockGuard.h"
#include "game/core/Utilities.h"
#include "game/events/ClaimTicketsEffect.h"

namespace mf {
namespace {

// 3 hours times 60 gives 180 minutes, turned into ticks.
constexpr std::int64_t kLockTicks = TicketForVideo::HOURS_TO_ALLOW_WATCH_AGAIN * 60 * kTicksPerMinute;

// Leaves an object alone when it is already in the wanted state, so SetActive runs only on a
// change.
void SetShown(GameObject* o, bool shown) {
    if (o && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

std::int64_t TicketForVideo::NowTicks() const {
    const Clock* clock = services().clock;
    return clock ? clock->NowLocalTicks() : 0;
}

void TicketForVideo::Start() {
    ShowCount();
    // Until Init runs, availableTickets holds its starting value of 5, so Update returns early and
    // does not act on the unread deadline.
    Invoke("Init", kInitDelaySeconds, [this] { Init(); });
}

void TicketForVideo::Init() {
    std::optional<std::int64_t> stored = LoadStoredDeadline(services(), kLockKey, "TicketForVideo");
    // With no lock stored, the stored count alone decides how many videos are left.
    if (!stored) {
        availableTickets = StoredLeft();
        ShowCount();
        return;
    }
    timeToAllowUserWatchVideoForTicket = *stored;
    std::int64_t now = NowTicks();
    ClampStoredDeadline(services(), kLockKey, timeToAllowUserWatchVideoForTicket, now, kLockTicks,
                        "TicketForVideo");
    if (timeToAllowUserWatchVideoForTicket <= now)
        Unlock();
    else
        Lock();
}

int TicketForVideo::StoredLeft() const {
    KeyValueStore* store = services().store;
    if (!store || !store->HasKey(kLeftKey)) return TICKETS_LIMIT;
    std::optional<KeyValueStore::Entry> entry = store->Get(kLeftKey);
    // 0 is refused too: OnVideoWatched stores only counts above 0, since the last video stores a
    // lock instead.
    if (entry && entry->type == KeyValueStore::Type::Int && entry->intValue >= 1 &&
        entry->intValue <= TICKETS_LIMIT)
        return static_cast<int>(entry->intValue);
    Log::Write("TicketForVideo: stored \"", kLeftKey, "\" is no count from 1 to ", TICKETS_LIMIT, "; ",
               TICKETS_LIMIT, " videos are left");
    return TICKETS_LIMIT;
}

void TicketForVideo::Unlock() {
    SetShown(icon, true);
    SetShown(ticketsCount, true);
    SetShown(watchButton, true);
    availableTickets = TICKETS_LIMIT;
    // A missing count reads as the full limit in StoredLeft, so deleting the key is enough to
    // store the reset.
    if (KeyValueStore* store = services().store; store && store->HasKey(kLeftKey)) store->DeleteKey(kLeftKey);
    if (watchButtonImg && greenSpr != 0) watchButtonImg->sprite = greenSpr;
    if (timerText) timerText->SetText("");
    shownSeconds_ = -1;
    ShowCount();
}

void TicketForVideo::Lock() {
    SetShown(icon, false);
    SetShown(ticketsCount, false);
    SetShown(watchButton, false);
    // This zero is what makes Update run the countdown.
    availableTickets = 0;
    if (watchButtonImg && graySpr != 0) watchButtonImg->sprite = graySpr;
    // No real time left is -1, so the next ShowTimeLeft writes its text even if the seconds match
    // the last ones shown.
    shownSeconds_ = -1;
    ShowTimeLeft(timeToAllowUserWatchVideoForTicket - NowTicks());
}

void TicketForVideo::ShowCount() {
    if (!ticketsCountText) return;
    char text[16];
    // to_chars writes no terminator, so the text's length comes from the returned end. 16
    // characters hold any 32-bit int, which needs at most 11.
    auto end = std::to_chars(text, text + sizeof text, availableTickets).ptr;
    ticketsCountText->SetText(std::string_view(text, static_cast<std::size_t>(end - text)));
}

void TicketForVideo::OnClick_Watch() {
    if (availableTickets > 0 && AdsManager::Instance)
        AdsManager::Instance->ShowRewardedVideo(VideoType::Ticket);
}

void TicketForVideo::OnVideoWatched() {
    if (auto* effect = gameObject().GetComponent<ClaimTicketsEffect>()) effect->Activate(1);
    if (EventAnalyticsManager::Instance)
        EventAnalyticsManager::Instance->TrackEvent("rewarded_shown_1_ticket");
    availableTickets = std::max(0, availableTickets - 1);
    if (SoundManager::Instance) SoundManager::Instance->PlaySound(Sounds::OpenGiftPanel);
    ShowCount();
    KeyValueStore* store = services().store;
    // From 5 videos, the first four store 4, 3, 2 and 1 and return here; the fifth falls through
    // to the lock.
    if (availableTickets > 0) {
        if (store) store->SetInt(kLeftKey, availableTickets);
        return;
    }
    // The lock and the spent count land together: a kill between them never gives 5 videos back.
    timeToAllowUserWatchVideoForTicket = NowTicks() + kLockTicks;
    if (store) store->BeginBatch();
    StoreDeadline(services(), kLockKey, timeToAllowUserWatchVideoForTicket);
    if (store) {
        store->DeleteKey(kLeftKey);
        store->CommitBatch();
    }
    // Runs after the new deadline is set, because Lock shows the time left from that field.
    Lock();
}

void TicketForVideo::Update() {
    if (availableTickets > 0) return;
    std::int64_t now = NowTicks();
    // Repeated each frame of the lock because the clock can be moved back while the game runs. It
    // comes before the subtraction, so the time shown uses the corrected end.
    ClampStoredDeadline(services(), kLockKey, timeToAllowUserWatchVideoForTicket, now, kLockTicks,
                        "TicketForVideo");
    std::int64_t left = timeToAllowUserWatchVideoForTicket - now;
    if (left <= 0) {
        Unlock();
        return;
    }
    ShowTimeLeft(left);
}

void TicketForVideo::ShowTimeLeft(std::int64_t leftTicks) {
    // Rounds up to whole seconds: 0.2 s left shows as 1, and exactly 10 s shows as 10.
    std::int64_t seconds = (leftTicks + kTicksPerSecond - 1) / kTicksPerSecond;
    // Update calls this every frame, but the text changes only once a second.
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    std::size_t n =
        Utilities::NiceReadableHoursMinutesSeconds(std::chrono::seconds(seconds), text_, sizeof text_);
    if (timerText) timerText->SetText(std::string_view(text_, n));
}

double TicketForVideo::SecondsLeft() const {
    if (availableTickets > 0) return 0;
    // The deadline can pass shortly before Update unlocks; the result is held at 0 instead of
    // going negative.
    return std::max(0.0, SecondsFromTicks(timeToAllowUserWatchVideoForTicket - NowTicks()));
}

}  // namespace mf
