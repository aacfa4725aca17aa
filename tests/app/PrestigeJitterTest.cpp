// The upgrade prestige played through the scripting protocol with frames of uneven length, as the
// window runs them: the offer lasts its ten minutes and the wipe its three seconds whatever the
// frame times, and the run after it earns twice as much.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/JitteredSession.h"

namespace mf {
namespace {

using json = nlohmann::json;
using testing::JitteredSession;

json Prestige(JitteredSession& s) {
    return s.Run({{"op", "state"}})["state"]["prestige"];
}

// The three main upgrades one speed level short of the first prestige, and a board.
void ReachTheLevels(JitteredSession& s) {
    s.Advance(3);
    json levels = json::array({{{"key", "UpgradeFasterBoxesLevel"}, {"level", 3}},
                               {{"key", "UpgradeBetterBoxesLevel"}, {"level", 4}},
                               {{"key", "UpgradeProfitLevel"}, {"level", 4}}});
    s.Run({{"op", "cheat"},
           {"coins", 1e6},
           {"upgrade", levels},
           {"spawn", json::array({{{"tier", 6}, {"cell", 0}}, {{"tier", 5}, {"cell", 9}}})}});
    s.Advance(1);
    s.Run({{"op", "click"},
           {"path", "Canvas/bottomElementsRT/UpgradeShortcuts/fasterWeapons/fasterBoxesLevelButton"}});
}

TEST(PrestigeUnderUnevenFrames, TheOfferLastsTenMinutesOfRealTime) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        JitteredSession s(seed);
        ReachTheLevels(s);
        ASSERT_EQ(Prestige(s)["buttonShown"], true) << "seed " << seed;
        s.Advance(599.5);
        EXPECT_EQ(Prestige(s)["buttonShown"], true) << "seed " << seed;
        s.Advance(1);
        json p = Prestige(s);
        EXPECT_EQ(p["buttonShown"], false) << "seed " << seed;
        EXPECT_EQ(p["canBeActivated"], false) << "seed " << seed;
    }
}

TEST(PrestigeUnderUnevenFrames, TheWipeEndsThreeSecondsAfterTheRewardAndTheNextRunEarnsTwice) {
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        JitteredSession s(seed);
        ReachTheLevels(s);
        s.Click("Upgrades.UpgradePrestige.OpenPanel");
        s.Click("Upgrades.UpgradePrestige.OnClick_Prestige");
        // The simulated video plays 5 s.
        s.Advance(5.2);
        ASSERT_EQ(Prestige(s)["wipeRunning"], true) << "seed " << seed;
        s.Advance(2.6);
        EXPECT_EQ(Prestige(s)["wipeRunning"], true) << "seed " << seed;
        s.Advance(0.6);
        json state = s.Run({{"op", "state"}})["state"];
        EXPECT_EQ(state["prestige"]["wipeRunning"], false) << "seed " << seed;
        EXPECT_EQ(state["prestige"]["incomeFactor"], 2);
        EXPECT_EQ(state["TotalCoins"], 0.0);
        EXPECT_EQ(state["CoinsSec"], 0.0);
        for (const json& c : state["cells"]) EXPECT_TRUE(c["item"].is_null()) << c.dump();
        s.Click("Prestige.PrestigeEffect.OnClick_Close");
        s.Run({{"op", "cheat"}, {"spawn", {{"tier", 0}, {"cell", 3}}}});
        s.Run({{"op", "frames"}, {"count", 1}});
        // The landing pays one production: twice the base of tier 0.
        EXPECT_EQ(s.coins(), 7.0) << "seed " << seed;
    }
}

}  // namespace
}  // namespace mf
