/*
 * Checks the calendar arithmetic, the clocks and the stored date text, mostly against figures that
 * do not come from the code under test. A time is a 64-bit count of ticks, ten million to the
 * second, from the start of year 1. ReferenceTicks reaches such a count by adding up whole years
 * and months, while Ticks goes through the real conversion, so once the calendar tests have
 * compared the two, the later tests use Ticks to write their dates readably. The clock tests then
 * move time and offset by hand, and the stored-date tests turn local times into decimal text and
 * back under a given offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "engine/Clock.h"
#include "engine/DateTime.h"

using mf::kTicksPerDay;
using mf::kTicksPerMinute;
using mf::kTicksPerSecond;

namespace {

// Ticks of a date counted the slow way, day by day from 0001-01-01, to check the calendar code.
std::int64_t ReferenceTicks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    // A century year is a leap year only if 400 divides it: 1900 has 365 days and 2000 has 366.
    auto leap = [](int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
    const int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::int64_t days = 0;
    for (int y = 1; y < year; ++y) days += leap(y) ? 366 : 365;
    // The leap day counts once February is wholly past. For 2024-03-01 the loop adds 31 and 28 +
    // 1, so 60 days lie between New Year and that date, while 29 February itself is reached
    // through the day number below.
    for (int m = 1; m < month; ++m) days += monthDays[m - 1] + (m == 2 && leap(year) ? 1 : 0);
    days += day - 1;
    // The 60LL makes the time of day 64-bit before it is scaled to ticks; 23:59:59 comes to 86399
    // seconds.
    return days * kTicksPerDay + ((hour * 60LL + minute) * 60 + second) * kTicksPerSecond;
}

// value() throws when the conversion refuses a date, so callers must pass dates that exist. A
// mistyped date then fails its test instead of comparing as some number.
std::int64_t Ticks(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return mf::TicksFromDateTime(year, month, day, hour, minute, second).value();
}

TEST(Calendar, DatesCountTicksFromTheFirstDayOfYearOne) {
    // 2025 years of 365 days plus 506 - 20 + 5 leap days = 739616 days to 2026-01-01.
    EXPECT_EQ(Ticks(2026, 1, 1), 739616LL * 86400 * 10'000'000);
    EXPECT_EQ(Ticks(2026, 1, 1), 639028224000000000LL);
    EXPECT_EQ(Ticks(1970, 1, 1), mf::kUnixEpochTicks);
    // One second less one tick takes the last whole second to the very last tick of year 9999,
    // which makes kMaxTicks an inclusive limit.
    EXPECT_EQ(Ticks(9999, 12, 31, 23, 59, 59) + kTicksPerSecond - 1, mf::kMaxTicks);
    // The rows sit around the places where leap rules change the count: the first leap year, the
    // century years 100, 1900 and 2100 without a leap day, and 2000 with one.
    const int dates[][6] = {{1, 1, 1, 0, 0, 0},         {4, 2, 29, 12, 0, 0},     {100, 3, 1, 0, 0, 0},
                            {1900, 2, 28, 23, 59, 59},  {1900, 3, 1, 0, 0, 0},    {2000, 2, 29, 6, 30, 15},
                            {2024, 12, 31, 23, 59, 59}, {2026, 12, 23, 10, 0, 0}, {2100, 3, 1, 1, 2, 3}};
    for (const auto& d : dates) {
        SCOPED_TRACE(mf::FormatIsoDateTime(ReferenceTicks(d[0], d[1], d[2], d[3], d[4], d[5])));
        std::int64_t ticks = Ticks(d[0], d[1], d[2], d[3], d[4], d[5]);
        EXPECT_EQ(ticks, ReferenceTicks(d[0], d[1], d[2], d[3], d[4], d[5]));
        // The text form has no fraction of a second, so the round trip is exact because these
        // times are whole seconds.
        EXPECT_EQ(mf::ParseIsoDateTime(mf::FormatIsoDateTime(ticks)), ticks);
    }
}

TEST(Calendar, DatesThatDoNotExistAreRefused) {
    // Nearly all rows step just outside one limit, so together they fix the ranges: months 1 to
    // 12, days from 1 to the length of that month, hours 0 to 23, minutes and seconds 0 to 59,
    // years 1 to 9999.
    const int dates[][6] = {{2023, 2, 29, 0, 0, 0}, {2100, 2, 29, 0, 0, 0}, {2026, 4, 31, 0, 0, 0},
                            {2026, 13, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},  {2026, 1, 0, 0, 0, 0},
                            {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, 0, 60, 0}, {2026, 1, 1, 0, 0, 60},
                            {0, 12, 31, 0, 0, 0},   {10000, 1, 1, 0, 0, 0}, {2026, 1, 1, -1, 0, 0}};
    for (const auto& d : dates) {
        EXPECT_EQ(mf::TicksFromDateTime(d[0], d[1], d[2], d[3], d[4], d[5]), std::nullopt)
            << d[0] << "-" << d[1] << "-" << d[2] << " " << d[3] << ":" << d[4] << ":" << d[5];
    }
}

TEST(Calendar, CommandLineTimeAndOffsetParseStrictly) {
    EXPECT_EQ(mf::ParseIsoDateTime("2026-12-23T10:00:00"), Ticks(2026, 12, 23, 10));
    // The added ticks are one short of a full second, which shows that formatting cuts the
    // fraction off and does not round up to 10:00:01.
    EXPECT_EQ(mf::FormatIsoDateTime(Ticks(2026, 12, 23, 10) + 9'999'999), "2026-12-23T10:00:00");
    // The accepted shape is fixed in length and separators, with no zone letter. "+026" fills the
    // four places of a year and many number parsers would take it, so the parser has to insist on
    // digits.
    for (const char* bad : {"", "2026-12-23", "2026-12-23 10:00:00", "2026-12-23T10:00:00Z",
                            "2026-12-23T10:00", "2026-13-23T10:00:00", "2026-02-30T10:00:00",
                            "2026-12-23T10:00:0x", "+026-12-23T10:00:00", "2026/12/23T10:00:00"}) {
        EXPECT_EQ(mf::ParseIsoDateTime(bad), std::nullopt) << bad;
    }
    // The sign covers hours and minutes together: "-05:30" is -(5 * 60 + 30) = -330. Fourteen
    // hours is the last offset accepted to the east, and a bare "Z" means zero.
    const struct {
        const char* text;
        std::optional<int> minutes;
    } offsets[] = {
        {"+02:00", 120},          {"-05:30", -330},         {"+05:45", 345},          {"Z", 0},
        {"+14:00", 840},          {"-12:00", -720},         {"+14:01", std::nullopt}, {"02:00", std::nullopt},
        {"+2:00", std::nullopt},  {"+02:60", std::nullopt}, {"+0200", std::nullopt},  {"", std::nullopt},
        {"+02:00 ", std::nullopt}};
    for (const auto& o : offsets) EXPECT_EQ(mf::ParseUtcOffset(o.text), o.minutes) << o.text;
}

TEST(Calendar, SecondsConvertToTheNearestTick) {
    EXPECT_EQ(mf::TicksFromSeconds(1.5), 15'000'000);
    EXPECT_EQ(mf::TicksFromSeconds(-900), -900 * kTicksPerSecond);
    // This is 0.4 of a tick and rounds down to 0; the next value is 0.6 of a tick and rounds up to
    // 1.
    EXPECT_EQ(mf::TicksFromSeconds(0.00000004), 0);
    EXPECT_EQ(mf::TicksFromSeconds(0.00000006), 1);
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so both must be
    // caught first: NaN becomes 0 and a huge value stops at kMaxTicks.
    EXPECT_EQ(mf::TicksFromSeconds(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(mf::TicksFromSeconds(1e300), mf::kMaxTicks);
    EXPECT_DOUBLE_EQ(mf::SecondsFromTicks(36'000'000'000LL), 3600.0);
}

TEST(Clocks, TestClockMovesOnlyWhenToldAndAddsItsOffsetToLocalTime) {
    mf::TestClock clock(Ticks(2026, 1, 1), 120);
    EXPECT_EQ(clock.NowUtcTicks(), Ticks(2026, 1, 1));
    EXPECT_EQ(clock.NowLocalTicks(), Ticks(2026, 1, 1, 2));
    clock.Advance(90.5);
    // 90.5 seconds are one minute thirty plus half a second, and half a second is 5,000,000 ticks.
    EXPECT_EQ(clock.NowUtcTicks(), Ticks(2026, 1, 1, 0, 1, 30) + 5'000'000);
    // The offset must be set before the local time, because the local time is turned into UTC with
    // the offset in force: 10:00 at -300 minutes is 15:00 UTC.
    clock.SetUtcOffsetMinutes(-300);
    clock.SetNowLocalTicks(Ticks(2026, 12, 23, 10));
    EXPECT_EQ(clock.NowUtcTicks(), Ticks(2026, 12, 23, 15));
    EXPECT_EQ(clock.NowLocalTicks(), Ticks(2026, 12, 23, 10));
}

TEST(Clocks, RealClockCountsFromYearOneAndTakesAnOffsetOverride) {
    mf::RealClock clock;
    std::int64_t fromTime =
        mf::kUnixEpochTicks + static_cast<std::int64_t>(std::time(nullptr)) * kTicksPerSecond;
    // std::time counts whole seconds, so its figure can trail the clock by almost one second. The
    // five-second margin covers that and a slow machine.
    EXPECT_LT(std::llabs(clock.NowUtcTicks() - fromTime), 5 * kTicksPerSecond);
    clock.SetUtcOffsetMinutes(-330);
    EXPECT_EQ(clock.UtcOffsetMinutes(), -330);
}

// 2026-01-01T00:00:00 UTC with the local marker: -2^63 + 639028224000000000.
constexpr const char* kNewYear2026Utc = "-8584343812854775808";

TEST(StoredDateTime, LocalTimeIsWrittenAsItsUtcMomentWithTheLocalMarker) {
    // The clock stands at tick 0 while the dates are in 2026; the conversion depends on its offset
    // and not on its current time.
    mf::TestClock paris(0, 120);
    EXPECT_EQ(mf::EncodeStoredDateTime(Ticks(2026, 1, 1, 2), paris), kNewYear2026Utc);
    EXPECT_EQ(mf::DecodeStoredDateTime(kNewYear2026Utc, paris), Ticks(2026, 1, 1, 2));
    // 19:00 on New Year's Eve at -300 minutes is the same moment as 02:00 at +120, so both must
    // give the same text.
    EXPECT_EQ(mf::EncodeStoredDateTime(Ticks(2025, 12, 31, 19), -300), kNewYear2026Utc);
    EXPECT_EQ(mf::DecodeStoredDateTime(kNewYear2026Utc, -300), Ticks(2025, 12, 31, 19));
    EXPECT_EQ(mf::ToBinaryDate(Ticks(2026, 1, 1), 0),
              static_cast<std::int64_t>(0x8000000000000000ULL | 639028224000000000ULL));
}

TEST(StoredDateTime, EveryLocalTimeReadsBackUnderTheSameOffset) {
    // The ends of the calendar are the hard cases. Local tick 0 at +840 minutes is a UTC moment 14
    // hours before year 1, and kMaxTicks at -720 lies 12 hours past year 9999; clamping either one
    // would lose the local time on the way back.
    const std::int64_t times[] = {0, Ticks(1, 1, 1, 3), Ticks(2026, 12, 23, 10), Ticks(9999, 12, 31, 10),
                                  mf::kMaxTicks};
    for (int offset : {-720, -300, 0, 345, 840}) {
        for (std::int64_t local : times) {
            std::string text = mf::EncodeStoredDateTime(local, offset);
            EXPECT_EQ(mf::DecodeStoredDateTime(text, offset), local) << text << " at " << offset;
        }
    }
}

TEST(StoredDateTime, UnspecifiedAndUtcKindsReadAsThePlatformDateDoes) {
    const std::int64_t utc = Ticks(2026, 1, 1);
    // Kind 00: the ticks are the local time as written.
    EXPECT_EQ(mf::DecodeStoredDateTime(std::to_string(utc), 120), utc);
    // Zero is a readable value, the first tick of year 1, and must not be confused with the empty
    // result for bad text.
    EXPECT_EQ(mf::DecodeStoredDateTime("0", 120), 0);
    // Kind 01: a UTC moment, shown in local time.
    EXPECT_EQ(mf::FromBinaryDate(static_cast<std::int64_t>(0x4000000000000000ULL | utc), 120),
              Ticks(2026, 1, 1, 2));
}

TEST(StoredDateTime, UnreadableTextsGiveNothing) {
    // Two days past the end is further than an offset of up to 14 hours could carry a real local
    // time.
    const std::string beyondCalendar =
        std::to_string(static_cast<std::int64_t>(0x8000000000000000ULL | (mf::kMaxTicks + 2 * kTicksPerDay)));
    const std::string kindEleven = std::to_string(static_cast<std::int64_t>(0xC000000000000000ULL | 5));
    // Besides stray characters, the list tries the number limits: 2^63 and -2^63 - 1 just miss the
    // signed 64-bit range, and 3155378976000000000 is kMaxTicks + 1. The value -1 has all bits
    // set, so it carries the same two top bits as kindEleven.
    for (const std::string& bad :
         {std::string(), std::string("abc"), std::string(" -8584343812854775808"),
          std::string("-8584343812854775808 "), std::string("+639028224000000000"), std::string("12a"),
          std::string("1.5"), std::string("-"), std::string("9223372036854775808"),
          std::string("-9223372036854775809"), std::string("-1"), std::string("3155378976000000000"),
          beyondCalendar, kindEleven}) {
        EXPECT_EQ(mf::DecodeStoredDateTime(bad, 0), std::nullopt) << '"' << bad << '"';
    }
    // Year 1 at midnight UTC is before year 1 in a zone west of UTC.
    EXPECT_EQ(mf::DecodeStoredDateTime(mf::EncodeStoredDateTime(0, 0), -300), std::nullopt);
}

}  // namespace
