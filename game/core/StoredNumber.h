#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Utilities.h"

namespace mf {

class KeyValueStore;

// Writes an amount as the save keeps it: the shortest decimal text that reads back to the very same
// double, with a point whatever the device's language ("1.5", "1e+300", "inf", "nan"), so a change
// of language can never change a stored amount.
std::string WriteStoredNumber(double value);

// Reads a stored amount: the form above, or the general-format text that earlier versions wrote in
// the device's conventions (a decimal comma, "1,5E+20"). That writer never grouped thousands, so a
// lone comma is a decimal mark even when the language has changed since. nullopt for other text.
std::optional<double> ReadStoredNumber(std::string_view text, const NumberConventions& conventions);

// The save's typed reads. A key of another type than the one the save writes (a damaged or
// hand-edited store) is logged and read as the value it holds where it holds one, else as 0, so
// one odd key never costs the rest of the save.

// An int key: an int beyond 32 bits reads as the nearest end of the range; a float or a numeric
// text reads as its whole part (kept in range); anything else as `fallback`. Each such read is
// logged. nullopt only when the key is missing.
std::optional<int> ReadStoredInt(const KeyValueStore& store, std::string_view key);
// The same with `fallback` for a missing key.
int ReadStoredInt(const KeyValueStore& store, std::string_view key, int fallback);

// A stored counter read as ReadStoredInt reads it (`fallback` when missing), then kept within
// [low, high]: a value outside is logged and read as the nearest end, so a damaged count can
// neither overflow the next increment nor index past a list.
int ReadStoredCount(const KeyValueStore& store, std::string_view key, int low, int high, int fallback);

// A stored float of seconds left (a boost timer): missing, not a float, not finite or not above 0
// reads as 0 (logged unless missing or exactly 0); above `maxSeconds` as `maxSeconds` (logged), so no
// stored timer runs for ever or overflows a conversion to ticks.
float ReadStoredSeconds(const KeyValueStore& store, std::string_view key, float maxSeconds);

// An amount kept as text (coins, level points): nullopt when the key is missing; an int or float
// key reads as its value (logged); text that is no number, a non-finite or a negative amount is
// logged and reads as 0, as an amount in play is never any of these.
std::optional<double> ReadStoredAmount(const KeyValueStore& store, std::string_view key,
                                       const NumberConventions& conventions);

// An amount taken from stored data: NaN, infinities and negative amounts are logged (naming
// `what`) and become 0.
double SoundAmount(double amount, std::string_view what);

}  // namespace mf
