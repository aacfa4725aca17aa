/*
 * Turns numbers into save text and back, and reads typed values from a key-value store that may
 * hold the wrong type or an impossible value. The store readers fetch an entry, branch on its
 * type, convert what they can, log what they had to change and return a usable number. Text goes
 * through ReadStoredNumber, which tries a strict parse first and then retries with a decimal mark
 * swapped for a point. Nothing is written back to the store, so an odd key is logged again at the
 * next read.
 */
#include "game/core/StoredNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

namespace mf {
namespace {

std::optional<double> ParseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    // std::from_chars ignores the locale and accepts "inf" and "nan", so a successful parse can
    // still give a non-finite value; callers must check for that.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check rejects a partial parse: "1,5" stops at the comma with 1 in hand, and must
    // fail here so that the decimal comma gets its turn.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The text with one decimal mark replaced by a point; nullopt when the mark is not there exactly once.
std::optional<std::string> WithPoint(std::string_view text, std::string_view mark) {
    // Searching for an empty mark would match at position 0 and put a point before the number.
    if (mark.empty()) return std::nullopt;
    std::size_t at = text.find(mark);
    // The second search starts after the first match, so "1,234,5" is refused instead of being
    // read as some guessed number.
    if (at == std::string_view::npos || text.find(mark, at + mark.size()) != std::string_view::npos)
        return std::nullopt;
    std::string out(text.substr(0, at));
    out.push_back('.');
    out.append(text.substr(at + mark.size()));
    return out;
}

const char* TypeName(KeyValueStore::Type type) {
    switch (type) {
        case KeyValueStore::Type::Int:
            return "an int";
        case KeyValueStore::Type::Float:
            return "a float";
        case KeyValueStore::Type::Text:
            return "a text";
    }
    return "a value";
}

// A damaged text can be long; a log line shows its start.
std::string_view Shown(std::string_view text) {
    return text.substr(0, 40);
}

// The whole part of a number kept inside the int range; NaN has none.
std::optional<int> WholeInt(double value) {
    if (std::isnan(value)) return std::nullopt;
    constexpr double kLow = std::numeric_limits<int>::min();
    constexpr double kHigh = std::numeric_limits<int>::max();
    // Clamping has to come before the cast, because converting an out-of-range double to int is
    // undefined. Thus 3e9 gives 2147483647, -2.9 gives -2, and an infinity gives the end on its
    // side.
    return static_cast<int>(std::clamp(std::trunc(value), kLow, kHigh));
}

}  // namespace

std::string WriteStoredNumber(double value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    if (ec != std::errc()) return "0";
    return std::string(text, end);
}

std::optional<double> ReadStoredNumber(std::string_view text, const NumberConventions& conventions) {
    if (auto value = ParseWhole(text)) return value;
    if (conventions.decimalSeparator != ".")
        if (auto converted = WithPoint(text, conventions.decimalSeparator))
            if (auto value = ParseWhole(*converted)) return value;
    // Reached also when the conventions use a point: "1,5E+20" fails the strict parse, becomes
    // "1.5E+20" here and is read.
    if (conventions.decimalSeparator != ",")
        if (auto converted = WithPoint(text, ","))
            if (auto value = ParseWhole(*converted)) return value;
    return std::nullopt;
}

std::optional<int> ReadStoredInt(const KeyValueStore& store, std::string_view key) {
    std::optional<KeyValueStore::Entry> e = store.Get(key);
    if (!e) return std::nullopt;
    if (e->type == KeyValueStore::Type::Int) return store.GetInt(key);
    std::optional<int> value;
    if (e->type == KeyValueStore::Type::Float) {
        value = WholeInt(e->floatValue);
    } else if (std::optional<double> number = ReadStoredNumber(e->textValue, NumberConventions{})) {
        value = WholeInt(*number);
    }
    if (value) {
        Log::Write("Save: \"", key, "\" holds ", TypeName(e->type), ", not an int; read as ", *value);
    } else {
        Log::Write("Save: \"", key, "\" holds ", TypeName(e->type), " that is no number; read as 0");
    }
    // A present key always yields a value, so `fallback` in the overload below never replaces
    // unreadable text; that reads as 0.
    return value.value_or(0);
}

int ReadStoredInt(const KeyValueStore& store, std::string_view key, int fallback) {
    return ReadStoredInt(store, key).value_or(fallback);
}

int ReadStoredCount(const KeyValueStore& store, std::string_view key, int low, int high, int fallback) {
    int value = ReadStoredInt(store, key, fallback);
    if (value >= low && value <= high) return value;
    // `fallback` passes through the same range check, so choose one within [low, high], with low
    // not above high.
    int kept = value < low ? low : high;
    Log::Write("Save: \"", key, "\" holds ", value, ", outside ", low, " to ", high, "; read as ", kept);
    return kept;
}

float ReadStoredSeconds(const KeyValueStore& store, std::string_view key, float maxSeconds) {
    std::optional<KeyValueStore::Entry> e = store.Get(key);
    if (!e) return 0.0f;
    if (e->type != KeyValueStore::Type::Float) {
        Log::Write("Save: \"", key, "\" holds ", TypeName(e->type), ", not a float of seconds; read as 0");
        return 0.0f;
    }
    float seconds = static_cast<float>(e->floatValue);
    // Negative zero compares equal too, and leaves as plain 0 without a log line.
    if (seconds == 0.0f) return 0.0f;
    // This must precede the cap below, or positive infinity would become a full `maxSeconds` timer
    // instead of 0.
    if (!std::isfinite(seconds) || !(seconds > 0.0f)) {
        Log::Write("Save: \"", key, "\" holds ", seconds, ", which is no time left; read as 0");
        return 0.0f;
    }
    if (seconds > maxSeconds) {
        Log::Write("Save: \"", key, "\" holds ", seconds, " s, more than the ", maxSeconds,
                   " s a timer is kept; read as ", maxSeconds);
        return maxSeconds;
    }
    return seconds;
}

std::optional<double> ReadStoredAmount(const KeyValueStore& store, std::string_view key,
                                       const NumberConventions& conventions) {
    std::optional<KeyValueStore::Entry> e = store.Get(key);
    if (!e) return std::nullopt;
    double amount = 0;
    switch (e->type) {
        case KeyValueStore::Type::Text:
            if (std::optional<double> number = ReadStoredNumber(e->textValue, conventions)) {
                amount = *number;
            } else {
                Log::Write("Save: \"", key, "\" holds '", Shown(e->textValue),
                           "', which is no number; read as 0");
                return 0.0;
            }
            break;
        case KeyValueStore::Type::Int:
            amount = static_cast<double>(e->intValue);
            Log::Write("Save: \"", key, "\" holds an int, not a text; read as ", amount);
            break;
        case KeyValueStore::Type::Float:
            amount = e->floatValue;
            Log::Write("Save: \"", key, "\" holds a float, not a text; read as ", amount);
            break;
    }
    // Text such as "inf" or "-5" parses as a number, so parsed amounts need this check as much as
    // the int and float ones.
    return SoundAmount(amount, key);
}

double SoundAmount(double amount, std::string_view what) {
    if (std::isfinite(amount) && amount >= 0) return amount;
    Log::Write("Save: ", what, " is ", amount, ", which no amount in play can be; read as 0");
    return 0;
}

}  // namespace mf
