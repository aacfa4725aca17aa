#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mf {

class Clock;

// The stored date-time: a signed 64-bit binary date written as decimal text. Its top two bits
// give the kind (00 unspecified, 01 UTC, 10 local) and its low 62 bits the ticks; a local time is
// written as its UTC moment with the local marker, so it reads back as the same local time.
//
// Both directions use the clock's current offset, so a value read on the device that wrote it
// returns the local ticks it was given.

// The binary date of a local time under the given offset.
std::int64_t ToBinaryDate(std::int64_t localTicks, int utcOffsetMinutes);
// The local ticks of a binary date of any readable kind; nullopt for kind 11 or ticks beyond the
// calendar.
std::optional<std::int64_t> FromBinaryDate(std::int64_t binary, int utcOffsetMinutes);

// The stored text of a local time (ticks outside years 1 to 9999 are clamped to them).
std::string EncodeStoredDateTime(std::int64_t localTicks, const Clock& clock);
std::string EncodeStoredDateTime(std::int64_t localTicks, int utcOffsetMinutes);
// The local ticks of a stored text; nullopt for an empty text, a text that is not exactly a
// signed 64-bit decimal number, or a value that names no time.
std::optional<std::int64_t> DecodeStoredDateTime(std::string_view text, const Clock& clock);
std::optional<std::int64_t> DecodeStoredDateTime(std::string_view text, int utcOffsetMinutes);

}  // namespace mf
