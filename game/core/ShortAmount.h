#pragma once
#include <cstddef>
#include <string_view>

namespace mf {

// Shortens an amount written by the amount formatter to three significant digits, for labels that
// must fit inside a board cell: "123.45 K" becomes "123 K", "12.34 K" becomes "12.3 K", "1.23 K"
// and amounts without a suffix stay as they are. Digits are cut, not rounded. Any decimal mark of
// the device's conventions is kept as written; a text of another shape is left alone. Works in
// place on `text` and returns the new length.
std::size_t ShortenAmount(char* text, std::size_t length);

// The amount formatted and shortened into `out` (at least Utilities::kNiceCurrencyCapacity bytes).
std::string_view ShortAmountText(double amount, char* out, std::size_t capacity);

}  // namespace mf
