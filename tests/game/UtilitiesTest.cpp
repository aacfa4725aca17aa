/*
 * Pins down the texts the game shows for amounts and times, along with shuffling, the
 * installed-app check and substring search. Most tests walk a table of inputs and expected texts,
 * while the amount formatter is also compared with a slower reference built here on std::to_chars.
 * The number separators and the log are shared by all the tests, so the fixture resets both before
 * and after each one. Tests that count log lines or look at the first one rely on that reset.
 */
#include "game/core/Utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/core/NiceCurrencyFormat.h"

namespace mf {
namespace {

using std::chrono::seconds;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Nearest double to 10^power, as a reader of "1e<power>" would get it.
double PowerOfTen(int power) {
    std::string text = "1e" + std::to_string(power);
    double value = 0;
    // from_chars leaves value untouched when the power is out of a double's range, so 10^309 and
    // above come back as 0. ToCharsText therefore tests for powers over 308 before it calls this;
    // otherwise its search would stop at the first entry and divide by 0.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The suffix for 10^power written out from the naming rule: K, M, B, T, then two letters counting
// groups of three powers from "aa" at 10^15.
std::string SuffixByRule(int power) {
    // Power 3 gives index 0 (K) and power 12 gives index 3 (T). The power must be a multiple of
    // three and at least 3, or the index falls outside the four letters.
    if (power < 15) return std::string(1, "KMBT"[power / 3 - 1]);
    // Power 15 gives 0 and "aa", 90 gives 25 and "az", 93 gives 26 and "ba", and 306 gives 97,
    // which is 3 * 26 + 19 and so "dt".
    int index = (power - 15) / 3;
    return {static_cast<char>('a' + index / 26), static_cast<char>('a' + index % 26)};
}

// Restores the default separators and quiets the log around each test.
class UtilitiesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetEcho(false);
        // Lines left by earlier code would upset the tests that expect an exact number of log
        // lines or a certain first line.
        Log::Clear();
        Utilities::SetNumberConventions({});
    }
    void TearDown() override {
        Utilities::SetNumberConventions({});
        Log::Clear();
        Log::SetEcho(true);
    }
};

struct AmountCase {
    double value;
    const char* text;
};

TEST_F(UtilitiesTest, AmountsShowTheirSuffixAndTwoDecimals) {
    // The value is rounded to two decimals first. Below 1 it then reads "0", up to 1000 it is
    // written whole with ties going to the even number, and above that it gets a suffix. So
    // 1000.004 becomes 1000.00 and stays "1000", while 1000.01 becomes "1.00 K". NaN and negative
    // values read "0", and positive infinity reads like DBL_MAX.
    const AmountCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.4, "0"},
        {0.994, "0"},
        {-5, "0"},
        {-1e300, "0"},
        {kNaN, "0"},
        {-kInf, "0"},
        {1, "1"},
        {2.5, "2"},
        {3.5, "4"},
        {999.5, "1000"},
        {1000, "1000"},
        {1000.004, "1000"},
        {1000.01, "1.00 K"},
        {1500, "1.50 K"},
        {999999, "1,000.00 K"},
        {123456789, "123.46 M"},
        {2.5e7, "25.00 M"},
        {1e15, "1.00 aa"},
        {1e90, "1.00 az"},
        {1e93, "1.00 ba"},
        {1e306, "1.00 dt"},
        {1e308, "100.00 dt"},
        {DBL_MAX, "179.77 dt"},
        {kInf, "179.77 dt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utilities::NiceCurrencyFormat(c.value, 2), c.text) << "value " << c.value;
    }
}

// 1000 itself is still written whole, so the boundaries start at a million.
TEST_F(UtilitiesTest, EverySuffixStartsAtItsPowerAndTheOneBelowReadsAThousand) {
    // 306 is the last multiple of three whose power of ten fits in a double.
    for (int power = 6; power <= 306; power += 3) {
        EXPECT_EQ(Utilities::NiceCurrencyFormat(PowerOfTen(power), 2), "1.00 " + SuffixByRule(power))
            << power;
        // The suffix is chosen before the scaled number is rounded: 999999 is 999.999 K, which
        // rounds to 1,000.00 K and does not move up to 1.00 M.
        EXPECT_EQ(Utilities::NiceCurrencyFormat(PowerOfTen(power) * 0.999999, 2),
                  "1,000.00 " + SuffixByRule(power - 3))
            << power;
    }
}

