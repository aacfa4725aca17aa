#include "game/events/TicketForVideo.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "engine/Clock.h"
#include "engine/UI.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/board/SoundManager.h"
#include "game/core/ClockGuard.h"
#include "game/core/Utilities.h"
#include "game/events/ClaimTicketsEffect.h"

namespace mf {
namespace {

constexpr std::int64_t kLockTicks = TicketForVideo::HOURS_TO_ALLOW_WATCH_AGAIN * 60 * kTicksPerMinute;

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
    Invoke("Init", kInitDelaySeconds, [this] { Init(); });
}

void TicketForVideo::Init() {
    std::optional<std::int64_t> stored = LoadStoredDeadline(services(), kLockKey, "TicketForVideo");
    if (!stored) {
        availableTickets = TICKETS_LIMIT;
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

void TicketForVideo::Unlock() {
    SetShown(icon, true);
    SetShown(ticketsCount, true);
    SetShown(watchButton, true);
    availableTickets = TICKETS_LIMIT;
    if (watchButtonImg && greenSpr != 0) watchButtonImg->sprite = greenSpr;
    if (timerText) timerText->SetText("");
    shownSeconds_ = -1;
    ShowCount();
}

void TicketForVideo::Lock() {
    SetShown(icon, false);
    SetShown(ticketsCount, false);
    SetShown(watchButton, false);
    availableTickets = 0;
    if (watchButtonImg && graySpr != 0) watchButtonImg->sprite = graySpr;
    shownSeconds_ = -1;
    ShowTimeLeft(timeToAllowUserWatchVideoForTicket - NowTicks());
}

void TicketForVideo::ShowCount() {
    if (!ticketsCountText) return;
    char text[16];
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
    if (availableTickets > 0) return;
    timeToAllowUserWatchVideoForTicket = NowTicks() + kLockTicks;
    StoreDeadline(services(), kLockKey, timeToAllowUserWatchVideoForTicket);
    Lock();
}

void TicketForVideo::Update() {
    if (availableTickets > 0) return;
    std::int64_t now = NowTicks();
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
    std::int64_t seconds = (leftTicks + kTicksPerSecond - 1) / kTicksPerSecond;
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    std::size_t n =
        Utilities::NiceReadableHoursMinutesSeconds(std::chrono::seconds(seconds), text_, sizeof text_);
    if (timerText) timerText->SetText(std::string_view(text_, n));
}

double TicketForVideo::SecondsLeft() const {
    if (availableTickets > 0) return 0;
    return std::max(0.0, SecondsFromTicks(timeToAllowUserWatchVideoForTicket - NowTicks()));
}

}  // namespace mf
