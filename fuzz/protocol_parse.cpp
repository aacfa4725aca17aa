// The fast layer of the protocol fuzzer: arbitrary lines go through the driver's own reading of a
// line (the refusal of a NUL byte or deep nesting, the JSON parse, the command checks, the reply)
// on a game that is not running, and through the whole-number reader every op uses on its fields,
// thousands a second. Beyond never crashing: every line gets exactly one well-formed reply on one
// line; a line is refused exactly when it holds a NUL byte or nests deeper than the limit; and a
// whole number read is one in its range, equal to what the line holds. protocol_line plays the
// lines on a running game.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/headless/Driver.h"
#include "engine/Log.h"
#include "game/protocol/ProtocolInput.h"
#include "game/scene/GameApp.h"

namespace {

using json = nlohmann::json;

// A broken promise: the fuzzer reports the input that made it.
void Require(bool holds) {
    if (!holds) __builtin_trap();
}

// How deep a parsed value nests (a scalar is 0, an empty array 1).
int Depth(const json& v) {
    int deepest = 0;
    if (v.is_array() || v.is_object())
        for (const json& child : v) deepest = std::max(deepest, Depth(child));
    return v.is_array() || v.is_object() ? deepest + 1 : 0;
}

void CheckWholeNumbers(const json& command) {
    struct Range {
        long long low, high;
    };
    static constexpr Range kRanges[] = {{0, 19}, {-1, 504}, {0, 2147483647LL}, {LLONG_MIN, LLONG_MAX}};
    for (const auto& [key, value] : command.items())
        for (const Range& range : kRanges) {
            long long out = 0;
            std::string error;
            if (mf::ReadWhole(command, key.c_str(), range.low, range.high, out, error)) {
                Require(value.is_number_integer() && out >= range.low && out <= range.high);
                Require(value.is_number_unsigned()
                            ? value.get<std::uint64_t>() == static_cast<std::uint64_t>(out)
                            : value.get<long long>() == out);
            } else {
                Require(!error.empty() && error.find(key) != std::string::npos);
            }
        }
}

struct Session {
    // Never started: every op but quit answers that the game is not running, after the line has
    // been read, refused or parsed as a running game's driver reads it.
    mf::GameApp app{mf::AppOptions{}};
    mf::Driver driver{app};
};

}  // namespace

// The log stays off the terminal: the fuzzer's own lines are the ones to read.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    mf::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Never destroyed at exit: the object registry it needs may be gone by then.
    static Session* session = new Session();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    for (int lines = 0; lines < 8 && !input.empty(); ++lines) {
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);

        std::string reply = session->driver.HandleLine(line);
        Require(reply.find('\n') == std::string::npos);
        json r = json::parse(reply, nullptr, false);
        Require(r.is_object() && r.contains("ok") && r["ok"].is_boolean());
        if (!r["ok"].get<bool>()) Require(r.contains("error") && r["error"].is_string());

        bool refused = mf::RefusedLine(line).has_value();
        if (line.find('\0') != std::string_view::npos) Require(refused);
        json command = json::parse(line.begin(), line.end(), nullptr, false);
        if (command.is_discarded()) continue;
        // The bracket count before the parse and the parsed value agree on the nesting.
        Require(refused ==
                (line.find('\0') != std::string_view::npos || Depth(command) > mf::kMaxLineNesting));
        if (!refused && command.is_object()) CheckWholeNumbers(command);
    }
    mf::Log::Clear();
    return 0;
}
