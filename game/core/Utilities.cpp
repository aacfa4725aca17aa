#include "game/core/Utilities.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>

#include "engine/Log.h"

namespace mf {
namespace {

constexpr int kSuffixCount = 120;
// "dt", 10^306: the largest suffix a finite double reaches, 102 steps of a thousand above none.
constexpr int kLargestShownSuffix = 102;
constexpr int kMaxRoundDecimals = 15;

// The suffix list with the smallest double at or above 10^DecimalValue for each entry, so that
// finding the suffix is a comparison of the amount itself rather than of a logarithm, whose last bit
// differs between C libraries.
struct SuffixTable {
    std::array<std::array<char, 3>, kSuffixCount> names{};
    std::array<Utilities::SuffixPair, kSuffixCount> pairs{};
    std::array<double, kSuffixCount> thresholds{};
};

SuffixTable FillList() {
    SuffixTable table;
    int i = 0;
    auto add = [&table, &i](int power, char first, char second) {
        table.names[i] = {first, second, '\0'};
        table.pairs[i] = {power, std::string_view(table.names[i].data())};
        // Parsing "1e<power>" gives the double nearest to the exact power; past 308 it is infinity.
        char text[8] = {'1', 'e'};
        auto written = std::to_chars(text + 2, text + sizeof text, power);
        double value = HUGE_VAL;
        std::from_chars(text, written.ptr, value);
        table.thresholds[i] = value;
        ++i;
    };
    // The "e" letters follow the "d" series directly: "ea" is 10^309.
    for (int letter = 16; letter >= 0; --letter) add(309 + 3 * letter, 'e', static_cast<char>('a' + letter));
    // Two letters xy stand for 10^(15 + 3 * (26 * x + y)); the "d" series stops at "dt".
    for (int index = 26 * 3 + 19; index >= 0; --index) {
        add(15 + 3 * index, static_cast<char>('a' + index / 26), static_cast<char>('a' + index % 26));
    }
    add(12, 'T', '\0');
    add(9, 'B', '\0');
    add(6, 'M', '\0');
    add(3, 'K', '\0');
    add(0, '\0', '\0');
    return table;
}

const SuffixTable& Table() {
    static const SuffixTable table = FillList();
    return table;
}

// One separator mark kept by value, so the conventions never point at a caller's string.
struct Mark {
    std::array<char, NumberConventions::kMaxSeparatorBytes> bytes{};
    std::uint8_t size = 0;  // small on purpose: the compiler then sees every copy of it is short

    std::string_view View() const { return {bytes.data(), size}; }
    // The text may be this mark's own view (conventions set back from GetNumberConventions).
    void Assign(std::string_view text) {
        std::array<char, NumberConventions::kMaxSeparatorBytes> copy{};
        std::copy(text.begin(), text.end(), copy.begin());
        bytes = copy;
        size = static_cast<std::uint8_t>(std::min(text.size(), bytes.size()));
    }
};

struct Conventions {
    Mark group{{','}, 1};
    Mark decimal{{'.'}, 1};
};

// Read on every amount formatted; constant-initialised, so no guard is checked on the way.
constinit Conventions g_conventions;

// Appends into a fixed buffer and remembers whether anything did not fit.
class Writer {
  public:
    Writer(char* out, std::size_t cap) : out_(out), cap_(cap) {}

    void Put(char c) {
        if (size_ < cap_) out_[size_] = c;
        ++size_;
    }
    void Put(std::string_view text) {
        if (size_ + text.size() <= cap_) std::memcpy(out_ + size_, text.data(), text.size());
        size_ += text.size();
    }
    // Writes a whole number of at least `minDigits` digits.
    void PutWhole(std::uint64_t value, int minDigits) {
        char digits[24];
        auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        for (auto count = static_cast<int>(end - digits); count < minDigits; ++count) Put('0');
        Put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    }
    // Ends the text with a NUL; a text that did not fit, NUL included, is replaced by an empty one.
    std::size_t Finish() {
        if (size_ < cap_) {
            out_[size_] = '\0';
            return size_;
        }
        if (cap_ > 0) out_[0] = '\0';
        return 0;
    }