TEST_F(UtilitiesTest, SuffixListRunsFromEqDownToTheEmptySuffix) {
    auto list = Utilities::Suffixes();
    // Powers 357 down to 0 in steps of three make 357 / 3 + 1 = 120 entries.
    ASSERT_EQ(list.size(), 120u);
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].DecimalValue, 357 - 3 * int(i));
    EXPECT_EQ(list.front().SuffixName, "eq");
    // Entry 16 stands for 357 - 48 = 309. The names jump there from "dt" to "ea", where
    // SuffixByRule would give "du", so that helper matches the list only up to 306. No finite
    // double reaches 10^309.
    EXPECT_EQ(list[16].SuffixName, "ea");
    EXPECT_EQ(list[17].SuffixName, "dt");
    EXPECT_EQ(list.back().SuffixName, "");
}

TEST_F(UtilitiesTest, NiceCurrencyFormatRoundsToTwoDecimalsWhateverTheCallerAsks) {
    // 3.499 is 3.5 at two decimals, which the whole-number step takes to the even 4.
    EXPECT_EQ(Utilities::NiceCurrencyFormat(3.499, 0), "4");
    // Unlike the call above, this one honours the requested decimals: at 0 decimals 3.499 is 3
    // straight away, and at 2 it becomes 3.50 first and then the even 4.
    EXPECT_EQ(Utilities::NiceCurrencyFormatFromReddit(3.499, 0), "3");
    EXPECT_EQ(Utilities::NiceCurrencyFormatFromReddit(3.499, 2), "4");
    EXPECT_EQ(NiceCurrencyFormat::ConvertToString(3.499, 0), "3");
    EXPECT_EQ(NiceCurrencyFormat::ConvertToString(1500, 2), "1.50 K");
}

TEST_F(UtilitiesTest, RoundingOutsideZeroToFifteenDecimalsIsClamped) {
    // -3 acts as 0 decimals and 400 as 15. At 15 decimals 3.499 keeps its value, so the
    // whole-number step gives 3 and not 4.
    EXPECT_EQ(Utilities::NiceCurrencyFormatFromReddit(3.499, -3), "3");
    EXPECT_EQ(Utilities::NiceCurrencyFormatFromReddit(3.499, 400), "3");
    EXPECT_EQ(Utilities::NiceCurrencyFormatFromReddit(1500, 400), "1.50 K");
}

TEST_F(UtilitiesTest, BufferFormWritesTheSameTextAndItsTerminator) {
    char text[Utilities::kNiceCurrencyCapacity];
    // The returned size leaves out the terminator, which is why text[size] can be checked for it
    // below.
    std::size_t size = Utilities::NiceCurrencyFormat(999999, 2, text, sizeof text);
    EXPECT_EQ(std::string(text, size), "1,000.00 K");
    EXPECT_EQ(text[size], '\0');

    // "1.50 K" needs seven bytes with its terminator.
    char exact[7];
    EXPECT_EQ(Utilities::NiceCurrencyFormat(1500, 2, exact, sizeof exact), 6u);
    EXPECT_STREQ(exact, "1.50 K");
}

TEST_F(UtilitiesTest, BufferTooSmallGetsAnEmptyText) {
    // One byte short of what "1.50 K" needs. The filler shows that the call really empties the
    // text and does not just leave the buffer alone.
    char small[6] = "xxxxx";
    EXPECT_EQ(Utilities::NiceCurrencyFormat(1500, 2, small, sizeof small), 0u);
    EXPECT_STREQ(small, "");
    // With a capacity of 0 there is no room even for a terminator, so nothing may be written
    // through the null pointer.
    EXPECT_EQ(Utilities::NiceCurrencyFormat(1500, 2, nullptr, 0), 0u);
}

