#include "game/core/StoredNumber.h"

#include <algorithm>
#include <charconv>

namespace mf {
namespace {

std::optional<double> ParseWhole(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The text with one decimal mark replaced by a point; nullopt when the mark is not there exactly once.
std::optional<std::string> WithPoint(std::string_view text, std::string_view mark) {
    if (mark.empty()) return std::nullopt;
    std::size_t at = text.find(mark);
    if (at == std::string_view::npos || text.find(mark, at + mark.size()) != std::string_view::npos)
        return std::nullopt;
    std::string out(text.substr(0, at));
    out.push_back('.');
    out.append(text.substr(at + mark.size()));
    return out;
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
    if (conventions.decimalSeparator != ",")
        if (auto converted = WithPoint(text, ","))
            if (auto value = ParseWhole(*converted)) return value;
    return std::nullopt;
}

}  // namespace mf
