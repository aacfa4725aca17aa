#pragma once
// The main scene driven through the scripting protocol with frames of uneven length, as the window
// runs them, for the tests of timed flows.
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>

#include "app/headless/Driver.h"
#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/scene/GameApp.h"
#include "tests/support/FinishedGame.h"

namespace mf::testing {

// Keeps the log off the terminal for the life of a session.
struct QuietLog {
    QuietLog() {
        Log::SetEcho(false);
        Log::Clear();
    }
    ~QuietLog() { Log::SetEcho(true); }
};

// The main scene driven through the protocol, its frames jittered.
class JitteredSession {
  public:
    explicit JitteredSession(std::uint64_t seed) : app_(Options(seed)), driver_((app_.Start(), app_)) {}

    nlohmann::json Run(const nlohmann::json& command) {
        nlohmann::json reply = nlohmann::json::parse(driver_.HandleLine(command.dump()));
        EXPECT_TRUE(reply["ok"].get<bool>()) << command.dump() << " -> " << reply.dump();
        return reply;
    }
    void Advance(double seconds) { Run({{"op", "advance"}, {"seconds", seconds}, {"jitter", 0.8}}); }
    void Click(const char* action) { Run({{"op", "click"}, {"action", action}}); }
    double coins() const { return GameManager::Instance->TotalCoins; }

  private:
    QuietLog quiet_;
    static AppOptions Options(std::uint64_t seed) {
        AppOptions o = FinishedGame();
        o.seed = seed;
        return o;
    }
    GameApp app_;
    Driver driver_;
};

}  // namespace mf::testing
