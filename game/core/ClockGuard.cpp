/*
 * Keeps a local time that does not follow the device clock backwards, unless the clock falls more
 * than kMaxHoldTicks behind, and stores the highest time seen so the hold survives a restart.
 * Reading the time goes through GuardedLocal, which updates the shared highest_, held_ and dirty_
 * even from const methods; Frame moves the time on while the device lags, and Persist writes it.
 * The free functions load, store and clamp deadlines against that clock.
 */
#include "game/core/ClockGuard.h"

#include <charconv>
#include <string>

#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace mf {
namespace {

// Floating division, so 5400 seconds' worth of ticks reads as 1.5 in the log lines.
double Hours(std::int64_t ticks) {
    return static_cast<double>(ticks) / (3600.0 * kTicksPerSecond);
}

}  // namespace

ClockGuard::ClockGuard(const Clock& device, KeyValueStore* store) : device_(device), store_(store) {
    std::int64_t now = device_.NowLocalTicks();
    highest_ = now;
    if (!store_ || !store_->HasKey(kHighestKey)) return;
    std::string text = store_->GetString(kHighestKey);
    std::optional<std::int64_t> seen = DecodeStoredDateTime(text, device_.UtcOffsetMinutes());
    if (!seen) {
        Log::Write("ClockGuard: stored \"", kHighestKey, "\" '", text.substr(0, 40),
                   "' is no date-time; the device clock is taken as it is");
        // Makes the next Persist replace the unreadable text, however little time has passed.
        dirty_ = true;
        return;
    }
    stored_ = *seen;
    // The device has reached or passed the stored time, so highest_ stays at the device's now.
    if (*seen <= now) return;
    if (*seen - now > kMaxHoldTicks) {
        Log::Write("ClockGuard: the device clock stands ", Hours(*seen - now),
                   " h behind the highest time seen, more than a set-back clock holds the waits (",
                   Hours(kMaxHoldTicks), " h); it is followed from here");
        dirty_ = true;
        return;
    }
    // A lag within kSlackTicks still keeps the higher time; it is just not logged or marked as
    // held.
    highest_ = *seen;
    held_ = *seen - now > kSlackTicks;
    if (held_)
        Log::Write("ClockGuard: the device clock stands ", SecondsFromTicks(*seen - now),
                   " s behind the time last seen; the waits hold until it catches up");
}

std::int64_t ClockGuard::GuardedLocal() const {
    std::int64_t now = device_.NowLocalTicks();
    // The normal case: the device leads, and any hold ends here.
    if (now >= highest_) {
        highest_ = now;
        held_ = false;
        return now;
    }
    std::int64_t behind = highest_ - now;
    if (behind > kMaxHoldTicks) {
        Log::Write("ClockGuard: the device clock stands ", Hours(behind),
                   " h behind the highest time seen, more than a set-back clock holds the waits (",
                   Hours(kMaxHoldTicks), " h); it is followed from here");
        // The one place where the guarded time moves backwards after construction; dirty_ gets the
        // lower value stored as well.
        highest_ = now;
        held_ = false;
        dirty_ = true;
        return now;
    }
    // held_ limits the log line to one for each hold, although this runs on every reading.
    if (behind > kSlackTicks && !held_) {
        held_ = true;
        dirty_ = true;
        Log::Write("ClockGuard: the device clock was set back ", SecondsFromTicks(behind),
                   " s; the waits hold until it catches up");
    }
    return highest_;
}

std::int64_t ClockGuard::NowUtcTicks() const {
    // The guarded local time less the device's current offset: 14:00 at +120 minutes gives 12:00
    // UTC.
    return GuardedLocal() - static_cast<std::int64_t>(device_.UtcOffsetMinutes()) * kTicksPerMinute;
}

int ClockGuard::UtcOffsetMinutes() const {
    return device_.UtcOffsetMinutes();
}

std::int64_t ClockGuard::DeviceNowLocalTicks() const {
    return device_.NowLocalTicks();
}

std::int64_t ClockGuard::HeldTicks() const {
    // This call may raise highest_ first. The device is read again afterwards and may have moved
    // on, hence the floor of 0.
    std::int64_t guarded = GuardedLocal();
    std::int64_t now = device_.NowLocalTicks();
    return guarded > now ? guarded - now : 0;
}

