#pragma once
#include <string>

#include "game/core/Utilities.h"

namespace mf {

// The amount formatter with the caller's own rounding; it shares the suffix list of Utilities.
class NiceCurrencyFormat {
  public:
    using SuffixPair = Utilities::SuffixPair;

    // The amount rounded to `round` decimals and written as Utilities::NiceCurrencyFormatFromReddit does.
    static std::string ConvertToString(double valueToConvert, int round) {
        return Utilities::NiceCurrencyFormatFromReddit(valueToConvert, round);
    }
};

}  // namespace mf
