// The pay-out flows played through the scripting protocol with frames of uneven length, as the
// window runs them: every pay-out reaches the wallet whatever the frame times.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/headless/Driver.h"
#include "engine/Log.h"
#include "game/board/GameManager.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/WelcomeBack.h"
#include "game/scene/GameApp.h"

namespace mf {
namespace {

using json = nlohmann::json;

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

    json Run(const json& command) {
        json reply = json::parse(driver_.HandleLine(command.dump()));
        EXPECT_TRUE(reply["ok"].get<bool>()) << command.dump() << " -> " << reply.dump();
        return reply;
    }
    void Advance(double seconds) { Run({{"op", "advance"}, {"seconds", seconds}, {"jitter", 0.8}}); }
    void Click(const char* action) { Run({{"op", "click"}, {"action", action}}); }
    double coins() const { return GameManager::Instance->TotalCoins; }

  private:
    QuietLog quiet_;
    static AppOptions Options(std::uint64_t seed) {
        AppOptions o;
        o.seed = seed;
        return o;
    }
    GameApp app_;
    Driver driver_;
};

enum class Flow { WelcomeBackPlain, WelcomeBackTripled, LevelUpCollect };

// Opens the flow's panel and returns the amount its collect button promises.
double OpenPanel(JitteredSession& s, Flow flow) {
    if (flow == Flow::LevelUpCollect) {
        Levels::LevelsManager::Instance->AddPoints(Levels::LevelsManager::Instance->basePoints);
        s.Click("Levels.LevelsManager.OnClick_TapToLevelUp");
        // The collect button grows in 2 s after the panel opened.
        s.Advance(3);
        return Levels::LevelsManager::Instance->rewardCoins;
    }
    s.Run({{"op", "cheat"}, {"spawn", {{{"tier", 3}, {"cell", 0}}, {{"tier", 3}, {"cell", 1}}}}});
    s.Advance(5);
    s.Run({{"op", "background"}});
    s.Run({{"op", "clock"}, {"seconds", 600}});
    s.Run({{"op", "foreground"}});
    // The return check runs 4 s later; the collect button is ready 3 s after the panel opened.
    s.Advance(8);
    if (flow == Flow::WelcomeBackTripled) {
        s.Click("WelcomeBack.OnClick_Double");
        // The simulated video plays 5 s; the doubled panel's coin shows 0.3 s after the reward.
        s.Advance(7);
    }
    return WelcomeBack::Instance->earnedCoins;
}

const char* CollectAction(Flow flow) {
    switch (flow) {
        case Flow::WelcomeBackPlain:
            return "WelcomeBack.OnClick_PlayCoinEffect";
        case Flow::WelcomeBackTripled:
            return "WelcomeBack.OnClick_PlayTripleCoinEffect";
        case Flow::LevelUpCollect:
            return "Levels.LevelsManager.OnClick_Collect";
    }
    return "";
}

TEST(PayOutUnderUnevenFrames, EveryCollectedPayOutReachesTheWallet) {
    struct Case {
        Flow flow;
        const char* what;
    };
    const Case cases[] = {{Flow::WelcomeBackPlain, "welcome back"},
                          {Flow::WelcomeBackTripled, "welcome back, tripled by a video"},
                          {Flow::LevelUpCollect, "level-up collect"}};
    for (const Case& c : cases) {
        // A few seeds, so the coin's landing falls at many places within a frame.
        for (std::uint64_t seed = 1; seed <= 6; ++seed) {
            JitteredSession s(seed);
            s.Advance(1);
            double promised = OpenPanel(s, c.flow);
            ASSERT_GT(promised, 0) << c.what;
            double before = s.coins();
            s.Click(CollectAction(c.flow));
            // Flight, counting label and the credit take about 2.5 s.
            s.Advance(4);
            double gained = s.coins() - before;
            EXPECT_GE(gained, promised) << c.what << ", seed " << seed;
            // Besides the pay-out only a few production ticks of a small board.
            EXPECT_LT(gained, promised * 1.2 + 100) << c.what << ", seed " << seed;
        }
    }
}

}  // namespace
}  // namespace mf
