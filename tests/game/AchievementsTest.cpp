/*
 * Drives achievement counts in a running game world and checks the tiers they open, the coins they
 * pay and what a restart brings back. Most tests use the achievement cheat to put a record just
 * short of a target, step it with Increase, then read the outcome through Row and the payment
 * through Collect. The enum value doubles as the index into the state's list, so the two orders
 * must agree. The helpers go through singletons, so a GameAppWorld has to exist before one is
 * called.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/KeyValueStore.h"
#include "game/core/RewardsOwed.h"
#include "game/progression/Achievements.h"
#include "game/progression/MinionItem.h"
#include "game/progression/Shop.h"
#include "tests/game/GameAppWorld.h"

namespace mf {
namespace {

using testing::GameAppWorld;
namespace fs = std::filesystem;

// The row is a copy taken at the time of the call, so a test must fetch it again after each step
// it wants to see.
nlohmann::json Row(GameAppWorld& w, AchievementsEnum a) {
    return w.State()["achievements"]["list"][static_cast<std::size_t>(a)];
}

// Gives the live record, so a write to it changes the count without running the level check that
// Increase does. Find's result is dereferenced directly, so the achievement must have a record.
Achievement& Record(AchievementsEnum a) {
    return *Achievements::Instance->Find(a);
}

// Buys the cheapest weapon `n` times through the shop's buy button, with coins to spare.
void BuyWeapons(GameAppWorld& w, int n) {
    for (int i = 0; i < n; ++i) {
        w.Cheat({{"coins", 1e9}});
        // front() needs a list with at least one row. A failed ASSERT returns from this helper
        // alone, and the calling test goes on.
        MinionItem* row = Shop::Instance->MinionItemsLst.front();
        ASSERT_NE(row, nullptr);
        row->OnClick_Buy();
        w.Seconds(1);
        // The crate is opened, so the board keeps a free cell for the next one.
        w.Click("Crate.OnClick_Unbox");
        w.Seconds(1);
    }
}

// Collects the row's reward and answers the coins it paid.
double Collect(GameAppWorld& w, AchievementsEnum a) {
    // No frame runs between the two readings, so income from play cannot slip into the difference.
    // The answer is 0 when no reward is waiting.
    double before = w.coins();
    Achievements::Instance->OnClick_GetReward(static_cast<int>(a));
    return w.coins() - before;
}

TEST(Achievements, FiveShopPurchasesOpenTheBronzeRewardWhichPaysWhatItShowsAndAllOfItSurvivesARestart) {
    GameAppWorld w;
    BuyWeapons(w, 5);
    // Five purchases meet bronze's target of 5, so the level goes from 0 to 1 and the row counts
    // towards silver's 25. The reward shown stays bronze's 500 for as long as it waits.
    nlohmann::json row = Row(w, AchievementsEnum::TinySpender);
    EXPECT_EQ(row["name"], "TinySpender");
    EXPECT_EQ(row["level"], 1);
    EXPECT_EQ(row["points"], 5);
    EXPECT_EQ(row["target"], 25);
    EXPECT_EQ(row["rewardAvailable"], true);
    EXPECT_EQ(row["reward"], 500.0);
    EXPECT_EQ(row["rewardText"], "500");
    EXPECT_EQ(row["progressText"], "5/25");
    EXPECT_TRUE(w.State()["achievements"]["markerShown"].get<bool>());

    w.app().Restart();
    // The button shows with the top groups, two seconds after the start.
    w.Seconds(3);
    EXPECT_TRUE(w.State()["achievements"]["buttonShown"].get<bool>());
    row = Row(w, AchievementsEnum::TinySpender);
    EXPECT_EQ(row["level"], 1);
    EXPECT_EQ(row["points"], 5);
    EXPECT_EQ(row["rewardAvailable"], true);

    // Opening the panel takes the marker down; the row's button pays the bronze reward once.
    ASSERT_TRUE(w.Click("Achievements.OnClick_Open"));
    EXPECT_FALSE(w.State()["achievements"]["markerShown"].get<bool>());
    EXPECT_DOUBLE_EQ(Collect(w, AchievementsEnum::TinySpender), 500);
    // The first click cleared the waiting flag, so a second one finds nothing to pay.
    EXPECT_DOUBLE_EQ(Collect(w, AchievementsEnum::TinySpender), 0);
    row = Row(w, AchievementsEnum::TinySpender);
    EXPECT_EQ(row["rewardAvailable"], false);
    // With bronze collected the row moves on to silver's reward, 50000 written in short form.
    EXPECT_EQ(row["rewardText"], "50.00 K");

    w.app().Restart();
    w.Frames(2);
    // If the cleared flag were not stored, this restart would offer bronze a second time.
    EXPECT_EQ(Row(w, AchievementsEnum::TinySpender)["rewardAvailable"], false);
    EXPECT_EQ(Row(w, AchievementsEnum::TinySpender)["points"], 5);
}

TEST(Achievements, TheCollectedRewardIsOwedInTheSameBatchAsTheClearedFlag) {
    GameAppWorld w;
    // Level 0 with 4 points is one step short of bronze's target of 5, so a single Increase opens
    // the reward.
    ASSERT_TRUE(
        w.Cheat({{"achievement", {{"name", "TinySpender"}, {"level", 0}, {"points", 4}}}})["ok"].get<bool>());
    Achievements::Instance->Increase(AchievementsEnum::TinySpender);
    EXPECT_DOUBLE_EQ(Collect(w, AchievementsEnum::TinySpender), 500);
    // No frame has run since the click, so the store must already hold both the cleared flag and
    // the debt. With the flag alone, a stop before the wallet is saved would lose the 500.
    KeyValueStore& store = w.app().store();
    EXPECT_EQ(store.GetInt(Achievements::StoreKey("TinySpender", "Reward")), 0);
    // Paid to the wallet, kept in the stored record until the next save holds the wallet.
    EXPECT_EQ(RewardsOwed::Instance->UnsavedCount(), 1);
    EXPECT_NE(store.GetString(RewardsOwed::kStoreKey).find("Achievements"), std::string::npos);
}

TEST(Achievements, TheGoldTierPaysTheGoldRewardItShows) {
    GameAppWorld w;
    // 99 points are one short of gold's target of 100. Level 2 is the highest, so reaching gold
    // changes the flag and leaves the level as it is.
    w.Cheat({{"achievement", {{"name", "TinySpender"}, {"level", 2}, {"points", 99}}}});
    EXPECT_EQ(Row(w, AchievementsEnum::TinySpender)["rewardText"], "5.00 M");
    Achievements::Instance->Increase(AchievementsEnum::TinySpender);
    nlohmann::json row = Row(w, AchievementsEnum::TinySpender);
    EXPECT_EQ(row["level"], 2);
    EXPECT_EQ(row["rewardAvailable"], true);
    EXPECT_EQ(row["rewardText"], "5.00 M");
    EXPECT_DOUBLE_EQ(Collect(w, AchievementsEnum::TinySpender), 5000000);
    // Counting on past gold opens nothing more.
    Achievements::Instance->Increase(AchievementsEnum::TinySpender, 50);
    EXPECT_FALSE(Row(w, AchievementsEnum::TinySpender)["rewardAvailable"].get<bool>());
    // 150 points against a target of 100 would fill the bar to 1.5; it has to stop at 1.
    EXPECT_FLOAT_EQ(Row(w, AchievementsEnum::TinySpender)["fill"].get<float>(), 1);
}

TEST(Achievements, ABronzeRewardStillWaitingIsCreditedWhenSilverOpens) {
    GameAppWorld w;
    w.Cheat({{"achievement", {{"name", "TinySpender"}, {"level", 0}, {"points", 4}}}});
    Achievements::Instance->Increase(AchievementsEnum::TinySpender);
    // Writing the count directly leaves bronze's reward waiting. The next step makes 25, which is
    // silver's target.
    Record(AchievementsEnum::TinySpender).currPoints = 24;
    double before = w.coins();
    Achievements::Instance->Increase(AchievementsEnum::TinySpender);
    // A row offers one reward at a time, so bronze's 500 goes to the wallet before silver's 50000
    // takes its place.
    EXPECT_DOUBLE_EQ(w.coins() - before, 500);
    nlohmann::json row = Row(w, AchievementsEnum::TinySpender);
    EXPECT_EQ(row["level"], 2);
    EXPECT_EQ(row["rewardAvailable"], true);
    EXPECT_DOUBLE_EQ(Collect(w, AchievementsEnum::TinySpender), 50000);
}

TEST(Achievements, AStepThatJumpsOverTheTargetLevelsOnceAndTheFirstExplorerStepCountsTwo) {
    GameAppWorld w;
    w.Cheat({{"achievement", {{"name", "TinySpender"}, {"level", 0}, {"points", 4}}}});
    // 4 + 30 = 34 passes bronze's 5 and silver's 25 together, but one call opens at most one tier,
    // so silver has to wait for the next step.
    Achievements::Instance->Increase(AchievementsEnum::TinySpender, 30);
    nlohmann::json row = Row(w, AchievementsEnum::TinySpender);
    EXPECT_EQ(row["level"], 1);
    EXPECT_EQ(row["points"], 34);
    EXPECT_DOUBLE_EQ(row["reward"].get<double>(), 500);
    // The new tier's title shows for two seconds.
    EXPECT_EQ(w.State()["achievements"]["popUp"], "Big Spender");
    w.Seconds(2.1);
    EXPECT_EQ(w.State()["achievements"]["popUp"], nullptr);
    // The next step finds silver's target passed and opens it, crediting bronze first.
    double before = w.coins();
    Achievements::Instance->Increase(AchievementsEnum::TinySpender);
    EXPECT_DOUBLE_EQ(w.coins() - before, 500);
    EXPECT_EQ(Row(w, AchievementsEnum::TinySpender)["level"], 2);

    w.Cheat({{"achievement", {{"name", "MergeExplorer"}, {"level", 0}, {"points", 0}}}});
    Achievements::Instance->Increase(AchievementsEnum::MergeExplorer);
    EXPECT_EQ(Row(w, AchievementsEnum::MergeExplorer)["points"], 2);
}

TEST(Achievements, PlayerActionsCountTheirAchievements) {
    GameAppWorld w;
    w.Cheat({{"spawn", {{{"tier", 0}, {"cell", 0}}, {{"tier", 0}, {"cell", 1}}}}});
    w.Frames(2);
    // The count is read after the spawn and compared later, so points that the spawned pair may
    // have brought do not matter to the check.
    const int explorer = Row(w, AchievementsEnum::MergeExplorer)["points"];
    ASSERT_TRUE(DragOp(w.app(), {{"from", 0}, {"to", 1}})["ok"].get<bool>());
    w.Seconds(1);
    EXPECT_EQ(Row(w, AchievementsEnum::NoviceMerger)["points"], 1);
    EXPECT_GT(Row(w, AchievementsEnum::MergeExplorer)["points"].get<int>(), explorer);
    ASSERT_TRUE(w.Click("Clicker.OnClick_Tap"));
    EXPECT_EQ(Row(w, AchievementsEnum::GottaTapFast)["points"], 1);
}

TEST(Achievements, OutOfRangeStoredValuesAreClampedAndLogged) {
    GameAppWorld w;
    KeyValueStore& store = w.app().store();
    // Levels run from 0 to 2 and counts start at 0, so 7 must come back as 2 and -3 as 0. The
    // restart below makes the game read these values.
    store.SetInt(Achievements::StoreKey("TinySpender", "Level"), 7);
    store.SetInt(Achievements::StoreKey("TinySpender", "Points"), -3);
    store.SetInt(Achievements::StoreKey("Unpacker", "Reward"), 1);
    w.app().Restart();
    w.Frames(2);
    nlohmann::json row = Row(w, AchievementsEnum::TinySpender);
    EXPECT_EQ(row["level"], 2);
    EXPECT_EQ(row["points"], 0);
    EXPECT_TRUE(w.Logged("Achievements: stored level 7 of TinySpender is outside 0..2; clamped"));
    EXPECT_TRUE(w.Logged("Achievements: stored count -3 of TinySpender is negative; read as 0"));
    // A reward waiting at level 0 is the bronze one.
    EXPECT_EQ(Row(w, AchievementsEnum::Unpacker)["level"], 1);
    EXPECT_DOUBLE_EQ(Row(w, AchievementsEnum::Unpacker)["reward"].get<double>(), 2000);
}

TEST(Achievements, BadContentRecordsAreRefusedAndTheBuiltInOnesUsed) {
    const fs::path dir = fs::temp_directory_path() / "mf_achievements_content";
    // The cases are a first target that is not above 0, a second equal to the first, an unknown
    // name, and JSON that breaks off.
    struct Case {
        const char* file;
        const char* logged;
    } cases[] = {
        {R"({"achievements":[{"name":"TinySpender","levelNames":["a","b","c"],"points":[0,25,100],"rewards":[1,2,3]}]})",
         "achievements content: tier 0 of TinySpender has a target that is not above the one before"},
        {R"({"achievements":[{"name":"TinySpender","levelNames":["a","b","c"],"points":[5,5,100],"rewards":[1,2,3]}]})",
         "achievements content: tier 1 of TinySpender has a target that is not above the one before"},
        {R"({"achievements":[{"name":"BigSpender","levelNames":["a","b","c"],"points":[5,25,100],"rewards":[1,2,3]}]})",
         "achievements content: a record has no known \"name\""},
        {R"({"achievements":)", "achievements content: achievements.json cannot be read"},
    };
    for (const Case& c : cases) {
        // Clears what the previous case or an aborted run left behind; fs::copy without an
        // overwrite option reports an error for files that already exist.
        fs::remove_all(dir);
        fs::copy(fs::path(MF_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
        // The temporary stream is destroyed at the end of this statement, so the file is written
        // and closed before the world reads it.
        std::ofstream(dir / "achievements.json") << c.file;
        AppOptions options = FinishedGame();
        options.contentDir = dir.string();
        GameAppWorld w(options);
        EXPECT_TRUE(w.Logged(c.logged)) << c.file;
        // Checked with ASSERT because the lines below dereference a record.
        ASSERT_EQ(Achievements::Instance->AchievementsLst.size(), 7u);
        const Achievement& a = Record(AchievementsEnum::TinySpender);
        EXPECT_EQ(a.Points[0], 5) << c.file;
        // The second case also has 5 as its first target, so there it is the reward, 500 and not
        // the file's 1, that proves the built-in record is in use.
        EXPECT_DOUBLE_EQ(a.Rewards[0], 500) << c.file;
    }
    fs::remove_all(dir);
}

TEST(Achievements, TheCheatRefusesWhatNoAchievementHas) {
    GameAppWorld w;
    for (const char* bad :
         {R"({"achievement":{"name":"Nobody","level":0,"points":1}})",
          R"({"achievement":{"name":"TinySpender","level":3,"points":1}})",
          R"({"achievement":{"name":"TinySpender","level":1,"points":-1}})", R"({"achievement":true})"}) {
        nlohmann::json r = w.Cheat(nlohmann::json::parse(bad));
        EXPECT_FALSE(r["ok"].get<bool>()) << bad;
    }
    // Two of the refused cheats named TinySpender, with 1 and -1 points; a count still at 0 shows
    // that a refusal changes nothing.
    EXPECT_EQ(Row(w, AchievementsEnum::TinySpender)["points"], 0);
}

}  // namespace
}  // namespace mf
