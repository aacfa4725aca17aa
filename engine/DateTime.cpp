#include "engine/DateTime.h"

#include <charconv>

#include "engine/Clock.h"

namespace mf {
namespace {

constexpr std::uint64_t kKindMask = 0xC000000000000000ULL;
constexpr std::uint64_t kKindUtc = 0x4000000000000000ULL;
constexpr std::uint64_t kKindLocal = 0x8000000000000000ULL;
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
// 2^62: a local time in the first hours of year 1 east of UTC has a UTC moment before year 1,
// which the binary form keeps by wrapping it just below this ceiling.
constexpr std::int64_t kTicksCeiling = 0x4000000000000000LL;

std::int64_t OffsetTicks(int utcOffsetMinutes) {
    return utcOffsetMinutes * kTicksPerMinute;
}

std::optional<std::int64_t> InCalendar(std::int64_t ticks) {
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    return ticks;
}

}  // namespace

std::int64_t ToBinaryDate(std::int64_t localTicks, int utcOffsetMinutes) {
    localTicks = localTicks < 0 ? 0 : localTicks > kMaxTicks ? kMaxTicks : localTicks;
    std::int64_t utc = localTicks - OffsetTicks(utcOffsetMinutes);
    if (utc < 0) utc += kTicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kKindLocal);
}

std::optional<std::int64_t> FromBinaryDate(std::int64_t binary, int utcOffsetMinutes) {
    const auto bits = static_cast<std::uint64_t>(binary);
    const auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    switch (bits & kKindMask) {
        case 0:
            // Unspecified: the ticks are taken as the local wall clock, as written.
            return InCalendar(ticks);
        case kKindUtc:
            return InCalendar(ticks + OffsetTicks(utcOffsetMinutes));
        case kKindLocal: {
            std::int64_t utc = ticks > kTicksCeiling - kTicksPerDay ? ticks - kTicksCeiling : ticks;
            return InCalendar(utc + OffsetTicks(utcOffsetMinutes));
        }
        default:
            // Kind 11 is never written; such a value is damage, not a date.
            return std::nullopt;
    }
}

std::string EncodeStoredDateTime(std::int64_t localTicks, int utcOffsetMinutes) {
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, ToBinaryDate(localTicks, utcOffsetMinutes));
    return std::string(buffer, result.ptr);
}

std::string EncodeStoredDateTime(std::int64_t localTicks, const Clock& clock) {
    return EncodeStoredDateTime(localTicks, clock.UtcOffsetMinutes());
}

std::optional<std::int64_t> DecodeStoredDateTime(std::string_view text, int utcOffsetMinutes) {
    if (text.empty()) return std::nullopt;
    std::int64_t binary = 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, binary);
    // The whole text must be the number: no sign other than '-', no spaces, nothing after it.
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return FromBinaryDate(binary, utcOffsetMinutes);
}

std::optional<std::int64_t> DecodeStoredDateTime(std::string_view text, const Clock& clock) {
    return DecodeStoredDateTime(text, clock.UtcOffsetMinutes());
}

}  // namespace mf
