#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mf {

// Time is counted in 100-ns ticks since 0001-01-01 00:00:00, the unit of the stored dates.
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 1970-01-01 00:00:00.
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
// 9999-12-31 23:59:59.9999999, the last moment a tick count may name.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// The game's source of "now": UTC and the local offset. Injected, so tests and `--now`/`--tz`
// fix the time.
class Clock {
  public:
    virtual ~Clock();
    // The current moment in UTC ticks.
    virtual std::int64_t NowUtcTicks() const = 0;
    // Minutes that local time is ahead of UTC (east positive).
    virtual int UtcOffsetMinutes() const = 0;
    // The current local wall-clock time in ticks.
    std::int64_t NowLocalTicks() const { return NowUtcTicks() + UtcOffsetMinutes() * kTicksPerMinute; }
};

// The device's clock: the system time, and the system time zone's offset unless one is set.
class RealClock : public Clock {
  public:
    std::int64_t NowUtcTicks() const override;
    int UtcOffsetMinutes() const override;
    // Replaces the system time zone by a fixed offset (`--tz`).
    void SetUtcOffsetMinutes(int minutes) { offsetOverride_ = minutes; }

  private:
    std::optional<int> offsetOverride_;
};

// A clock that only moves when told to.
class TestClock : public Clock {
  public:
    // Starts at the given UTC moment and offset.
    explicit TestClock(std::int64_t utcTicks = 0, int utcOffsetMinutes = 0)
        : utcTicks_(utcTicks), offsetMinutes_(utcOffsetMinutes) {}
    std::int64_t NowUtcTicks() const override { return utcTicks_; }
    int UtcOffsetMinutes() const override { return offsetMinutes_; }
    // Sets now from a UTC moment.
    void SetNowUtcTicks(std::int64_t ticks) { utcTicks_ = ticks; }
    // Sets now from a local wall-clock time, under the current offset.
    void SetNowLocalTicks(std::int64_t ticks) { utcTicks_ = ticks - offsetMinutes_ * kTicksPerMinute; }
    // Changes the offset; the UTC moment stays, so the local time moves.
    void SetUtcOffsetMinutes(int minutes) { offsetMinutes_ = minutes; }
    // Moves now forward (or back, for a negative count) by the given seconds. A move that would take
    // the UTC or the local time outside the calendar (years 1 to 9999) is refused: false, and the
    // clock stays where it was.
    bool Advance(double seconds);

  private:
    std::int64_t utcTicks_;
    int offsetMinutes_;
};

// Whole and fractional seconds to ticks, rounded to the nearest tick.
std::int64_t TicksFromSeconds(double seconds);
// Ticks to seconds.
inline double SecondsFromTicks(std::int64_t ticks) {
    return static_cast<double>(ticks) / kTicksPerSecond;
}

// The ticks of a calendar date and time (proleptic Gregorian, years 1 to 9999), or nullopt when a
// field is out of range (month 13, 30 February, hour 24...).
std::optional<std::int64_t> TicksFromDateTime(int year, int month, int day, int hour = 0, int minute = 0,
                                              int second = 0);
// Reads "YYYY-MM-DDTHH:MM:SS" (the form of `--now`) as ticks; nullopt for anything else.
std::optional<std::int64_t> ParseIsoDateTime(std::string_view text);
// Writes ticks as "YYYY-MM-DDTHH:MM:SS", the fraction of a second dropped.
std::string FormatIsoDateTime(std::int64_t ticks);
// Reads a UTC offset "+HH:MM" or "-HH:MM" (or "Z") as minutes, up to 14 hours either way (`--tz`).
std::optional<int> ParseUtcOffset(std::string_view text);

}  // namespace mf