  private:
    char* out_;
    std::size_t cap_;
    std::size_t size_ = 0;
};

double RoundToDecimals(double value, int decimals) {
    // From 1e16 on a double has no fraction digits left, and scaling it up could overflow to infinity.
    if (!(std::fabs(value) < 1e16)) return value;
    static constexpr std::array<double, kMaxRoundDecimals + 1> kScale{
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double scale = kScale[static_cast<std::size_t>(decimals)];
    return std::nearbyint(value * scale) / scale;
}

// The index in the suffix table of the largest power of ten that `value` reaches (value > 1000 and
// finite): estimated from the binary exponent, then settled against the table's own thresholds,
// so the choice is exactly the one a search of the table makes.
std::size_t SuffixIndex(const SuffixTable& table, double value) {
    auto exponent = static_cast<int>((std::bit_cast<std::uint64_t>(value) >> 52) & 0x7ff) - 1023;
    // floor(exponent * log10(2)) + 1 is at or just above the decimal exponent.
    int digits = exponent * 78913 / 262144 + 1;
    auto index = static_cast<std::size_t>(kSuffixCount - 1 - std::min(digits / 3, kLargestShownSuffix));
    while (index > kSuffixCount - 1 - kLargestShownSuffix && table.thresholds[index - 1] <= value) --index;
    while (table.thresholds[index] > value) ++index;
    return index;
}

// Two-digit groups, so a number is written two digits at a time.
constexpr std::array<char, 200> kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
        pairs[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The mantissa in hundredths, rounded as std::to_chars(fixed, 2) rounds it: scaling by 100 costs at
// most one rounding of about 1e-11 on these magnitudes, so only a product within 1e-9 of a half can
// round the other way than the exact value does, and those few are left to std::to_chars.
std::optional<std::uint32_t> Hundredths(double mantissa) {
    double scaled = mantissa * 100.0;
    double whole = std::floor(scaled);
    double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-9) return std::nullopt;
    return static_cast<std::uint32_t>(fraction > 0.5 ? whole + 1 : whole);
}

std::uint32_t HundredthsByToChars(double mantissa) {
    char digits[32];
    auto end = std::to_chars(digits, digits + sizeof digits, mantissa, std::chars_format::fixed, 2).ptr;
    std::uint32_t value = 0;
    for (char* c = digits; c < end; ++c)
        if (*c != '.') value = value * 10 + static_cast<std::uint32_t>(*c - '0');
    return value;
}

std::size_t FormatAmount(double value, int round, char* out, std::size_t cap) {
    Writer writer(out, cap);
    // Infinity would be divided by the infinite power of the top "e" suffix; show it as the largest
    // amount a double can hold instead of "NaN".
    if (value == HUGE_VAL) value = DBL_MAX;
    value = RoundToDecimals(value, std::clamp(round, 0, kMaxRoundDecimals));
    if (!(value >= 1.0)) {
        writer.Put('0');
        return writer.Finish();
    }
    if (value <= 1000.0) {
        writer.PutWhole(static_cast<std::uint64_t>(std::nearbyint(value)), 1);
        return writer.Finish();
    }
    const SuffixTable& table = Table();
    std::size_t index = SuffixIndex(table, value);
    double mantissa = value / table.thresholds[index];
    // The mantissa is below 1000.01, so the whole part has at most four digits.
    std::optional<std::uint32_t> fast = Hundredths(mantissa);
    std::uint32_t hundredths = fast ? *fast : HundredthsByToChars(mantissa);
    std::uint32_t whole = hundredths / 100;
    const Conventions& conventions = g_conventions;
    if (whole >= 1000) {
        writer.Put(static_cast<char>('0' + whole / 1000));
        writer.Put(conventions.group.View());
        whole %= 1000;
        writer.Put(static_cast<char>('0' + whole / 100));
        writer.Put(std::string_view(&kDigitPairs[2 * (whole % 100)], 2));
    } else if (whole >= 100) {
        writer.Put(static_cast<char>('0' + whole / 100));
        writer.Put(std::string_view(&kDigitPairs[2 * (whole % 100)], 2));
    } else if (whole >= 10) {
        writer.Put(std::string_view(&kDigitPairs[2 * whole], 2));
    } else {
        writer.Put(static_cast<char>('0' + whole));
    }
    writer.Put(conventions.decimal.View());
    writer.Put(std::string_view(&kDigitPairs[2 * (hundredths % 100)], 2));
    writer.Put(' ');
    writer.Put(table.pairs[index].SuffixName);
    return writer.Finish();
}

std::string ToString(std::size_t (*format)(double, int, char*, std::size_t), double value, int round) {
    char text[Utilities::kNiceCurrencyCapacity];
    return std::string(text, format(value, round, text, sizeof text));
}

// The parts of a span as a clock shows them; a negative span (a countdown already over, a clock set
// back) shows as zero rather than as parts that each carry a minus sign.
struct ClockParts {
    std::uint64_t totalHours;
    std::uint64_t days;
    std::uint64_t hours;
    std::uint64_t minutes;
    std::uint64_t seconds;

    explicit ClockParts(std::chrono::seconds t) {
        auto total = static_cast<std::uint64_t>(std::max<std::chrono::seconds::rep>(t.count(), 0));
        totalHours = total / 3600;
        days = total / 86400;
        hours = totalHours % 24;
        minutes = total / 60 % 60;
        seconds = total % 60;
    }
};

// Clock texts are short; this is room for the longest, with hours of a 64-bit count of seconds.
constexpr std::size_t kClockCapacity = 48;

template <class Fill>
std::string ClockText(const Fill& fill) {
    char text[kClockCapacity];
    Writer writer(text, sizeof text);
    fill(writer);
    return std::string(text, writer.Finish());
}

void PutMinutesSeconds(Writer& writer, const ClockParts& parts) {
    writer.PutWhole(parts.minutes, 2);
    writer.Put(':');
    writer.PutWhole(parts.seconds, 2);
}

void PutHoursMinutes(Writer& writer, const ClockParts& parts, int hourDigits) {
    writer.PutWhole(parts.hours, hourDigits);
    writer.Put("h:");
    writer.PutWhole(parts.minutes, 2);
    writer.Put('m');
}

void PutHoursMinutesSeconds(Writer& writer, const ClockParts& parts, int hourDigits) {
    PutHoursMinutes(writer, parts, hourDigits);
    writer.Put(':');
    writer.PutWhole(parts.seconds, 2);
    writer.Put('s');
}

// One stopwatch format: the leading field (minutes, or seconds in the seconds-only formats) with its
// least digit count, whether seconds follow it, and the fraction's digit count (0 for none).
struct StopwatchFormat {
    std::string_view name;
    bool minutes;
    int leadingDigits;
    int fractionDigits;
};

constexpr std::array<StopwatchFormat, 13> kStopwatchFormats{{
    {"0:00.0", true, 1, 1},
    {"0:00.00", true, 1, 2},
    {"0:00.000", true, 1, 3},
    {"#0:00.0", true, 1, 1},
    {"#0:00.00", true, 1, 2},
    {"#0:00.000", true, 1, 3},
    {"00.0", false, 2, 1},
    {"00.00", false, 2, 2},
    {"00.000", false, 2, 3},
    {"#0.0", false, 1, 1},
    {"#00.000", false, 2, 3},
    {"#0:00", true, 1, 0},
    {"#00:00", true, 2, 0},
}};

// Writes a non-negative whole float of any size.
void PutWholeFloat(Writer& writer, float value, int minDigits) {
    if (value < 1e18f) {
        writer.PutWhole(static_cast<std::uint64_t>(value), minDigits);
        return;
    }
    char digits[48];
    auto end =
        std::to_chars(digits, digits + sizeof digits, static_cast<double>(value), std::chars_format::fixed, 0)
            .ptr;
    writer.Put(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace

void Utilities::SetNumberConventions(const NumberConventions& conventions) {
    Conventions& current = g_conventions;
    if (conventions.groupSeparator.size() > NumberConventions::kMaxSeparatorBytes) {
        Log::Write("number conventions: group mark of ", conventions.groupSeparator.size(),
                   " bytes is too long, using \",\"");
        current.group.Assign(",");
    } else {
        current.group.Assign(conventions.groupSeparator);
    }
    if (conventions.decimalSeparator.empty() ||
        conventions.decimalSeparator.size() > NumberConventions::kMaxSeparatorBytes) {
        Log::Write("number conventions: decimal mark of ", conventions.decimalSeparator.size(),
                   " bytes is not usable, using \".\"");
        current.decimal.Assign(".");
    } else {
        current.decimal.Assign(conventions.decimalSeparator);
    }
}

NumberConventions Utilities::NumberConventionsFor(std::string_view language, std::string_view region) {
    // UTF-8 of the no-break space, the narrow no-break space and the right single quotation mark.
    constexpr std::string_view kNbsp = "\xC2\xA0", kNarrowNbsp = "\xE2\x80\xAF", kQuote = "\xE2\x80\x99";
    constexpr NumberConventions kCommaPoint{",", "."}, kPointComma{".", ","}, kSpaceComma{kNbsp, ","},
        kNarrowSpaceComma{kNarrowNbsp, ","}, kQuotePoint{kQuote, "."};
    struct RegionRule {
        std::string_view language, region;
        NumberConventions marks;
    };
    // Regions that write numbers unlike the rest of their language.
    static constexpr RegionRule kRegions[] = {
        {"de", "CH", kQuotePoint}, {"de", "LI", kQuotePoint}, {"it", "CH", kQuotePoint},
        {"de", "AT", kSpaceComma}, {"pt", "PT", kSpaceComma}, {"en", "ZA", kSpaceComma},
        {"es", "MX", kCommaPoint}, {"es", "US", kCommaPoint}, {"es", "PR", kCommaPoint},
        {"es", "DO", kCommaPoint}, {"es", "GT", kCommaPoint}, {"es", "HN", kCommaPoint},
        {"es", "NI", kCommaPoint}, {"es", "PA", kCommaPoint}, {"es", "SV", kCommaPoint},
    };
    for (const RegionRule& r : kRegions)
        if (r.language == language && r.region == region) return r.marks;
    struct LanguageRule {
        std::string_view language;
        NumberConventions marks;
    };
    static constexpr LanguageRule kLanguages[] = {
        {"de", kPointComma},       {"es", kPointComma}, {"it", kPointComma}, {"nl", kPointComma},
        {"pt", kPointComma},       {"id", kPointComma}, {"tr", kPointComma}, {"da", kPointComma},
        {"el", kPointComma},       {"ro", kPointComma}, {"hr", kPointComma}, {"sl", kPointComma},
        {"sr", kPointComma},       {"vi", kPointComma}, {"ca", kPointComma}, {"is", kPointComma},
        {"fr", kNarrowSpaceComma}, {"ru", kSpaceComma}, {"uk", kSpaceComma}, {"pl", kSpaceComma},
        {"cs", kSpaceComma},       {"sk", kSpaceComma}, {"fi", kSpaceComma}, {"sv", kSpaceComma},
        {"nb", kSpaceComma},       {"no", kSpaceComma}, {"hu", kSpaceComma}, {"bg", kSpaceComma},
        {"lt", kSpaceComma},       {"lv", kSpaceComma}, {"et", kSpaceComma}, {"be", kSpaceComma},
    };
    for (const LanguageRule& l : kLanguages)
        if (l.language == language) return l.marks;
    return kCommaPoint;
}

NumberConventions Utilities::GetNumberConventions() {
    const Conventions& current = g_conventions;
    return {current.group.View(), current.decimal.View()};
}

std::span<const Utilities::SuffixPair> Utilities::Suffixes() {
    return Table().pairs;
}

std::size_t Utilities::NiceCurrencyFormat(double valueToConvert, int /*round*/, char* out, std::size_t cap) {
    // Every amount on screen rounds the same way, whatever the caller asked for.
    return FormatAmount(valueToConvert, 2, out, cap);
}

std::string Utilities::NiceCurrencyFormat(double valueToConvert, int round) {
    return ToString(&Utilities::NiceCurrencyFormat, valueToConvert, round);
}

std::size_t Utilities::NiceCurrencyFormatFromReddit(double valueToConvert, int round, char* out,
                                                    std::size_t cap) {
    return FormatAmount(valueToConvert, round, out, cap);
}

std::string Utilities::NiceCurrencyFormatFromReddit(double valueToConvert, int round) {
    return ToString(&Utilities::NiceCurrencyFormatFromReddit, valueToConvert, round);
}

std::string Utilities::NiceReadableTime(std::chrono::seconds t) {
    return ClockText([&t](Writer& writer) {
        ClockParts parts(t);
        writer.PutWhole(parts.totalHours, 1);
        writer.Put(':');
        PutMinutesSeconds(writer, parts);
    });
}

std::string Utilities::NiceReadableTime2Digit(std::chrono::seconds t) {
    char text[kClockCapacity];
    return std::string(text, NiceReadableTime2Digit(t, text, sizeof text));
}

std::size_t Utilities::NiceReadableTime2Digit(std::chrono::seconds t, char* out, std::size_t cap) {
    Writer writer(out, cap);
    ClockParts parts(t);
    writer.PutWhole(parts.minutes, 1);
    writer.Put(':');
    writer.PutWhole(parts.seconds, 2);
    return writer.Finish();
}

std::size_t Utilities::RoundedMinutesSeconds(double seconds, char* out, std::size_t cap) {
    Writer writer(out, cap);
    // The span is rounded whole before it is split: rounding only the seconds part would show 59.6 s
    // as "00:60" and 179.6 s as "02:60" for half a second.
    double v = std::isfinite(seconds) && seconds > 0 ? std::nearbyint(seconds) : 0.0;
    // Past 2^63 seconds no whole count fits; such a span shows its minutes and seconds as zero.
    auto whole = v < 9.2e18 ? static_cast<std::uint64_t>(v) : std::uint64_t{0};
    writer.PutWhole(whole / 60 % 60, 2);
    writer.Put(':');
    writer.PutWhole(whole % 60, 2);
    return writer.Finish();
}

std::string Utilities::NiceReadableHoursMinutes(std::chrono::seconds t) {
    char text[kClockCapacity];
    return std::string(text, NiceReadableHoursMinutes(t, text, sizeof text));
}

std::size_t Utilities::NiceReadableHoursMinutes(std::chrono::seconds t, char* out, std::size_t cap) {
    Writer writer(out, cap);
    PutHoursMinutes(writer, ClockParts(t), 1);
    return writer.Finish();
}

std::string Utilities::NiceReadableHoursMinutesSeconds(std::chrono::seconds t) {
    char text[kClockCapacity];
    return std::string(text, NiceReadableHoursMinutesSeconds(t, text, sizeof text));
}

std::size_t Utilities::NiceReadableHoursMinutesSeconds(std::chrono::seconds t, char* out, std::size_t cap) {
    Writer writer(out, cap);
    PutHoursMinutesSeconds(writer, ClockParts(t), 1);
    return writer.Finish();
}

std::string Utilities::NiceReadableDaysHoursMinutesSeconds(std::chrono::seconds t) {
    return ClockText([&t](Writer& writer) {
        ClockParts parts(t);
        if (parts.days == 0) {
            PutHoursMinutesSeconds(writer, parts, 1);
            return;
        }
        writer.PutWhole(parts.days, 1);
        writer.Put("d:");
        PutHoursMinutesSeconds(writer, parts, 2);
    });
}

std::string Utilities::FloatToTime(float toConvert, std::string_view format) {
    char text[kClockCapacity];
    std::size_t n = FloatToTime(toConvert, format, text, sizeof text);
    // Only an unknown format writes nothing: every known one writes at least one digit.
    if (n == 0) return "error";
    return std::string(text, n);
}

std::size_t Utilities::FloatToTime(float toConvert, std::string_view format, char* out, std::size_t cap) {
    Writer writer(out, cap);
    auto found = std::find_if(kStopwatchFormats.begin(), kStopwatchFormats.end(),
                              [format](const StopwatchFormat& f) { return f.name == format; });
    if (found == kStopwatchFormats.end()) return writer.Finish();

    // A stopwatch never runs backwards; NaN and infinity come from a broken timer and show as zero.
    float t = std::isfinite(toConvert) && toConvert > 0.0f ? toConvert : 0.0f;
    float minutes = std::floor(t / 60.0f);
    float seconds = std::fmod(std::floor(t), 60.0f);

    if (found->minutes) {
        PutWholeFloat(writer, minutes, found->leadingDigits);
        writer.Put(':');
        PutWholeFloat(writer, seconds, 2);
    } else {
        PutWholeFloat(writer, seconds, found->leadingDigits);
    }
    if (found->fractionDigits > 0) {
        float k = found->fractionDigits == 1 ? 10.0f : found->fractionDigits == 2 ? 100.0f : 1000.0f;
        float fraction = std::floor(std::fmod(t * k, k));
        // Past about 3e35 seconds t * k overflows and leaves no fraction to show.
        if (!std::isfinite(fraction)) fraction = 0.0f;
        // The seconds-only formats write a colon before the fraction ("05:25"), the minute
        // formats a point ("1:05.25"), as the stopwatch texts of the design read.
        writer.Put(found->minutes ? '.' : ':');
        PutWholeFloat(writer, fraction, found->fractionDigits);
    }
    return writer.Finish();
}

bool Utilities::isAppInstalled(std::string_view bundleID,
                               const std::function<bool(std::string_view)>& hasLaunchIntent) {
    Log::Info(" ********LaunchOtherApp ");
    if (!hasLaunchIntent) {
        Log::Line("exceptionno package manager to ask");
        return false;
    }
    try {
        return hasLaunchIntent(bundleID);
    } catch (const std::exception& error) {
        Log::Write("exception", error.what());
    } catch (...) {
        Log::Line("exceptionunknown error");
    }
    return false;
}

bool StringExtensions::Contains(std::string_view source, std::string_view toCheck,
                                StringComparison comparison) {
    if (comparison == StringComparison::Ordinal) return source.find(toCheck) != std::string_view::npos;
    if (toCheck.empty()) return true;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    auto equal = [&](char a, char b) { return lower(a) == lower(b); };
    return std::search(source.begin(), source.end(), toCheck.begin(), toCheck.end(), equal) != source.end();
}

}  // namespace mf