TEST_F(UtilitiesTest, AmountsFollowTheDeviceSeparators) {
    // The thousands mark comes first and the decimal mark second.
    Utilities::SetNumberConventions({".", ","});
    EXPECT_EQ(Utilities::NiceCurrencyFormat(999999, 2), "1.000,00 K");
    EXPECT_EQ(Utilities::NiceCurrencyFormat(1500, 2), "1,50 K");

    // French writes a narrow no-break space between thousands: the longest marks still fit the buffer.
    Utilities::SetNumberConventions({"\u202F", ","});
    EXPECT_EQ(Utilities::NiceCurrencyFormat(999999, 2), "1\u202F000,00 K");
    // Each mark is one character of four UTF-8 bytes. The text is 1, mark, 000, mark, 00, a space
    // and "ab", which makes 1 + 4 + 3 + 4 + 2 + 1 + 2 = 17 bytes.
    Utilities::SetNumberConventions({"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"});
    char text[Utilities::kNiceCurrencyCapacity];
    EXPECT_EQ(Utilities::NiceCurrencyFormat(999999e15, 2, text, sizeof text), 17u);

    // An empty thousands mark is accepted and turns grouping off, whereas an empty decimal mark is
    // refused.
    Utilities::SetNumberConventions({"", "."});
    EXPECT_EQ(Utilities::NiceCurrencyFormat(999999, 2), "1000.00 K");
}

TEST_F(UtilitiesTest, TheDeviceLanguageAndRegionChooseTheMarks) {
    struct Case {
        const char *language, *region, *text;
    };
    // The region can change the marks within one language, as the three German and two Spanish
    // rows show. An empty region still gets the marks of its language, and an unknown pair gets
    // the default ones.
    const Case cases[] = {
        {"en", "US", "1,000.00 K"},      {"de", "DE", "1.000,00 K"},      {"de", "AT", "1\u00A0000,00 K"},
        {"de", "CH", "1\u2019000.00 K"}, {"fr", "FR", "1\u202F000,00 K"}, {"es", "ES", "1.000,00 K"},
        {"es", "MX", "1,000.00 K"},      {"pt", "BR", "1.000,00 K"},      {"ru", "", "1\u00A0000,00 K"},
        {"ja", "JP", "1,000.00 K"},      {"xx", "YY", "1,000.00 K"},
    };
    for (const Case& c : cases) {
        Utilities::SetNumberConventions(Utilities::NumberConventionsFor(c.language, c.region));
        EXPECT_EQ(Utilities::NiceCurrencyFormat(999999, 2), c.text) << c.language << "-" << c.region;
    }
}

// The text the amount formatter wrote when std::to_chars made its two decimals: the fast path
// must write the same.
std::string ToCharsText(double value) {
    // From 1e16 on, doubles have no fraction left to round, and multiplying the largest ones by
    // 100 would overflow to infinity.
    value = std::fabs(value) < 1e16 ? std::nearbyint(value * 100) / 100 : value;
    if (value == kInf) value = DBL_MAX;
    // Written as a negated comparison so that NaN, which fails every ordering test, also ends up
    // as "0".
    if (!(value >= 1)) return "0";
    if (value <= 1000) return std::to_string(static_cast<long long>(std::nearbyint(value)));
    auto suffixes = Utilities::Suffixes();
    // The list runs from the largest power down, so the first power not above the value is the
    // right one. The value is over 1000 here, so the search stops at K at the latest.
    std::size_t index = 0;
    // Past 10^308 no double reaches the power.
    while (suffixes[index].DecimalValue > 308 || PowerOfTen(suffixes[index].DecimalValue) > value) ++index;
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, value / PowerOfTen(suffixes[index].DecimalValue),
                             std::chars_format::fixed, 2)
                   .ptr;
    std::string text(digits, end);
    // The scaled number has at most four whole digits, and only when rounding lifts it to
    // "1000.00". Those seven characters get their comma six from the end, giving "1,000.00".
    if (text.size() > 6) text.insert(text.size() - 6, ",");
    return text + " " + std::string(suffixes[index].SuffixName);
}

TEST_F(UtilitiesTest, AmountsAreWrittenAsToCharsWritesThemIncludingNearHalves) {
    std::vector<double> values;
    // A fixed, non-zero start makes this xorshift generator produce the same amounts on each run,
    // so a failure can be repeated. From zero it would yield nothing but zeros.
    std::uint64_t state = 88172645463325252ull;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 20000; ++i) {
        // Dropping 11 bits leaves 53, as many as a double holds exactly. Dividing by 2^53 gives a
        // fraction from 0 up to but not including 1, so the mantissa lies between 1 and 10.
        double mantissa = 1.0 + 9.0 * static_cast<double>(next() >> 11) / 9007199254740992.0;
        // The exponent stops at 307, which keeps the product finite.
        values.push_back(mantissa * PowerOfTen(static_cast<int>(next() % 308)));
    }
    // Halves of a hundredth in the mantissa, where scaling by 100 can round either way.
    for (long long whole = 1000; whole < 1000000; whole += 997) {
        values.push_back(static_cast<double>(whole) * 10 + 5);
        values.push_back(static_cast<double>(whole) + 0.005);
        values.push_back(static_cast<double>(whole) * 1e12 + 5e9);
    }
    for (double v : values)
        ASSERT_EQ(Utilities::NiceCurrencyFormat(v, 2), ToCharsText(v)) << std::hexfloat << v;
}

