/*
 * Plays pick-a-box rounds through the assembled game, mostly by clicking buttons and reading the
 * JSON that State() returns. A round is opened by the developer command or by the events bar icon;
 * a pick becomes an entry in the owed rewards, the video may triple it, and the close pays it and
 * clears the entry. OpenRound comes first in most tests because the boxes' amounts are multiples
 * of the board's income. The other cases cover a cancelled video, a close before a pick, a very
 * early pick, a restart before the close, and the icon's cooldown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/AdNetwork.h"
#include "game/board/GameManager.h"
#include "game/core/RewardsOwed.h"
#include "game/minigames/PickABoxMinigame.h"
#include "game/progression/Achievements.h"
#include "tests/game/GameAppWorld.h"

namespace mf {
namespace {

using testing::GameAppWorld;
namespace pab = PickABoxMinigame;

// Looks the panel up by name at the time of the call instead of keeping a pointer, so it reads the
// scene the app has now. The panel must exist: the result is dereferenced unchecked.
pab::CoinsReward& Reward(GameAppWorld& w) {
    return *w.app().scene().FindByName("PickABoxPanel")->GetComponent<pab::CoinsReward>();
}

// A board earning a known income, then a round opened by the developer panel.
double OpenRound(GameAppWorld& w) {
    // EXPECT rather than ASSERT, since a fatal gtest assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(
        w.Cheat({{"spawn", {{{"tier", 5}, {"cell", 0}}, {{"tier", 5}, {"cell", 1}}}}})["ok"].get<bool>());
    // The spawned pieces need this second before CoinsSec is read; the boxes are later compared
    // with exactly this income.
    w.Seconds(1);
    const double perSecond = GameManager::Instance->CoinsSec;
    EXPECT_GT(perSecond, 0);
    EXPECT_TRUE(w.Cheat({{"pickABox", true}})["ok"].get<bool>());
    w.Seconds(1);
    return perSecond;
}

// Runs frame by frame until the reward is tripled, giving up after 40 * 60 = 2400 frames so that a
// video without a reward cannot hang the test. A failed ASSERT here leaves the helper, not the
// calling test.
void WatchToTheEnd(GameAppWorld& w) {
    ASSERT_TRUE(w.Click("PickABoxMinigame.CoinsReward.OnClick_Watch"));
    for (int i = 0; i < 40 * 60 && !Reward(w).Tripled(); ++i) w.Frames(1);
    w.Seconds(1);
}

// Two worlds built with the same seed must show the same order of boxes. The amounts are compared
// on a sorted copy, which leaves the original order for the comparison between runs. At 10 coins a
// second the boxes would hold 400, 500 and 600.
TEST(PickABox, TheThreeBoxesHideFortyFiftyAndSixtySecondsOfIncomeInASeededOrder) {
    std::vector<double> firstOrder;
    for (int run = 0; run < 2; ++run) {
        AppOptions options = FinishedGame();
        options.seed = 11;
        GameAppWorld w(options);
        const double perSecond = OpenRound(w);
        nlohmann::json state = w.State()["pickABox"];
        EXPECT_TRUE(state["panelOpen"].get<bool>());
        EXPECT_EQ(state["picked"], -1);
        EXPECT_FALSE(state["watchShown"].get<bool>());
        std::vector<double> boxes = state["boxes"].get<std::vector<double>>();
        ASSERT_EQ(boxes.size(), 3u);
        std::vector<double> sorted = boxes;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_DOUBLE_EQ(sorted[0], 40 * perSecond);
        EXPECT_DOUBLE_EQ(sorted[1], 50 * perSecond);
        EXPECT_DOUBLE_EQ(sorted[2], 60 * perSecond);
        if (run == 0)
            firstOrder = boxes;
        else
            EXPECT_EQ(boxes, firstOrder);
    }
}

TEST(PickABox, OnePickIsOwedAtOnceTheVideoTriplesItAndOneClosePaysItOnce) {
    GameAppWorld w;
    OpenRound(w);
    // The first clickable box is box 0.
    ASSERT_TRUE(w.Click("PickABoxMinigame.Box.OnPick"));
    // Kept before the video, because currReward itself is raised: 400 here would read 1200 after
    // the tripling.
    const double amount = Reward(w).currReward;
    EXPECT_DOUBLE_EQ(amount, w.State()["pickABox"]["boxes"][0].get<double>());
    // A second pick in the same round changes nothing.
    Reward(w).GiveRewardToUser(*Reward(w).boxesLst[2]);
    EXPECT_EQ(Reward(w).PickedIndex(), 0);
    // The reward is recorded as owed at the pick, before any close, and the refused second pick
    // must not have added another entry.
    nlohmann::json owed = w.State()["rewardsOwed"]["owed"];
    ASSERT_EQ(owed.size(), 1u);
    EXPECT_EQ(owed[0]["source"], "PickABox");
    EXPECT_DOUBLE_EQ(owed[0]["amount"].get<double>(), amount);

    w.Seconds(0.6);
    nlohmann::json state = w.State()["pickABox"];
    EXPECT_TRUE(state["watchShown"].get<bool>());
    EXPECT_TRUE(state["closeShown"].get<bool>());
    EXPECT_EQ(state["text"], "WOULD YOU LIKE TO TRIPLE?");

    WatchToTheEnd(w);
    state = w.State()["pickABox"];
    EXPECT_TRUE(state["tripled"].get<bool>());
    EXPECT_FALSE(state["watchShown"].get<bool>());
    EXPECT_EQ(state["text"], "HERE ARE YOUR COINS!");
    EXPECT_DOUBLE_EQ(state["currReward"].get<double>(), 3 * amount);
    // A second video's reward triples nothing more.
    Reward(w).OnVideoWatched();
    EXPECT_DOUBLE_EQ(Reward(w).currReward, 3 * amount);

    // No frame runs between this reading and the click, so the board's income cannot blur the
    // difference and the payment can be compared exactly.
    const double before = w.coins();
    ASSERT_TRUE(w.Click("PickABoxMinigame.CoinsReward.OnClick_Close"));
    EXPECT_DOUBLE_EQ(w.coins() - before, 3 * amount);
    // The close button has gone; a close called again (the back key) pays nothing.
    EXPECT_FALSE(w.Click("PickABoxMinigame.CoinsReward.OnClick_Close"));
    Reward(w).OnClick_Close();
    EXPECT_DOUBLE_EQ(w.coins() - before, 3 * amount);
    EXPECT_TRUE(w.State()["rewardsOwed"]["owed"].empty());
    EXPECT_FALSE(w.State()["pickABox"]["panelOpen"].get<bool>());
    // The achievement counts the finished round once, although the close ran twice.
    EXPECT_EQ(w.State()["achievements"]["list"][static_cast<int>(AchievementsEnum::MysteryHero)]["points"],
              1);
}

TEST(PickABox, ACancelledVideoLeavesTheSingleRewardAndClosingBeforeAPickPaysNothing) {
    GameAppWorld w;
    OpenRound(w);
    ASSERT_TRUE(w.Click("PickABoxMinigame.Box.OnPick"));
    const double amount = Reward(w).currReward;
    w.Seconds(0.6);
    // The outcome applies to the next show, so it is set before the click that starts the video.
    w.ads().SetNextShowOutcome(ShowOutcome::Cancel);
    ASSERT_TRUE(w.Click("PickABoxMinigame.CoinsReward.OnClick_Watch"));
    w.Seconds(5);
    EXPECT_FALSE(Reward(w).Tripled());
    double before = w.coins();
    ASSERT_TRUE(w.Click("PickABoxMinigame.CoinsReward.OnClick_Close"));
    EXPECT_DOUBLE_EQ(w.coins() - before, amount);

    // A round closed with the back key before any pick pays nothing and owes nothing.
    ASSERT_TRUE(w.Cheat({{"pickABox", true}})["ok"].get<bool>());
    w.Seconds(1);
    before = w.coins();
    EXPECT_TRUE(w.app().Back());
    w.Frames(1);
    EXPECT_FALSE(w.State()["pickABox"]["panelOpen"].get<bool>());
    // The board goes on earning while the frame runs, hence the margin of 2.1 seconds of income. A
    // box paid by mistake would still show, as the smallest holds 40 seconds' worth.
    EXPECT_NEAR(w.coins(), before, GameManager::Instance->CoinsSec * 2.1);
    EXPECT_TRUE(w.State()["rewardsOwed"]["owed"].empty());
}

// The pick comes two frames after the round opens, while the boxes are still animating in. Their
// opening must win over that bounce: the boxes end at scale 0 and the rewards under them are
// visible, for the unpicked boxes too.
TEST(PickABox, APickBeforeTheBoxesBounceStillOpensThemAll) {
    GameAppWorld w;
    ASSERT_TRUE(w.Cheat({{"spawn", {{{"tier", 5}, {"cell", 0}}}}})["ok"].get<bool>());
    w.Frames(2);
    ASSERT_TRUE(w.Cheat({{"pickABox", true}})["ok"].get<bool>());
    w.Frames(2);
    ASSERT_TRUE(w.Click("PickABoxMinigame.Box.OnPick"));
    w.Seconds(1.5);
    for (pab::IBox* box : Reward(w).boxesLst) {
        EXPECT_FLOAT_EQ(box->GetBoxGO()->rect.scale.x, 0);
        EXPECT_GT(box->GetRewardGO()->rect.scale.x, 0.4f);
    }
}

// The round is left unclosed, so the payment can come only from the owed entry that outlives the
// restart.
TEST(PickABox, APickMadeBeforeAKillIsPaidAtTheNextStart) {
    GameAppWorld w;
    OpenRound(w);
    ASSERT_TRUE(w.Click("PickABoxMinigame.Box.OnPick"));
    const double amount = Reward(w).currReward;
    ASSERT_GT(amount, 0);
    w.app().Restart();
    w.Frames(1);
    const double start = w.coins();
    ASSERT_EQ(w.State()["rewardsOwed"]["owed"].size(), 1u);
    w.Seconds(RewardsOwed::kLeftoverDelaySeconds + 0.5);
    EXPECT_TRUE(w.State()["rewardsOwed"]["owed"].empty());
    // The upper bound leaves room for six seconds of income during the wait. A second payment
    // would add at least 40 seconds' worth and break it.
    EXPECT_GE(w.coins() - start, amount);
    EXPECT_LE(w.coins() - start, amount + GameManager::Instance->CoinsSec * 6);
}

TEST(PickABox, TheEventsBarIconOpensARoundAfterItsCooldownAndGoesUntilTheNext) {
    GameAppWorld w;
    EXPECT_FALSE(w.State()["pickABox"]["iconShown"].get<bool>());
    w.Seconds(121);
    EXPECT_TRUE(w.State()["pickABox"]["iconShown"].get<bool>());
    ASSERT_TRUE(w.Click("PickABoxMinigame.Opener.OnClick_Open"));
    w.Frames(1);
    nlohmann::json state = w.State()["pickABox"];
    EXPECT_TRUE(state["panelOpen"].get<bool>());
    EXPECT_FALSE(state["iconShown"].get<bool>());
    // Before a pick the close button may not be clickable; the back key is tried only when the
    // click fails.
    EXPECT_TRUE(w.Click("PickABoxMinigame.CoinsReward.OnClick_Close") || w.app().Back());
    // The next cooldown is bracketed: still hidden after 599 s, shown again by 601 s.
    w.Seconds(599);
    EXPECT_FALSE(w.State()["pickABox"]["iconShown"].get<bool>());
    w.Seconds(2);
    EXPECT_TRUE(w.State()["pickABox"]["iconShown"].get<bool>());
}

}  // namespace
}  // namespace mf
