#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace mf {

struct Services;

// Moments kept in the store in the stored date-time form, for the countdowns that run on while the
// app is closed (a claim cooldown, a video lock). Each logs what it cannot read or has to mend.

// The local ticks stored under `key`; nullopt when the key is absent or its text names no time
// (logged, naming `owner`).
std::optional<std::int64_t> LoadStoredDeadline(const Services& services, std::string_view key,
                                               std::string_view owner);
// Stores local ticks under `key`.
void StoreDeadline(const Services& services, std::string_view key, std::int64_t ticks);
// A deadline further ahead of `now` than the countdown ever sets it (a clock moved back, a damaged
// store) is brought back to now + maxLeadTicks, stored and logged; true when it was.
bool ClampStoredDeadline(const Services& services, std::string_view key, std::int64_t& deadline,
                         std::int64_t now, std::int64_t maxLeadTicks, std::string_view owner);

}  // namespace mf
