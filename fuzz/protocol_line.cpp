// Feeds arbitrary lines to the scripting protocol of a running game: every line gets exactly one
// JSON reply that says ok or gives an error, and nothing crashes, whatever the line holds.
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

// Ops that run frames are held to a few seconds of play, so one input stays quick.
bool TooSlow(std::string_view line) {
    if (mf::RefusedLine(line)) return false;
    nlohmann::json c = nlohmann::json::parse(line, nullptr, false);
    if (!c.is_object()) return false;
    auto number = [&c](const char* key) {
        auto it = c.find(key);
        return it != c.end() && it->is_number() ? it->get<double>() : 0.0;
    };
    auto opField = c.find("op");
    std::string op = opField != c.end() && opField->is_string() ? opField->get<std::string>() : "";
    if (op == "advance" || op == "bot") return !(number("seconds") <= 3);
    if (op == "frames") return !(number("count") <= 120);
    return false;
}

struct Session {
    Session() : app(mf::AppOptions{}), driver((app.Start(), app)) {}
    mf::GameApp app;
    mf::Driver driver;
};

}  // namespace

// The log stays off the terminal: the fuzzer's own lines are the ones to read.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    mf::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One game for the whole run, made again after a quit. Never destroyed at exit: the object
    // registry it needs may be gone by then.
    static Session* session = nullptr;
    if (!session || !session->app.running() || session->driver.quitRequested()) {
        delete session;
        session = new Session();
    }
    std::string_view input(reinterpret_cast<const char*>(data), size);
    // Up to a few lines per input, as a script sends them.
    for (int lines = 0; lines < 8 && !input.empty(); ++lines) {
        std::size_t end = input.find('\n');
        std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (TooSlow(line)) continue;
        std::string reply = session->driver.HandleLine(line);
        nlohmann::json r = nlohmann::json::parse(reply, nullptr, false);
        if (!r.is_object() || !r.contains("ok") || !r["ok"].is_boolean()) __builtin_trap();
        if (!r["ok"].get<bool>() && !r["error"].is_string()) __builtin_trap();
        if (session->driver.quitRequested() || !session->app.running()) break;
    }
    mf::Log::Clear();
    return 0;
}
