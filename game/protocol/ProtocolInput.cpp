/*
 * Guards the protocol against bad script input in two stages: RefusedLine scans the raw text
 * before parsing, and ReadWhole checks one number of the parsed command. Both hand back a reason
 * as text instead of throwing.
 */
#include "game/protocol/ProtocolInput.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace mf {

std::optional<std::string> RefusedLine(std::string_view line) {
    if (line.find('\0') != std::string_view::npos)
        return std::string("a line holding a NUL byte is refused (the text after it would be lost)");
    // Counts open brackets outside strings, so {"a":"[[["} has depth 1. Matching pairs are not
    // checked here; that is left to the parser.
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : line) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The sixteenth level still passes; the seventeenth is refused.
            if (++depth > kMaxLineNesting)
                return "a line nested deeper than " + std::to_string(kMaxLineNesting) + " levels is refused";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// On failure `out` keeps its old value. A number written as 3.0 is refused too, because the parser
// stores it as floating point.
bool ReadWhole(const nlohmann::json& command, const char* key, long long low, long long high, long long& out,
               std::string& error) {
    const std::string range = " (" + std::to_string(low) + " to " + std::to_string(high) + ")";
    auto it = command.find(key);
    if (it == command.end() || !it->is_number_integer()) {
        error = std::string("\"") + key + "\" needs a whole number" + range;
        return false;
    }
    // An unsigned value beyond the signed range would wrap when read as signed.
    bool inRange = it->is_number_unsigned()
                       ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::max(high, 0LL)) &&
                             static_cast<long long>(it->get<std::uint64_t>()) >= low
                       : it->get<long long>() >= low && it->get<long long>() <= high;
    if (!inRange) {
        error = std::string("\"") + key + "\" is out of range" + range;
        return false;
    }
    out = it->is_number_unsigned() ? static_cast<long long>(it->get<std::uint64_t>()) : it->get<long long>();
    return true;
}

}  // namespace mf
