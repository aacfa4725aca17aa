#pragma once
#include <chrono>
#include <cstddef>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "engine/Random.h"

namespace mf {

// How the device writes numbers: the mark between groups of thousands and the decimal mark. Each is
// UTF-8 of at most kMaxSeparatorBytes bytes (one code point such as U+202F fits); the group mark may be
// empty, the decimal mark may not. The app sets it at start from the device's language and region.
struct NumberConventions {
    static constexpr std::size_t kMaxSeparatorBytes = 4;
    std::string_view groupSeparator = ",";
    std::string_view decimalSeparator = ".";
};

// How StringExtensions::Contains compares characters.
enum class StringComparison {
    Ordinal,
    // Letters A to Z match their lower-case forms; every other byte must match exactly.
    OrdinalIgnoreCase,
};

// Formatting of the amounts and clocks shown to the player, plus a list shuffle and the installed-app
// check. Everything runs on the game thread.
class Utilities {
  public:
    // One entry of the amount suffix list: an amount of at least 10^DecimalValue is shown divided by
    // that power, followed by SuffixName.
    struct SuffixPair {
        int DecimalValue;
        std::string_view SuffixName;
    };

    // Bytes that always hold one formatted amount and its terminating NUL, whatever the conventions.
    static constexpr std::size_t kNiceCurrencyCapacity = 24;

    // Sets the separators that amounts are written with; an invalid mark is logged and replaced by the
    // default ("," and "."). The marks are copied.
    static void SetNumberConventions(const NumberConventions& conventions);
    // The separators in force; the views stay valid until the next SetNumberConventions.
    static NumberConventions GetNumberConventions();
    // How a device with that language (two lower-case letters) and region (upper-case) writes
    // numbers: "de" gives "." and ",", "de" in "CH" an apostrophe and ".", "fr" a narrow no-break
    // space and ","; a language the table does not know writes "," and ".".
    static NumberConventions NumberConventionsFor(std::string_view language, std::string_view region);

    // The suffix list from the largest power (357, "eq") down to the empty suffix of power 0; built once
    // on first use.
    static std::span<const SuffixPair> Suffixes();

    // The amount formatter used for every amount on screen: rounds to 2 decimals whatever `round` says,
    // then formats as NiceCurrencyFormatFromReddit. Writes the text and a NUL into `out` and returns its
    // length; when `cap` cannot hold both, writes an empty text and returns 0. Never allocates.
    static std::size_t NiceCurrencyFormat(double valueToConvert, int round, char* out, std::size_t cap);
    // The same text as a string (for code off the per-frame path).
    static std::string NiceCurrencyFormat(double valueToConvert, int round);

    // Rounds to `round` decimals (0 to 15; ties to even), then: below 1, negative or NaN gives "0"; up to
    // 1000 the whole number ("1000"); above, the amount over the largest suffix power it reaches, with
    // group marks and two decimals, a space and the suffix ("1.50 K", "1,000.00 K", "179.77 dt").
    // Buffer contract as NiceCurrencyFormat.
    static std::size_t NiceCurrencyFormatFromReddit(double valueToConvert, int round, char* out,
                                                    std::size_t cap);
    // The same text as a string.
    static std::string NiceCurrencyFormatFromReddit(double valueToConvert, int round);

    // Whole hours (past 23 too), minutes and seconds: "27:05:09". A negative span shows as zero, like
    // every clock below.
    static std::string NiceReadableTime(std::chrono::seconds t);
    // Minutes part and seconds of a span under an hour (hours are dropped): "5:09".
    static std::string NiceReadableTime2Digit(std::chrono::seconds t);
    // The same text into `out` (NUL-terminated), for clocks redrawn while they run. Buffer contract
    // as NiceReadableHoursMinutes.
    static std::size_t NiceReadableTime2Digit(std::chrono::seconds t, char* out, std::size_t cap);
    // A countdown of seconds, rounded to the nearest whole second (halves to even) before it is split,
    // as minutes (0 to 59; hours are dropped) and seconds with two digits each: 125.4 gives "02:05",
    // 179.6 gives "03:00", never "02:60". Negative, NaN or infinite spans show as "00:00". Writes the
    // text and a NUL into `out`; buffer contract as NiceReadableHoursMinutes. Never allocates.
    static std::size_t RoundedMinutesSeconds(double seconds, char* out, std::size_t cap);
    // Hours part (0 to 23) and minutes: "3h:05m".
    static std::string NiceReadableHoursMinutes(std::chrono::seconds t);
    // The same text into `out` (NUL-terminated), for clocks redrawn while they run; returns its
    // length, or 0 with an empty text when `cap` cannot hold it. Never allocates.
    static std::size_t NiceReadableHoursMinutes(std::chrono::seconds t, char* out, std::size_t cap);
    // Hours part (0 to 23), minutes and seconds: "3h:05m:09s".
    static std::string NiceReadableHoursMinutesSeconds(std::chrono::seconds t);
    // The same text into `out`, as the buffer form of NiceReadableHoursMinutes. Never allocates.
    static std::size_t NiceReadableHoursMinutesSeconds(std::chrono::seconds t, char* out, std::size_t cap);
    // Days, hours, minutes and seconds, "2d:03h:05m:09s"; without days "23h:59m:59s".
    static std::string NiceReadableDaysHoursMinutesSeconds(std::chrono::seconds t);

    // A count of seconds in one of the stopwatch formats: "#0:00" (65 s gives "1:05"), "#00:00", "0:00.0",
    // "0:00.00", "0:00.000", the same three with "#0", and the seconds-only "00.0", "00.00", "00.000",
    // "#0.0", "#00.000", which put a colon before the fraction (5.25 s in "00.00" gives "05:25"). Any
    // other format gives "error"; negative, NaN or infinite seconds show as zero.
    static std::string FloatToTime(float toConvert, std::string_view format);
    // The same text into `out` (NUL-terminated), for timers redrawn while they run; returns its
    // length, or 0 with an empty text when `cap` cannot hold it. Never allocates.
    static std::size_t FloatToTime(float toConvert, std::string_view format, char* out, std::size_t cap);

    // Puts the entries of `list` in a random order (Fisher-Yates) drawn from `rng`, so a seeded game
    // shuffles the same way every time.
    template <class List>
    static void Shuffle(List& list, Random& rng) {
        auto n = static_cast<int>(std::size(list));
        auto first = std::begin(list);
        while (n > 1) {
            int k = rng.Range(0, n);
            --n;
            std::iter_swap(first + k, first + n);
        }
    }

    // Whether the app `bundleID` can be launched, asked through the platform's `hasLaunchIntent`. A query
    // that throws, or no query at all, is logged and answers false.
    static bool isAppInstalled(std::string_view bundleID,
                               const std::function<bool(std::string_view)>& hasLaunchIntent);
};

// Text helpers missing from std::string_view.
class StringExtensions {
  public:
    // Whether `toCheck` occurs in `source` under `comparison`; an empty `toCheck` always does.
    static bool Contains(std::string_view source, std::string_view toCheck, StringComparison comparison);
};

}  // namespace mf
