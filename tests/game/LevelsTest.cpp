/*
 * Drives the level system through a small simulated scene: coins go in as points, a waiting
 * level-up appears at the threshold, and a tap opens a panel whose reward is collected or tripled
 * by a video. LevelsWorld supplies the scene and an upgrade row whose price sets that reward. The
 * tests move time forward by hand, because the bar, the panel's number and the coin payment change
 * over time rather than at the call. Levels are stored from zero and shown one higher, so expected
 * numbers differ by one between fields and labels.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/ads/AdsManager.h"
#include "game/progression/BetterBoxes.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/scene/LevelsScene.h"
#include "game/shell/RewardEffect.h"
#include "tests/game/ShopLevelsWorld.h"

namespace mf {
namespace {

using Levels::LevelsManager;
using testing::ShopLevelsWorld;

struct LevelsWorld : ShopLevelsWorld {
    LevelsObjects levels;
    LevelsManager* lm = nullptr;
    // The weapon-tier upgrade and its row, whose price sets the reward.
    UpgradeUIItem* weaponTierRow = nullptr;
    explicit LevelsWorld(int weaponTierLevel = 0) {
        // Stored before the scene and the upgrade exist, so whatever reads the level while they
        // are set up finds this value.
        store.SetInt("UpgradeBetterBoxesLevel", weaponTierLevel);
        levels = BuildLevelsScene(*scene, canvas);
        lm = levels.levelsManager;
        GameObject* holder = scene->CreateObject("Upgrades");
        // The parent stays inactive while the price fields are filled in and the row is bound, and
        // is switched on only when the upgrade is complete.
        holder->SetActive(false);
        auto* weaponTier = scene->CreateObject("BetterBoxes", holder)->AddComponent<BetterBoxes>();
        weaponTier->BasePrice = 1000;
        weaponTier->PriceMultiplier = 5;
        weaponTier->MaxLevel = 25;
        weaponTierRow = scene->CreateObject("UpgradeUIItem_1")->AddComponent<UpgradeUIItem>();
        weaponTierRow->UpdateUI(weaponTier);
        holder->SetActive(true);
        lm->betterBoxesUpgrade = weaponTierRow;
        // Lets the start-up work finish. The results of the next two calls are dropped on purpose:
        // they clear what start-up recorded, so a test counts only the events it caused.
        Run(0.2f);
        TakeSounds();
        Events("app");
    }
    // Produces up to the threshold and opens the panel.
    void OpenLevelUpPanel() {
        // The table is indexed by the level being completed, so a fresh world adds exactly
        // points[0], which is 5000.
        lm->AddPoints(lm->points[static_cast<std::size_t>(lm->currentLevel)]);
        lm->OnClick_TapToLevelUp();
    }
};

TEST(LevelThresholds, GrowGeometricallyByTheFactorInForce) {
    struct Case {
        double factor;
        std::vector<double> first;
    } cases[] = {
        {4.5, {5000, 22500, 101250, 455625, 2050312.5, 9226406.25}},
        {2, {5000, 10000, 20000, 40000}},
    };
    // The plain shop world is enough here, as the thresholds need nothing but the component.
    ShopLevelsWorld world;
    auto* lm = world.scene->CreateObject("levels")->AddComponent<LevelsManager>();
    for (const Case& c : cases) {
        // Called repeatedly on one object: the size must stay 551, so a new factor has to replace
        // the table and not append to it.
        lm->InitExpPoints(c.factor);
        ASSERT_EQ(lm->points.size(), 551u);
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(lm->points[i], c.first[i]) << c.factor;
    }
    // The loop ended with factor 2, under which no entry overflows, so the table is rebuilt before
    // its far end is checked.
    lm->InitExpPoints(4.5);
    // 5000 * 4.5^466 is about 1.25e308, just under the largest double of about 1.8e308. One more
    // factor of 4.5 gives 5.6e308, which becomes infinity.
    EXPECT_TRUE(std::isfinite(lm->points[466]));
    EXPECT_TRUE(std::isinf(lm->points[467])) << "levels from 467 on cannot be completed";
}

TEST(LevelPoints, ANewPlayerLevelsUpAfter5000CoinsThenAfter22500More) {
    LevelsWorld world;
    LevelsManager* lm = world.lm;
    EXPECT_EQ(lm->levelText->text, "level 1");
    // One coin short of the threshold, then the coin that reaches it: equality is already enough
    // for a level-up.
    lm->AddPoints(4999);
    EXPECT_FALSE(lm->allowLevelUp);
    lm->AddPoints(1);
    EXPECT_TRUE(lm->allowLevelUp);
    EXPECT_TRUE(lm->IsLevelUpAvailable());
    EXPECT_FALSE(lm->badge->activeSelf());
    EXPECT_EQ(lm->levelText->text, "LEVEL UP!");
    // The bar moves over time, so its fill is read only after a short run.
    world.Run(0.3f);
    EXPECT_EQ(lm->progressbar->fillAmount, 1.0f);

    lm->OnClick_TapToLevelUp();
    lm->OnClick_Collect();
    EXPECT_EQ(lm->currentLevel, 1);
    EXPECT_EQ(lm->levelText->text, "level 2");
    EXPECT_FALSE(lm->levelUpPanel->activeSelf());
    // A long wait on purpose: an animation still under way from the full bar would show up here.
    world.Run(2.0f);
    EXPECT_EQ(lm->progressbar->fillAmount, 0.0f) << "the bar stays empty after the level-up";
    // Counting restarts from zero after the level-up, so 22500 is needed on top of the first 5000,
    // not 17500.
    lm->AddPoints(22499);
    EXPECT_FALSE(lm->allowLevelUp);
    lm->AddPoints(1);
    EXPECT_TRUE(lm->allowLevelUp);
}

TEST(LevelPoints, TheSurplusOfTheLastProductionIsLostAtTheLevelUp) {
    LevelsWorld world;
    LevelsManager* lm = world.lm;
    lm->AddPoints(6000);
    EXPECT_TRUE(lm->allowLevelUp);
    // The overshoot of a single call is kept until the level-up (6000 of 5000), but a further call
    // is ignored. Collecting then sets the points to zero and does not carry the extra 1000 over.
    lm->AddPoints(500);
    EXPECT_EQ(lm->currentPoints, 6000) << "production adds nothing while a level-up waits";
    lm->OnClick_TapToLevelUp();
    lm->OnClick_Collect();
    EXPECT_EQ(lm->currentPoints, 0);
}

// NaN is the subtle case: comparisons such as value <= 0 are false for it, and once added it would
// make every later sum NaN, so no threshold could be reached again.
TEST(LevelPoints, PointsThatCannotCountAreDropped) {
    struct Case {
        const char* what;
        double value;
        bool disabled;
    } cases[] = {
        {"zero", 0, false},
        {"negative", -10, false},
        {"not a number", std::nan(""), false},
        {"levels disabled", 100, true},
    };
    for (const Case& c : cases) {
        LevelsWorld world;
        if (c.disabled) world.lm->DisableLevels();
        world.lm->AddPoints(c.value);
        EXPECT_EQ(world.lm->currentPoints, 0) << c.what;
    }
    LevelsWorld world;
    world.lm->DisableLevels();
    EXPECT_FALSE(world.lm->levelsOnMainScreen->activeSelf());
    // Written straight into the field, so the 0 read below has to come from the disabled state and
    // not from the stored level.
    world.lm->currentLevel = 4;
    EXPECT_EQ(world.lm->GetCurrentLevel(), 0) << "a disabled level system reads 0";
}

TEST(LevelPoints, ProgressMovesTheBarToTheShareOfTheThreshold) {
    LevelsWorld world;
    world.lm->AddPoints(1250);
    world.Run(0.3f);
    EXPECT_FLOAT_EQ(world.lm->progressbar->fillAmount, 0.25f);
}

// A level is granted only when none is stored: best tier 13 gives level 10, but a stored level 2
// stays 2. Tiers 3 and 4 mark the boundary, giving 0 and 3.
TEST(OldUsers, AReturningPlayerGetsALevelFromTheBestTier) {
    struct Case {
        int best;
        int storedLevel;
        bool disabled;
        int expected;
    } cases[] = {
        {13, 0, false, 10}, {3, 0, false, 0}, {4, 0, false, 3}, {13, 2, false, 2}, {13, 0, true, 0},
    };
    for (const Case& c : cases) {
        ShopLevelsWorld world;
        world.mm->LastUnlockedMinion = c.best;
        LevelsObjects objects = BuildLevelsScene(*world.scene, world.canvas);
        LevelsManager* lm = objects.levelsManager;
        // Set after the scene is built but before its first frame, the way a loaded save would be
        // in place when the old-user level is decided.
        lm->currentLevel = c.storedLevel;
        lm->currentPoints = 7;
        world.Frames(1);
        if (c.disabled) lm->DisableLevels();
        world.Run(0.2f);
        EXPECT_EQ(lm->currentLevel, c.expected) << "best " << c.best << " level " << c.storedLevel;
        // A granted level also clears the 7 leftover points. Where the level is unchanged, the
        // points are not checked.
        if (c.expected != c.storedLevel) {
            EXPECT_EQ(lm->currentPoints, 0);
            EXPECT_EQ(lm->levelText->text, "level " + std::to_string(c.expected + 1));
        }
    }
}

// The reward is 0.3 * 1000 = 300, and the wallet goes from 50 to 350. The two events number the
// same level-up differently: the ad event carries the shown level 2, the app event the stored
// level 1.
TEST(LevelUpReward, ThePanelOffersThirtyPercentOfTheWeaponTierPriceAndCollectPaysIt) {
    LevelsWorld world;
    ASSERT_EQ(world.weaponTierRow->GetCurrentUpgradeCost(), 1000);
    world.SetCoins(50);
    world.OpenLevelUpPanel();
    LevelsManager* lm = world.lm;
    EXPECT_TRUE(lm->levelUpPanel->activeSelf());
    EXPECT_EQ(lm->rewardCoins, 300);
    EXPECT_EQ(lm->coinsRewardText->text, "+300");
    // The panel opens on the level being left and changes to the new one during the run below.
    EXPECT_EQ(lm->levelText2->text, "1");
    std::vector<AnalyticsEvent> adEvents = world.Events("ads");
    ASSERT_EQ(adEvents.size(), 1u);
    EXPECT_EQ(adEvents[0].name, "level_up");
    EXPECT_EQ(std::get<std::int64_t>(adEvents[0].parameters.at(0).second), 2);
    world.Run(0.8f);
    EXPECT_EQ(lm->levelText2->text, "2");

    lm->OnClick_Collect();
    EXPECT_EQ(world.gm->TotalCoins, 50) << "paid when the count ends, not at the tap";
    world.Run(3.0f);
    EXPECT_EQ(world.gm->TotalCoins, 350);
    std::vector<AnalyticsEvent> appEvents = world.Events("app");
    ASSERT_EQ(appEvents.size(), 1u);
    EXPECT_EQ(appEvents[0].name, "player_level_up");
    EXPECT_EQ(appEvents[0].value, 1);
}

// Two stored levels raise the price to 1000 * 5 * 5 = 25000, and 30 percent of that is 7500.
TEST(LevelUpReward, TheRewardFollowsTheStoredWeaponTierLevel) {
    LevelsWorld world(2);
    world.OpenLevelUpPanel();
    EXPECT_DOUBLE_EQ(world.lm->rewardCoins, 7500);
}

TEST(LevelUpVideo, AWatchedVideoPaysThreeTimesTheRewardThroughTheAdService) {
    LevelsWorld world;
    // The ad service pays through a handler registered per video type. Without one for this type,
    // GiveReward would have nobody to pay.
    ASSERT_TRUE(world.ads->HasPayer(VideoType::LevelUp));
    world.OpenLevelUpPanel();
    world.Events("ads");
    // Set by hand in place of showing a video: it tells the service which kind of reward is due.
    world.ads->currVideoType = VideoType::LevelUp;
    world.ads->GiveReward();
    LevelsManager* lm = world.lm;
    // 3 * 300. Collect is never tapped, so the reward itself must raise the level and close the
    // panel.
    EXPECT_EQ(lm->rewardCoins, 900);
    EXPECT_EQ(lm->currentLevel, 1);
    EXPECT_FALSE(lm->levelUpPanel->activeSelf());
    world.Run(3.0f);
    EXPECT_EQ(world.gm->TotalCoins, 900);
    bool sent = false;
    for (const AnalyticsEvent& e : world.Events("app"))
        if (e.name == "rewardedVideo_shown_player_level_up") {
            sent = true;
            EXPECT_EQ(e.value, 1);
        }
    EXPECT_TRUE(sent);
}

TEST(LevelUpVideo, ARewardWithNoLevelUpWaitingRaisesNothing) {
    LevelsWorld world;
    world.OpenLevelUpPanel();
    world.lm->OnClick_Collect();
    // The level-up is already used up by Collect, so this late call must add neither a second
    // level nor tripled coins.
    world.lm->OnVideoWatched();
    EXPECT_EQ(world.lm->currentLevel, 1);
    // Twice the wait used for one payment, so a second payout would have time to arrive.
    world.Run(6.0f);
    EXPECT_EQ(world.gm->TotalCoins, 300);
}

TEST(LevelUpVideo, AVideoClosedEarlyGivesThePanelItsButtonsBack) {
    LevelsWorld world;
    world.OpenLevelUpPanel();
    // Puts the panel by hand into the state it has while a video is on: no collect button and a
    // dead video button.
    world.lm->collectBtnGO->SetActive(false);
    world.lm->videoBtn->interactable = false;
    world.ads->currVideoType = VideoType::LevelUp;
    ASSERT_TRUE(world.ads->onLevelUpVideoCanceled);
    world.ads->onLevelUpVideoCanceled();
    EXPECT_TRUE(world.lm->collectBtnGO->activeSelf());
    EXPECT_TRUE(world.lm->videoBtn->interactable);
}

// The waiting level-up is dropped, not added on top: 0 + 5 gives 5, not 6.
TEST(LevelUpVideo, LevelsGrantedByCountSendNoEventAndCloseAWaitingLevelUp) {
    LevelsWorld world;
    world.lm->AddPoints(6000);
    world.lm->IncreaseCurrentLevelBy(5);
    EXPECT_EQ(world.lm->currentLevel, 5);
    EXPECT_FALSE(world.lm->allowLevelUp);
    EXPECT_FALSE(world.lm->IsLevelUpAvailable());
    EXPECT_TRUE(world.Events("app").empty());
}

// The label and the badge tell one story: whatever refreshes the label while a level-up waits (a
// level loaded from the save, the old-user level, more points), it reads "LEVEL UP!".
TEST(LevelLabel, ReadsLevelUpWheneverALevelUpWaits) {
    struct Case {
        const char* what;
        void (*refresh)(LevelsManager&);
    } cases[] = {
        {"more points", [](LevelsManager& lm) { lm.AddPoints(10); }},
        {"a loaded level", [](LevelsManager& lm) { lm.SetCurrentLevel(0); }},
        {"the old-user level", [](LevelsManager& lm) { lm.SetLevelForOldUser(); }},
    };
    for (const Case& c : cases) {
        LevelsWorld world;
        world.lm->AddPoints(6000);
        ASSERT_TRUE(world.lm->allowLevelUp);
        ASSERT_EQ(world.lm->levelText->text, "LEVEL UP!");
        c.refresh(*world.lm);
        EXPECT_EQ(world.lm->levelText->text, "LEVEL UP!") << c.what;
        EXPECT_TRUE(world.lm->IsLevelUpAvailable()) << c.what;
    }
    LevelsWorld world;
    world.lm->SetCurrentLevel(4);
    EXPECT_EQ(world.lm->levelText->text, "level 5") << "no level-up waiting: the level";
}

TEST(LevelLabel, TheTapBoxUnderTheBarOpensTheLevelUpPanel) {
    LevelsWorld world;
    world.lm->AddPoints(6000);
    world.lm->fingerHelper->SetActive(true);
    // The tap goes through the real event system at the centre of the box. If another object lay
    // over it, the raycast would return that one and the tap would miss.
    Vec2 at = world.lm->fingerHelper->WorldRect().Center();
    ASSERT_EQ(world.scene->events().Raycast(at), world.lm->fingerHelper) << "the box takes the tap itself";
    world.scene->events().PointerDown(0, at);
    world.scene->events().PointerUp(0, at);
    EXPECT_TRUE(world.lm->levelUpPanel->activeSelf());
    EXPECT_FALSE(world.lm->fingerHelper->activeSelf());
}

TEST(LevelLabel, ClosingThePanelWithoutCollectingKeepsTheLevelUpWaiting) {
    LevelsWorld world;
    world.OpenLevelUpPanel();
    // Two states differ here: allowLevelUp stays true until the level is taken, while
    // IsLevelUpAvailable is false as long as the panel is open.
    ASSERT_FALSE(world.lm->IsLevelUpAvailable()) << "the open panel takes the animated badge";
    world.lm->CloseLevelUpPanel();
    EXPECT_FALSE(world.lm->levelUpPanel->activeSelf());
    EXPECT_TRUE(world.lm->allowLevelUp);
    EXPECT_TRUE(world.lm->IsLevelUpAvailable());
    EXPECT_EQ(world.lm->levelText->text, "LEVEL UP!");
    EXPECT_EQ(world.lm->currentLevel, 0);
    world.lm->OnClick_TapToLevelUp();
    EXPECT_TRUE(world.lm->levelUpPanel->activeSelf()) << "a tap opens it again";
}

// Uncapped, a price growing fivefold per level would overflow to infinity. At the maximum level 25
// it is about 3e20, well within a double.
TEST(WeaponTierRow, ADamagedHugeStoredLevelIsCappedAndPricedWithoutHanging) {
    LevelsWorld world(2000000000);
    EXPECT_TRUE(std::isfinite(world.weaponTierRow->GetCurrentUpgradeCost()));
}

}  // namespace
}  // namespace mf