TEST_F(UtilitiesTest, UnusableSeparatorsAreLoggedAndReplacedByTheDefaults) {
    // Both marks are refused, the first as too long and the second as empty, and each adds one log
    // line, hence the 2 below.
    Utilities::SetNumberConventions({"12345", ""});
    EXPECT_EQ(Utilities::NiceCurrencyFormat(999999, 2), "1,000.00 K");
    EXPECT_EQ(Log::Buffered().size(), 2u);

    // The marks are copied, so the caller's text may go away.
    {
        std::string group = "'";
        Utilities::SetNumberConventions({group, "."});
    }
    EXPECT_EQ(Utilities::NiceCurrencyFormat(999999, 2), "1'000.00 K");
    // Handing the setter the marks it already holds must leave them unchanged.
    Utilities::SetNumberConventions(Utilities::GetNumberConventions());
    EXPECT_EQ(Utilities::NiceCurrencyFormat(999999, 2), "1'000.00 K");
}

struct ClockCase {
    // A plain function pointer lets one table drive all the clock formats.
    std::string (*format)(seconds);
    long long totalSeconds;
    const char* text;
};

TEST_F(UtilitiesTest, ClocksShowTheirParts) {
    constexpr long long kHour = 3600, kDay = 86400;
    // The formats differ in what they do with larger units. NiceReadableTime lets the hours run
    // past 24, the two-digit form drops whole hours, and the hours-minutes form drops whole days.
    // The form with days shows them only from a full day on: 86399 s reads "23h:59m:59s" and 86405
    // s reads "1d:00h:00m:05s". Negative spans read as zero.
    const ClockCase cases[] = {
        {&Utilities::NiceReadableTime, 0, "0:00:00"},
        {&Utilities::NiceReadableTime, 59, "0:00:59"},
        {&Utilities::NiceReadableTime, 60, "0:01:00"},
        {&Utilities::NiceReadableTime, 27 * kHour + 5 * 60 + 9, "27:05:09"},
        {&Utilities::NiceReadableTime, -65, "0:00:00"},
        {&Utilities::NiceReadableTime2Digit, 0, "0:00"},
        {&Utilities::NiceReadableTime2Digit, 59, "0:59"},
        {&Utilities::NiceReadableTime2Digit, 60, "1:00"},
        {&Utilities::NiceReadableTime2Digit, 5 * 60 + 9, "5:09"},
        {&Utilities::NiceReadableTime2Digit, kHour + 5 * 60 + 9, "5:09"},
        {&Utilities::NiceReadableTime2Digit, -65, "0:00"},
        {&Utilities::NiceReadableHoursMinutes, 0, "0h:00m"},
        {&Utilities::NiceReadableHoursMinutes, 3 * kHour + 5 * 60 + 9, "3h:05m"},
        {&Utilities::NiceReadableHoursMinutes, kDay + 3 * kHour + 5 * 60, "3h:05m"},
        {&Utilities::NiceReadableHoursMinutesSeconds, 59, "0h:00m:59s"},
        {&Utilities::NiceReadableHoursMinutesSeconds, 3 * kHour + 5 * 60 + 9, "3h:05m:09s"},
        {&Utilities::NiceReadableHoursMinutesSeconds, -1, "0h:00m:00s"},
        {&Utilities::NiceReadableDaysHoursMinutesSeconds, 0, "0h:00m:00s"},
        {&Utilities::NiceReadableDaysHoursMinutesSeconds, kDay - 1, "23h:59m:59s"},
        {&Utilities::NiceReadableDaysHoursMinutesSeconds, kDay + 5, "1d:00h:00m:05s"},
        {&Utilities::NiceReadableDaysHoursMinutesSeconds, 2 * kDay + 3 * kHour + 5 * 60 + 9,
         "2d:03h:05m:09s"},
        {&Utilities::NiceReadableDaysHoursMinutesSeconds, -kDay - 5, "0h:00m:00s"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.format(seconds(c.totalSeconds)), c.text) << c.totalSeconds;
}

TEST_F(UtilitiesTest, LongestSpansStillFormat) {
    // 2^63 - 1 seconds are 2562047788015215 hours and 1807 seconds, which is 30:07.
    EXPECT_EQ(Utilities::NiceReadableTime(seconds::max()), "2562047788015215:30:07");
    // The smallest span has no positive counterpart in its type, so it must be treated as zero
    // without being negated.
    EXPECT_EQ(Utilities::NiceReadableTime(seconds::min()), "0:00:00");
    EXPECT_EQ(Utilities::NiceReadableDaysHoursMinutesSeconds(seconds::max()), "106751991167300d:15h:30m:07s");
}

struct StopwatchCase {
    float seconds;
    const char* format;
    const char* text;
};

TEST_F(UtilitiesTest, StopwatchFormatsShowMinutesSecondsAndFractions) {
    // Fractions are cut, not rounded: 65.125, which a float holds exactly, shows .1, .12 or .125,
    // and 59.99 stays at 0:59. Formats without a minutes part show only the seconds within the
    // minute and put a colon before the fraction, so "00.0" gives "05:1". Minutes do not roll over
    // into hours: 3725 s reads "62:05".
    const StopwatchCase cases[] = {
        {65.125f, "0:00.0", "1:05.1"},     {65.125f, "0:00.00", "1:05.12"},
        {65.125f, "0:00.000", "1:05.125"}, {65.125f, "#0:00.0", "1:05.1"},
        {65.125f, "#0:00.00", "1:05.12"},  {65.125f, "#0:00.000", "1:05.125"},
        {65.125f, "00.0", "05:1"},         {65.125f, "00.00", "05:12"},
        {65.125f, "00.000", "05:125"},     {65.125f, "#0.0", "5:1"},
        {65.125f, "#00.000", "05:125"},    {65.125f, "#0:00", "1:05"},
        {65.125f, "#00:00", "01:05"},      {5.25f, "00.00", "05:25"},
        {125, "#00:00", "02:05"},          {65, "#0:00", "1:05"},
        {3725, "#00:00", "62:05"},         {0, "#0:00", "0:00"},
        {59.99f, "#0:00", "0:59"},         {60, "#0:00", "1:00"},
        {0.05f, "0:00.0", "0:00.0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utilities::FloatToTime(c.seconds, c.format), c.text) << c.seconds << " " << c.format;
    }
}

TEST_F(UtilitiesTest, StopwatchShowsZeroForNegativeOrBrokenSeconds) {
    const float broken[] = {-65.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float t : broken) {
        EXPECT_EQ(Utilities::FloatToTime(t, "#0:00"), "0:00") << t;
        EXPECT_EQ(Utilities::FloatToTime(t, "0:00.00"), "0:00.00") << t;
    }
    // FLT_MAX is about 3.4028e38 seconds, or 5.671e36 minutes, so a correct text begins with 567.
    // Converting through an ordinary integer type would overflow.
    EXPECT_EQ(Utilities::FloatToTime(FLT_MAX, "#00:00").substr(0, 3), "567");
    EXPECT_EQ(Utilities::FloatToTime(FLT_MAX, "0:00.000").substr(0, 3), "567");
}

// A clock rounds or floors the whole span before splitting it, so no fraction of a second ever shows
// as a sixtieth second ("02:60") at the top of a minute.
TEST_F(UtilitiesTest, NoClockEverShowsSixtySeconds) {
    char text[16];
    // Counting in whole hundredths keeps float error from building up over the hour of 0.05 s
    // steps.
    for (int hundredths = 0; hundredths <= 60 * 60 * 100; hundredths += 5) {
        float t = static_cast<float>(hundredths) / 100.0f;
        // The string constructor receives only the buffer's address and the size, so it reads the
        // characters after the call has written them, in whichever order the two arguments are
        // evaluated.
        std::string rounded(text, Utilities::RoundedMinutesSeconds(t, text, sizeof text));
        // Five characters mean two digits on each side of the colon, which the substr(3) below
        // needs to find the seconds. This holds up to 60:00, the end of the loop.
        ASSERT_EQ(rounded.size(), 5u) << t;
        ASSERT_LT(std::stoi(rounded.substr(3)), 60) << t << " reads " << rounded;
        std::string stopwatch = Utilities::FloatToTime(t, "#00:00");
        ASSERT_LT(std::stoi(stopwatch.substr(stopwatch.size() - 2)), 60) << t << " reads " << stopwatch;
    }
    // 179.6 rounds to 180 before it is split. Splitting first would leave 2 minutes and 59.6
    // seconds, which rounds to "02:60".
    EXPECT_EQ(std::string(text, Utilities::RoundedMinutesSeconds(179.6, text, sizeof text)), "03:00");
    EXPECT_EQ(Utilities::RoundedMinutesSeconds(10, text, 5), 0u) << "no room for the NUL";
}

TEST_F(UtilitiesTest, UnknownStopwatchFormatShowsError) {
    EXPECT_EQ(Utilities::FloatToTime(65, "mm:ss"), "error");
    EXPECT_EQ(Utilities::FloatToTime(65, ""), "error");
}

TEST_F(UtilitiesTest, ShuffleIsAPermutationThatASeedRepeats) {
    std::vector<int> original(50);
    for (int i = 0; i < 50; ++i) original[i] = i;
    std::vector<int> first = original, second = original;
    // Two generators with the same seed, because a shared one would have moved on before the
    // second shuffle.
    Random a(1234), b(1234);
    Utilities::Shuffle(first, a);
    Utilities::Shuffle(second, b);
    EXPECT_EQ(first, second);
    // A shuffle may leave the order as it was, but with a fixed seed the outcome is the same on
    // each run.
    EXPECT_NE(first, original);
    EXPECT_TRUE(std::is_permutation(first.begin(), first.end(), original.begin()));

    std::vector<int> empty, single{7};
    Utilities::Shuffle(empty, a);
    Utilities::Shuffle(single, a);
    EXPECT_EQ(single, std::vector<int>{7});
}

TEST_F(UtilitiesTest, ShuffleReachesEveryOrderIncludingTheUnchangedOne) {
    Random rng(42);
    std::set<std::string> seen;
    // Three letters have six orders, so a fair shuffle meets each about 100 times in 600 rounds.
    // One that forced every letter to move would reach only two of them.
    for (int round = 0; round < 600; ++round) {
        std::string letters = "abc";
        Utilities::Shuffle(letters, rng);
        seen.insert(letters);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST_F(UtilitiesTest, InstalledAppCheckAsksThePlatformAndLogsFirst) {
    std::string asked;
    EXPECT_TRUE(Utilities::isAppInstalled("com.example.game", [&asked](std::string_view id) {
        // Copies the id, since the view need not outlive the call.
        asked = id;
        return true;
    }));
    EXPECT_EQ(asked, "com.example.game");
    // An assertion that stops the test, because front() on an empty buffer is undefined.
    ASSERT_FALSE(Log::Buffered().empty());
    EXPECT_EQ(Log::Buffered().front(), " ********LaunchOtherApp ");
}

TEST_F(UtilitiesTest, InstalledAppCheckThatFailsIsLoggedAndAnswersFalse) {
    // The exception from the platform query must not reach the caller. It becomes a false answer
    // and a log line made of "exception" and the message, with nothing between them.
    EXPECT_FALSE(Utilities::isAppInstalled(
        "com.example.game", [](std::string_view) -> bool { throw std::runtime_error("no activity"); }));
    EXPECT_EQ(Log::Buffered().back(), "exceptionno activity");
    // An empty function, with no platform to ask, also answers false.
    EXPECT_FALSE(Utilities::isAppInstalled("com.example.game", {}));
}

TEST_F(UtilitiesTest, ContainsFindsTextUnderTheChosenComparison) {
    struct Case {
        const char* source;
        const char* toCheck;
        StringComparison comparison;
        bool found;
    };
    // An empty search text is found in any source, even an empty one, and a search text longer
    // than the source is not found.
    const Case cases[] = {
        {"Hello World", "World", StringComparison::Ordinal, true},
        {"Hello World", "world", StringComparison::Ordinal, false},
        {"Hello World", "wORLD", StringComparison::OrdinalIgnoreCase, true},
        {"Hello", "Hello World", StringComparison::OrdinalIgnoreCase, false},
        {"", "", StringComparison::OrdinalIgnoreCase, true},
        {"abc", "", StringComparison::Ordinal, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringExtensions::Contains(c.source, c.toCheck, c.comparison), c.found)
            << c.source << " / " << c.toCheck;
    }
}

}  // namespace
}  // namespace mf
