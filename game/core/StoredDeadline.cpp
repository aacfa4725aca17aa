/*
 * Loads, stores and limits the end times of countdowns, converting ticks to and from text with the
 * service clock. ClampStoredDeadline works on a value the caller already holds and writes it back
 * only when it had to change.
 */
#include "game/core/StoredDeadline.h"

#include <string>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Services.h"

namespace mf {
namespace {

// A wall clock may step back by a hair (a time sync); only more than this counts as moved.
constexpr std::int64_t kClockSlackTicks = kTicksPerSecond;

}  // namespace

std::optional<std::int64_t> LoadStoredDeadline(const Services& services, std::string_view key,
                                               std::string_view owner) {
    if (!services.store || !services.clock || !services.store->HasKey(key)) return std::nullopt;
    std::string text = services.store->GetString(key);
    std::optional<std::int64_t> ticks = DecodeStoredDateTime(text, *services.clock);
    if (!ticks) Log::Write(owner, ": stored \"", key, "\" '", text, "' is no date-time; it is ignored");
    return ticks;
}

void StoreDeadline(const Services& services, std::string_view key, std::int64_t ticks) {
    if (services.store && services.clock)
        services.store->SetString(key, EncodeStoredDateTime(ticks, *services.clock));
}

bool ClampStoredDeadline(const Services& services, std::string_view key, std::int64_t& deadline,
                         std::int64_t now, std::int64_t maxLeadTicks, std::string_view owner) {
    // With a lead of 60 s, a deadline 61 s ahead is kept and one 90 s ahead is cut to 60 s. A
    // deadline already past gives a negative difference and is kept.
    if (deadline - now <= maxLeadTicks + kClockSlackTicks) return false;
    Log::Write(
        owner, ": \"", key, "\" lies ", SecondsFromTicks(deadline - now),
        " s ahead, further than the countdown ever runs (clock moved back or damaged store); it ends in ",
        SecondsFromTicks(maxLeadTicks), " s");
    deadline = now + maxLeadTicks;
    // Without this write, the next load would clamp again from a later `now` and push the end
    // further away.
    StoreDeadline(services, key, deadline);
    return true;
}

}  // namespace mf
