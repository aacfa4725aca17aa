/*
 * Converts between tick counts, calendar dates and text, and supplies the system-backed and
 * hand-driven clocks. Dates pass through a day number relative to 1970, which kUnixEpochDays
 * shifts to count from year 1. Parsing narrows in stages: layout, then digits, then the field
 * ranges in TicksFromDateTime. Formatting goes the other way through CivilFromDays. Bad input
 * comes back as nullopt or false, while FormatIsoDateTime and TicksFromSeconds clamp instead.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace mf {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = kUnixEpochTicks / kTicksPerDay;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its year and shifts no later month.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Months count from March as 0, and (153 * month + 2) / 5 is the number of days before that
    // month: April is 1, giving 155 / 5 = 31, the length of March.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Every 400-year era has 146097 days. For 1970-01-01 the era is 4 and doe is 135080, so 584388
    // + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of DaysFromCivil.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    // Division truncates toward zero, so a negative z is lowered first to round down; doe then
    // stays within 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. The last term matters on the final day of an
    // era, where 146000 / 365 would give year 400 instead of 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the civil year that follows their March-based year.
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

bool IsLeap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Needs a month from 1 to 12, since it indexes the table directly.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `count` decimal digits at text[pos].
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t count) {
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        // Signs and spaces are refused too, so "+1" is not a two-digit number.
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

void AppendPadded(std::string& out, std::int64_t value, int width) {
    std::string digits = std::to_string(value);
    // The width is a minimum: a longer value is written whole.
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

}  // namespace

Clock::~Clock() = default;

std::int64_t RealClock::NowUtcTicks() const {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
    auto sinceEpoch = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return kUnixEpochTicks + sinceEpoch.count();
}

int RealClock::UtcOffsetMinutes() const {
    if (offsetOverride_) return *offsetOverride_;
    // Asked each time, so a daylight-saving change during a session is followed.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the zone cannot be determined, local time equals UTC.
    if (!localtime_r(&now, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

bool TestClock::Advance(double seconds) {
    // The step is at most the calendar's length, and now is inside it, so none of these overflow.
    const std::int64_t step = TicksFromSeconds(seconds);
    const std::int64_t offset = static_cast<std::int64_t>(offsetMinutes_) * kTicksPerMinute;
    const std::int64_t utc = utcTicks_ + step;
    // UTC and local time are checked separately because one can leave the calendar before the
    // other: at +60 minutes, the last UTC hour of year 9999 is already past the end locally.
    if (utc < 0 || utc > kMaxTicks || utc + offset < 0 || utc + offset > kMaxTicks) return false;
    utcTicks_ = utc;
    return true;
}

std::int64_t TicksFromSeconds(double seconds) {
    // A NaN or a span beyond the calendar would overflow the conversion; neither names a real time.
    if (std::isnan(seconds)) return 0;
    constexpr double kLimit = static_cast<double>(kMaxTicks) / kTicksPerSecond;
    if (seconds > kLimit) return kMaxTicks;
    if (seconds < -kLimit) return -kMaxTicks;
    return std::llround(seconds * kTicksPerSecond);
}

std::optional<std::int64_t> TicksFromDateTime(int year, int month, int day, int hour, int minute,
                                              int second) {
    // The month is tested before DaysInMonth uses it. Second 60 is refused, so leap seconds cannot
    // be expressed.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDays;
    return days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond;
}

std::optional<std::int64_t> ParseIsoDateTime(std::string_view text) {
    // The length test comes first and makes the fixed positions after it valid to read.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':') {
        return std::nullopt;
    }
    auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    return TicksFromDateTime(*year, *month, *day, *hour, *minute, *second);
}

std::string FormatIsoDateTime(std::int64_t ticks) {
    // Clamping keeps the year within four digits, so the text is always 19 characters long.
    ticks = ticks < 0 ? 0 : ticks > kMaxTicks ? kMaxTicks : ticks;
    Civil date = CivilFromDays(ticks / kTicksPerDay - kUnixEpochDays);
    std::int64_t secondOfDay = ticks % kTicksPerDay / kTicksPerSecond;
    std::string out;
    out.reserve(19);
    AppendPadded(out, date.year, 4);
    out += '-';
    AppendPadded(out, date.month, 2);
    out += '-';
    AppendPadded(out, date.day, 2);
    out += 'T';
    AppendPadded(out, secondOfDay / 3600, 2);
    out += ':';
    AppendPadded(out, secondOfDay / 60 % 60, 2);
    out += ':';
    AppendPadded(out, secondOfDay % 60, 2);
    return out;
}

std::optional<int> ParseUtcOffset(std::string_view text) {
    if (text == "Z") return 0;
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return std::nullopt;
    auto hours = Digits(text, 1, 2), minutes = Digits(text, 4, 2);
    if (!hours || !minutes || *minutes > 59) return std::nullopt;
    int total = *hours * 60 + *minutes;
    // The limit applies to hours and minutes together: +14:00 is 840 and passes, +14:01 does not.
    if (total > 14 * 60) return std::nullopt;
    // The sign covers the whole sum, so "-03:30" is -210 and not -150.
    return text[0] == '-' ? -total : total;
}

}  // namespace mf
