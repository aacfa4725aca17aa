#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/core/Utilities.h"

namespace mf {

// Writes an amount as the save keeps it: the shortest decimal text that reads back to the very same
// double, with a point whatever the device's language ("1.5", "1e+300", "inf", "nan"), so a change
// of language can never change a stored amount.
std::string WriteStoredNumber(double value);

// Reads a stored amount: the form above, or the general-format text that earlier versions wrote in
// the device's conventions (a decimal comma, "1,5E+20"). That writer never grouped thousands, so a
// lone comma is a decimal mark even when the language has changed since. nullopt for other text.
std::optional<double> ReadStoredNumber(std::string_view text, const NumberConventions& conventions);

}  // namespace mf
