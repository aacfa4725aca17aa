/*
 * Plays reward pay-outs and counting labels on simulated time and checks when the wallet, the
 * counter texts and the sound cue change. The pay-out tests build an EffectWorld, ask its effect
 * for coins or gems, step the clock with Run or Frames, then read gm, ui and the recorded sounds.
 * The label tests call GameAnims::lerpTextLabel directly. Steps add up within a test, so changing
 * one duration moves the checks after it.
 */
#include <gtest/gtest.h>

#include "game/scene/ShopWidgets.h"
#include "game/shell/GameAnims.h"
#include "game/shell/RewardEffect.h"
#include "tests/game/ShopLevelsWorld.h"

namespace mf {
namespace {

using testing::ShopLevelsWorld;

struct EffectWorld : ShopLevelsWorld {
    RewardEffect* effect = nullptr;
    EffectWorld() { effect = BuildRewardEffect(*scene, canvas, "effect", {0, 0}, {0, 500}); }
};

TEST(RewardPayOut, CoinsReachTheWalletOnlyWhenTheCountEnds) {
    EffectWorld world;
    world.SetCoins(100);
    world.effect->PlayRewardEffect(500);
    world.Run(1.4f);
    EXPECT_EQ(world.gm->TotalCoins, 100) << "the coin is still in the air";
    world.Run(0.2f);
    std::vector<std::string> sounds = world.TakeSounds();
    EXPECT_EQ(sounds, std::vector<std::string>{"AchievementGetReward"})
        << "the cue plays when the coin lands";
    // At 1.4 + 0.2 + 0.7 = 2.3 s the wallet is untouched and at 2.7 s it holds 100 + 500, so the
    // credit must fall between these two checks.
    world.Run(0.7f);
    EXPECT_EQ(world.gm->TotalCoins, 100) << "still counting";
    world.Run(0.4f);
    EXPECT_EQ(world.gm->TotalCoins, 600);
    EXPECT_EQ(world.ui->TotalCoinsText->text, "600");
}

// A second pay-out while the first is on its way (a level-up collected quickly after another)
// waits for the effect's rest and then flies and pays in full, coins and gems alike.
TEST(RewardPayOut, APayOutAskedWhileAnotherIsOnItsWayFollowsItAndPaysInFull) {
    EffectWorld world;
    world.effect->PlayRewardEffect(100);
    world.Run(1.0f);
    world.effect->PlayRewardEffect(250);
    world.effect->PlayRewardEffectXCoins(7);
    // One second in, the first 100 is not credited yet, so both coin requests count as owed: 100 +
    // 250.
    EXPECT_EQ(world.effect->CoinsOwed(), 350);
    world.Run(2.1f);
    EXPECT_EQ(world.gm->TotalCoins, 100) << "the first has landed, the second is in the air";
    world.Run(3.0f);
    EXPECT_EQ(world.gm->TotalCoins, 350);
    EXPECT_EQ(world.gm->TotalGems, 0) << "the gems wait for the second rest";
    world.Run(3.0f);
    EXPECT_EQ(world.gm->TotalGems, 7);
    EXPECT_EQ(world.effect->CoinsOwed(), 0);
    EXPECT_EQ(world.effect->GemsOwed(), 0);
}

TEST(RewardPayOut, TheRewardCoinIsHiddenFiveSecondsAfterAnyRequest) {
    EffectWorld world;
    world.effect->PlayRewardEffect(10);
    world.effect->SetStartPositionAndDisplayCoin();
    world.Run(4.9f);
    EXPECT_TRUE(world.effect->rewardCoinGO->activeSelf());
    world.Run(0.2f);
    EXPECT_FALSE(world.effect->rewardCoinGO->activeSelf());
}

TEST(RewardPayOut, GemsCountHalfTheWayThenJumpToTheNewAmount) {
    EffectWorld world;
    world.gm->AddGems(100);
    world.effect->PlayRewardEffectXCoins(20);
    std::vector<std::string> shown;
    double gemsWhileCounting = 0;
    // The text is recorded after the frame and before the wallet is tested again, so the frame
    // that credits the gems still adds its own text, 120. The cap of 120 frames ends the loop if
    // no credit comes.
    for (int frame = 0; frame < 120 && world.gm->TotalGems == 100; ++frame) {
        world.Frames(1);
        const std::string& text = world.ui->TotalGemsText->text;
        if (!text.empty() && (shown.empty() || shown.back() != text)) shown.push_back(text);
        if (text == "110") gemsWhileCounting = world.gm->TotalGems;
    }
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.front(), "100");
    EXPECT_EQ(shown[shown.size() - 2], "110") << "the count stops half way";
    EXPECT_EQ(shown.back(), "120");
    // The variable starts at 0, so reading 100 also proves that the text 110, which is 100 + 20 /
    // 2, was seen before the credit.
    EXPECT_EQ(gemsWhileCounting, 100);
    EXPECT_EQ(world.gm->TotalGems, 120);
    EXPECT_TRUE(world.TakeSounds().empty()) << "gems land without a cue";
}

TEST(CountingLabel, EndsOnTheExactNewValueWhateverTheFrameTimes) {
    for (float frame : {1.0f / 40, 1.0f / 60, 1.0f / 7, 0.3f}) {
        ShopLevelsWorld world;
        Label* label = world.scene->CreateObject("label")->AddComponent<Label>();
        world.scene->Frame(frame);
        int calls = 0;
        GameAnims::lerpTextLabel(
            label, 0, 123456.78, 2, [&calls] { ++calls; }, 1);
        for (int i = 0; i < 400 && calls == 0; ++i) world.scene->Frame(frame);
        EXPECT_EQ(calls, 1) << frame;
        EXPECT_EQ(label->text, "123.46 K") << frame;
    }
}

TEST(CountingLabel, APausedGameStillPlansAFiniteCount) {
    ShopLevelsWorld world;
    Label* label = world.scene->CreateObject("label")->AddComponent<Label>();
    world.scene->time().timeScale = 0;
    // This frame runs at time scale 0, so the count below is planned while scaled time stands
    // still; the scale returns to 1 only afterwards.
    world.scene->Frame(1.0f / 40);
    bool done = false;
    GameAnims::lerpTextLabel(
        label, 10, 20, 2, [&done] { done = true; }, 1);
    world.scene->time().timeScale = 1;
    world.Run(1.2f);
    EXPECT_TRUE(done);
    EXPECT_EQ(label->text, "20");
}

}  // namespace
}  // namespace mf
