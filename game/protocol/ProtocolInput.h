#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mf {

// Checks on what a script sends, shared by the driver and the game's ops: a protocol line is
// outside input, even when only test scripts send it.

// Nesting deeper than this in one line is refused before it is parsed: no command needs more than
// a few levels, and a deep value would cost a deep copy or a deep walk.
inline constexpr int kMaxLineNesting = 16;

// Why a raw line is refused before it is parsed (a NUL byte, nesting past kMaxLineNesting), or
// nullopt when it may be parsed.
std::optional<std::string> RefusedLine(std::string_view line);

// Reads `key` of `command` as a whole number from `low` to `high`. A value that is missing, not a
// whole number or outside the range (4294967296 for a cell, which cut to 32 bits would be cell 0)
// sets `error` to a sentence naming the key and the range, and gives false.
bool ReadWhole(const nlohmann::json& command, const char* key, long long low, long long high, long long& out,
               std::string& error);

}  // namespace mf
