#include "game/core/ShortAmount.h"

#include <cstring>

#include "game/core/Utilities.h"

namespace mf {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::size_t ShortenAmount(char* text, std::size_t length) {
    std::string_view all(text, length);
    std::size_t space = all.rfind(' ');
    // Only a mantissa with a suffix has decimals: "<integer><mark><two digits> <suffix>".
    if (space == std::string_view::npos || space < 4) return length;
    if (!IsDigit(text[space - 1]) || !IsDigit(text[space - 2])) return length;
    std::size_t markEnd = space - 2;
    std::size_t markStart = markEnd;
    while (markStart > 0 && !IsDigit(text[markStart - 1])) --markStart;
    if (markStart == markEnd || markStart == 0) return length;
    int integerDigits = 0;
    for (std::size_t i = 0; i < markStart; ++i) integerDigits += IsDigit(text[i]) ? 1 : 0;
    // Three digits before the mark need no decimals, two keep one, one keeps both.
    std::size_t cutFrom = integerDigits >= 3 ? markStart : integerDigits == 2 ? space - 1 : space;
    if (cutFrom == space) return length;
    std::memmove(text + cutFrom, text + space, length - space);
    return length - (space - cutFrom);
}

std::string_view ShortAmountText(double amount, char* out, std::size_t capacity) {
    std::size_t n = Utilities::NiceCurrencyFormat(amount, 2, out, capacity);
    return std::string_view(out, ShortenAmount(out, n));
}

}  // namespace mf