void ClockGuard::Frame(double realSeconds) {
    std::int64_t now = device_.NowLocalTicks();
    // While the device lags, guarded time advances by played seconds: at 1000 s with the device at
    // 400 s, a 0.5 s frame below the cap gives 1000.5 s. The cap keeps one long frame from adding
    // its full length.
    if (now < highest_ && realSeconds > 0)
        highest_ += TicksFromSeconds(realSeconds < kMaxFrameSeconds ? realSeconds : kMaxFrameSeconds);
    Persist();
}

void ClockGuard::Persist(bool force) {
    // Brings highest_ up to date, so what is compared and written below is the current guarded
    // time.
    GuardedLocal();
    if (!store_) return;
    bool moved = highest_ != stored_;
    // Frame calls this constantly, so unforced writes wait for a full step. The second test covers
    // a highest_ that dropped below the stored value.
    bool due = highest_ - stored_ >= kStoreStepTicks || stored_ - highest_ >= kStoreStepTicks;
    if (!dirty_ && !(moved && (force || due))) return;
    char text[24];
    auto end =
        std::to_chars(text, text + sizeof text, ToBinaryDate(highest_, device_.UtcOffsetMinutes())).ptr;
    // to_chars writes no terminator, so the length comes from its end pointer.
    store_->SetString(kHighestKey, std::string_view(text, static_cast<std::size_t>(end - text)));
    stored_ = highest_;
    dirty_ = false;
}

std::int64_t GuardedNowTicks(const Services& services) {
    return services.clock ? services.clock->NowLocalTicks() : 0;
}

std::optional<std::int64_t> LoadStoredDeadline(const Services& services, std::string_view key,
                                               std::string_view owner) {
    if (!services.store || !services.clock || !services.store->HasKey(key)) return std::nullopt;
    std::string text = services.store->GetString(key);
    std::optional<std::int64_t> ticks = DecodeStoredDateTime(text, *services.clock);
    // An undecodable text is treated as no deadline and stays in the store.
    if (!ticks)
        Log::Write(owner, ": stored \"", key, "\" '", text.substr(0, 40), "' is no date-time; it is ignored");
    return ticks;
}

void StoreDeadline(const Services& services, std::string_view key, std::int64_t ticks) {
    if (!services.store || !services.clock) return;
    services.store->SetString(key, EncodeStoredDateTime(ticks, *services.clock));
    // A wait is measured from the guarded now: that now is stored with it, so a kill followed by a
    // clock set back cannot shorten it.
    if (auto* guard = dynamic_cast<ClockGuard*>(services.clock)) guard->Persist(true);
}

bool ClampStoredDeadline(const Services& services, std::string_view key, std::int64_t& deadline,
                         std::int64_t now, std::int64_t maxLeadTicks, std::string_view owner) {
    // With a longest wait of 600 s, a deadline 5000 s ahead is cut to now + 600 s. Deadlines
    // already past, or over by no more than the slack, stay unchanged.
    if (deadline - now <= maxLeadTicks + ClockGuard::kSlackTicks) return false;
    Log::Write(owner, ": \"", key, "\" lies ", SecondsFromTicks(deadline - now),
               " s ahead, further than the wait ever runs (clock set back or damaged store); it ends in ",
               SecondsFromTicks(maxLeadTicks), " s");
    deadline = now + maxLeadTicks;
    // An empty key corrects only the caller's variable and writes nothing.
    if (!key.empty()) StoreDeadline(services, key, deadline);
    return true;
}

bool ClampStoredPastMoment(const Services& services, std::string_view key, std::int64_t& moment,
                           std::int64_t now, std::string_view owner) {
    // A moment ahead by no more than the slack is kept, so `now - moment` can still be slightly
    // negative for the caller.
    if (moment - now <= ClockGuard::kSlackTicks) return false;
    Log::Write(owner, ": \"", key, "\" lies ", SecondsFromTicks(moment - now),
               " s ahead although it is a past moment (clock set back or damaged store); it is taken as now");
    moment = now;
    if (!key.empty()) StoreDeadline(services, key, moment);
    return true;
}

}  // namespace mf
