// The daily reward and the gift, mystery, coin and sharing boxes, in the whole game as the app builds
// it: the claim and its wait on the device clock, the video, the crates owed through a full board
// and a restart, the damaged stored values, the gift's cooldowns, a mystery round per seed and the
// coin box's pay.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "game/ads/AdsManager.h"
#include "game/board/Cell.h"
#include "game/board/Crate.h"
#include "game/board/CratesManager.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/core/RewardsOwed.h"
#include "game/events/CoinsBox.h"
#include "game/events/CratesOwed.h"
#include "game/events/DailyReward.h"
#include "game/events/GiftBox.h"
#include "game/events/MysteryBox.h"
#include "game/events/SharingBoxSpawner.h"
#include "game/minigames/BoardBox.h"
#include "game/protocol/DropsOps.h"
#include "tests/game/GameAppWorld.h"

namespace mf {
namespace {

using testing::GameAppWorld;
// Ticks in one hour, kept as a 64-bit integer so that waits can be compared to the tick and not in
// rounded seconds.
constexpr std::int64_t kHour = 3600 * kTicksPerSecond;

// A fixed start time and seed make the stored ends and the random draws repeat from run to run.
AppOptions AtTen() {
    AppOptions o;
    o.now = "2027-01-03T10:00:00";
    o.seed = 7;
    return o;
}

// A world that starts at a known moment and has already run four seconds when a test gets it.
// Daily() and Boxes() take a new snapshot on each call, while daily() and timer() look up the live
// components, so after Restart() they must be called again and no earlier reference kept.
class RewardWorld : public GameAppWorld {
  public:
    // Past the first seconds of the scene, when saves are written and owed crates land.
    explicit RewardWorld(AppOptions options = AtTen()) : GameAppWorld(std::move(options)) { Seconds(4); }

    KeyValueStore& store() { return app().store(); }
    // Local time in the same ticks as the timer's timeToEnd, so the two can be subtracted
    // directly.
    std::int64_t now() { return app().services().clock->NowLocalTicks(); }
    DailyReward::DailyReward& daily() { return *DailyReward::DailyReward::Instance; }
    DailyReward::Timer& timer() { return *daily().gameObject().GetComponent<DailyReward::Timer>(); }
    nlohmann::json Daily() { return State()["dailyReward"]; }
    nlohmann::json Boxes() { return State()["rewardBoxes"]; }

    // ASSERT_TRUE returns from the function it stands in, so this helper has to be void, and a
    // failure here ends the helper but not the test that called it.
    void BestTier(int tier) {
        ASSERT_TRUE(Cheat({{"bestTier", tier}})["ok"].get<bool>());
        Frames(1);
    }
    // The game past its first 4 s with a best tier of `tier`: the daily button is up.
    void Ready(int tier) {
        BestTier(tier);
        Seconds(4);
    }
    // Pays a video of `vt` as the network's reward would.
    void PayVideo(VideoType vt) {
        AdsManager::Instance->currVideoType = vt;
        // GiveReward takes no argument and pays for the type in currVideoType, so the type has to
        // be set first. No button is pressed on this path, which lets a test send a payment that
        // the game never offered.
        AdsManager::Instance->GiveReward();
    }
    // Every crate on the board, with the tier it opens into.
    std::vector<int> Crates() {
        // The tiers come out in cell order. An object marked for destruction is still a child of
        // its cell until it is really removed, and a gift box carries a Crate as well, so both are
        // left out to keep the count to reward crates.
        std::vector<int> tiers;
        for (Cell* c : Map::Instance->Cells)
            for (int i = 0; i < c->gameObject().childCount(); ++i)
                if (Crate* crate = c->gameObject().child(i)->GetComponent<Crate>();
                    crate && !crate->gameObject().destroyPending() &&
                    !crate->gameObject().GetComponent<GiftBoxCrate>())
                    tiers.push_back(crate->TierToOpenInto());
        return tiers;
    }
    int PiecesOfTier(int tier) {
        int n = 0;
        // A reference may no longer resolve to a piece, hence the null test, and a piece marked
        // for destruction counts as gone already.
        for (auto& ref : MinionsManager::Instance->Minions)
            if (Minion* m = ref.Get(); m && !m->gameObject().destroyPending() && m->Index == tier) ++n;
        return n;
    }
    // Fills every free cell with a piece of tier 0; returns the cells filled.
    std::vector<int> FillBoard() {
        // The cells are gathered first and filled with a single cheat. On a board with no free
        // cell the list is empty, no cheat is sent, and the caller gets an empty result that
        // FreeACell refuses.
        std::vector<int> filled;
        nlohmann::json spawns = nlohmann::json::array();
        for (Cell* c : Map::Instance->Cells)
            if (c->IsEmpty && c->IsReallyEmpty()) {
                spawns.push_back({{"tier", 0}, {"cell", c->CellIndex}});
                filled.push_back(c->CellIndex);
            }
        if (!spawns.empty()) {
            EXPECT_TRUE(Cheat({{"spawn", spawns}})["ok"].get<bool>());
        }
        Frames(2);
        return filled;
    }
    // Frees a cell of the filled board by merging two of its tier-0 pieces.
    void FreeACell(const std::vector<int>& filled) {
        ASSERT_GE(filled.size(), 2u);
        // Dragging one tier-0 piece onto another leaves a single piece in place of two, so the
        // cell it came from becomes free. The caller must not have moved or merged the first two
        // pieces of the list.
        ASSERT_TRUE(DragOp(app(), {{"from", filled[0]}, {"to", filled[1]}})["ok"].get<bool>());
        // Callers look for the owed crate as soon as this helper returns, so the time it needs to
        // land is spent here.
        Seconds(3);
        MinionsManager::Instance->OnClick_NewMinionDiscovered();
        Frames(2);
    }
    std::vector<std::string> Sounds() { return app().nullAudio()->TakePlayed(); }
};

// --- the daily reward ----------------------------------------------------------------------------

TEST(DailyReward, TheButtonShowsFromTierSixAndTheFirstRewardIsAvailable) {
    RewardWorld w;
    // Ready() also waits out the first seconds, so the missing button can only be due to the tier.
    w.Ready(5);
    EXPECT_FALSE(w.Daily()["buttonShown"].get<bool>()) << "tier 5 is not enough";
    // Reached later in the same run: the button comes with the discovery.
    w.BestTier(6);
    nlohmann::json d = w.Daily();
    EXPECT_TRUE(d["buttonShown"].get<bool>());
    EXPECT_TRUE(d["available"].get<bool>());
    EXPECT_TRUE(d["markerShown"].get<bool>());
    EXPECT_EQ(w.daily().currentDayText1->text, "1");
}

TEST(DailyReward, AClaimAtAKnownMomentPaysOneCrateOfTheTierShownAndWaitsExactlyADay) {
    RewardWorld w;
    w.Ready(8);
    ASSERT_TRUE(w.Click("DailyReward.OpenDailyReward.OnClick_OpenPanel"));
    // The panel numbers the tier as the discovery panel does, and the crate holds that tier.
    EXPECT_EQ(w.daily().rewardMinionNameText->text, "#9");
    // Tiers count from 0 and labels from 1: tier 8 has the sprite at index 8 and reads "#9".
    EXPECT_EQ(w.daily().rewardMinionImage->sprite, MinionsManager::Instance->Sprites[8]);
    // Taken with no frame between it and the claim, so the end can be checked for equality and
    // needs no tolerance.
    const std::int64_t claimedAt = w.now();
    // Two taps in one frame: one claim.
    w.daily().OnClick_Claim();
    // The second tap finds the reward already taken. Had it counted, currentDay would read 2 and
    // DailyRewardMinion1 would exist.
    w.daily().OnClick_Claim();
    nlohmann::json d = w.Daily();
    EXPECT_EQ(d["currentDay"], 1);
    EXPECT_FALSE(d["available"].get<bool>());
    EXPECT_EQ(d["secondsLeft"].get<double>(), 86400.0);
    EXPECT_EQ(d["end"], FormatIsoDateTime(claimedAt + 24 * kHour));
    EXPECT_EQ(w.timer().timeToEnd - claimedAt, 24 * kHour);
    // The expected text comes from the game's own encoder and the same clock, so the check holds
    // whatever the stored format looks like.
    EXPECT_EQ(w.store().GetString(DailyReward::Keys::TimeToNext),
              EncodeStoredDateTime(claimedAt + 24 * kHour, *w.app().services().clock));
    // The key carries the number of days claimed before this one: the first claim stores its tier
    // under 0, and only then does the current day become 1.
    EXPECT_EQ(w.store().GetInt("DailyRewardMinion0"), 8);
    EXPECT_FALSE(w.store().HasKey("DailyRewardMinion1"));
    EXPECT_EQ(w.store().GetInt(DailyReward::Keys::CurrentDay), 1);
    // The whole span's hours: a fresh wait reads 24 hours, and the video is offered.
    EXPECT_EQ(w.timer().timer1Text->text, "24h:00m");
    EXPECT_TRUE(d["videoButton"].get<bool>());
    EXPECT_EQ(w.daily().currentDayText1->text, "1") << "after the first claim the day still reads 1";
    w.Seconds(1);
    EXPECT_EQ(w.Crates(), std::vector<int>{8});
    EXPECT_FALSE(w.Daily()["crateOwed"].get<bool>());
    // The claimed day shows its tier in white with its number.
    EXPECT_EQ(w.daily().rewardsLst[0]->minionImage->sprite, MinionsManager::Instance->Sprites[8]);
    EXPECT_FALSE(w.daily().rewardsLst[0]->question->activeSelf());
    EXPECT_EQ(w.daily().rewardsLst[0]->numberText->text, "#9");
    EXPECT_TRUE(w.daily().rewardsLst[1]->question->activeSelf());

    // A day later the next one; the day label reads 2 after it.
    w.app().MoveClock(86400);
    // The timer notices the moved clock while a frame runs, so one frame must pass before the
    // reward shows as available.
    w.Frames(1);
    EXPECT_TRUE(w.Daily()["available"].get<bool>());
    w.daily().OnClick_Claim();
    // The label never reads below 1: it shows 1 with no day or one day claimed, and 2 once two are
    // claimed.
    EXPECT_EQ(w.daily().currentDayText1->text, "2");
    EXPECT_EQ(w.store().GetInt("DailyRewardMinion1"), 8);
}

TEST(DailyReward, TheVideoTakesExactlyFourHoursOffARunningWaitAndIsStoredAtOnce) {
    RewardWorld w;
    w.Ready(6);
    // No wait runs: a stray payment shortens nothing.
    w.PayVideo(VideoType::ReduceDailyTimer);
    EXPECT_TRUE(w.Daily()["available"].get<bool>());
    EXPECT_TRUE(w.Logged("DailyReward.Timer: a ReduceDailyTimer video with no wait running"));
    w.daily().OnClick_Claim();
    // Each step below is measured from this first end, so a small error in one cut could not hide
    // in the next.
    const std::int64_t end = w.timer().timeToEnd;
    struct Step {
        double left;
        const char* text;
        bool videoButton;
    };
    // 20 h, 16 h, 12 h, 8 h still offer it; at 4 h left it is gone.
    const Step steps[] = {{72000, "20h:00m", true},
                          {57600, "16h:00m", true},
                          {43200, "12h:00m", true},
                          {28800, "8h:00m", true},
                          {14400, "4h:00m", false}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        w.PayVideo(VideoType::ReduceDailyTimer);
        // Each video moves the end itself and not the present moment: after the third, with i = 2,
        // it stands 3 * 4 = 12 hours before the first end, and 24 - 12 = 12 hours are left.
        EXPECT_EQ(w.timer().timeToEnd, end - (i + 1) * 4 * kHour);
        EXPECT_EQ(w.store().GetString(DailyReward::Keys::TimeToNext),
                  EncodeStoredDateTime(w.timer().timeToEnd, *w.app().services().clock))
            << "stored at once";
        EXPECT_NEAR(w.Daily()["secondsLeft"].get<double>(), steps[i].left, 0.06);
        EXPECT_EQ(w.timer().timer1Text->text, steps[i].text);
        EXPECT_EQ(w.Daily()["videoButton"].get<bool>(), steps[i].videoButton);
    }
    // At 4 hours left the button is hidden, so Click finds nothing to press and returns false.
    EXPECT_FALSE(w.Click("DailyReward.Timer.OnClick_WatchVideo"));
}

TEST(DailyReward, AClockSetBackAMonthHoldsTheWaitAndTenDaysForwardEndIt) {
    RewardWorld w;
    w.Ready(6);
    w.daily().OnClick_Claim();
    w.Frames(1);
    // Against the old end the wait would now be 31 days. It has to be pulled in to one day at
    // most, or setting the clock back would lock the reward for a month.
    w.app().MoveClock(-30.0 * 86400);
    w.Frames(2);
    double left = w.Daily()["secondsLeft"].get<double>();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 86400.0) << "no wait stands further ahead than its own length";
    EXPECT_FALSE(w.Daily()["available"].get<bool>());
    // The same limit has to hold when the end is read from the store at a start, and not only
    // while the timer is running.
    w.app().Restart();
    w.Seconds(4);
    left = w.Daily()["secondsLeft"].get<double>();
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 86400.0);
    EXPECT_FALSE(w.Daily()["available"].get<bool>());
    // Back 30 days and then forward 40 leaves the clock ten days past the claim, well beyond a
    // wait that was held to one day.
    w.app().MoveClock(40.0 * 86400);
    w.Frames(2);
    EXPECT_TRUE(w.Daily()["available"].get<bool>());
    EXPECT_EQ(w.timer().timer1Text->text, "REWARD");
}

TEST(DailyReward, ACrateClaimedOnAFullBoardStaysOwedThroughARestartAndLandsOnceWhenACellFrees) {
    RewardWorld w;
    w.Ready(9);
    // The board has to be full before the claim, or the crate would land in a free cell and
    // nothing would be owed.
    std::vector<int> filled = w.FillBoard();
    w.daily().OnClick_Claim();
    // A crate with room lands within a second, as the claim test shows, so two seconds without one
    // mean that it is really held back.
    w.Seconds(2);
    EXPECT_TRUE(w.Daily()["crateOwed"].get<bool>());
    EXPECT_TRUE(w.Crates().empty());
    w.app().Restart();
    w.Seconds(5);
    EXPECT_TRUE(w.Daily()["crateOwed"].get<bool>()) << "owed across the restart";
    ASSERT_EQ(w.Boxes()["cratesOwed"].size(), 1u);
    EXPECT_EQ(w.Boxes()["cratesOwed"][0]["tier"], 9);
    // The cell indices were taken before the restart and still name tier-0 pieces, because the
    // board comes back as it was saved.
    w.FreeACell(filled);
    EXPECT_EQ(w.Crates(), std::vector<int>{9});
    EXPECT_FALSE(w.Daily()["crateOwed"].get<bool>());
    // Saved with the board as what it holds; never owed again.
    w.app().Restart();
    w.Seconds(5);
    EXPECT_TRUE(w.Crates().empty());
    // A crate saved unopened returns as the piece it would have opened into, so the board shows no
    // crate and exactly one piece of tier 9. A second piece would mean that the debt was paid
    // twice.
    EXPECT_EQ(w.PiecesOfTier(9), 1);
    EXPECT_FALSE(w.Daily()["crateOwed"].get<bool>());
}

TEST(DailyReward, DamagedOrMissingStoredValuesAreReadSafely) {
    // Each case damages the store of a running game, restarts it and checks what the new start
    // made of the values. `available` and `day` are the state expected afterwards, and `logged` is
    // the message that must name the damage.
    struct Case {
        const char* name;
        std::function<void(KeyValueStore&)> damage;
        bool available;
        int day;
        const char* logged;
    };
    const Case cases[] = {
        {"an unreadable end",
         [](KeyValueStore& s) {
             s.SetInt("DailyRewardCurrentDay", 3), s.SetString("TimeToNextDailyReward", "soon");
         },
         true, 3, "DailyReward.Timer: the stored end cannot be read"},
        {"no end while days were claimed",
         [](KeyValueStore& s) { s.SetInt("DailyRewardCurrentDay", 2), s.DeleteKey("TimeToNextDailyReward"); },
         true, 2, "DailyReward: day 2 has no stored end"},
        {"a negative day",
         [](KeyValueStore& s) {
             s.SetInt("DailyRewardCurrentDay", -4), s.DeleteKey("TimeToNextDailyReward");
         },
         true, 0, "DailyReward: stored \"DailyRewardCurrentDay\" -4 is below 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RewardWorld w;
        w.Ready(6);
        c.damage(w.store());
        // Cleared after the damage and before the restart, so the expected message can only come
        // from the new start reading the store.
        Log::Clear();
        w.app().Restart();
        w.Seconds(4);
        // In all three cases the reward becomes available, so a damaged end never locks the player
        // out. Days 3 and 2 are kept as stored, while -4 becomes 0.
        EXPECT_EQ(w.Daily()["available"].get<bool>(), c.available);
        EXPECT_EQ(w.Daily()["currentDay"], c.day);
        EXPECT_TRUE(w.Logged(c.logged)) << c.logged;
    }
    // A claimed day's tier past the roster shows the top tier; the slots past the top tier too.
    RewardWorld w;
    w.Ready(6);
    // Two claimed days make slots 0 and 1 read their tiers from the store. The tier of 99999 then
    // shows the last sprite and -3 the first.
    w.store().SetInt("DailyRewardCurrentDay", 2);
    w.store().SetInt("DailyRewardMinion0", 99999);
    w.store().SetInt("DailyRewardMinion1", -3);
    w.app().Restart();
    w.Seconds(4);
    ASSERT_TRUE(w.Click("DailyReward.OpenDailyReward.OnClick_OpenPanel"));
    const auto& sprites = MinionsManager::Instance->Sprites;
    EXPECT_EQ(w.daily().rewardsLst[0]->minionImage->sprite, sprites.back());
    EXPECT_EQ(w.daily().rewardsLst[1]->minionImage->sprite, sprites.front());
    EXPECT_TRUE(w.Logged("DailyReward: stored \"DailyRewardMinion0\" 99999 is no tier"));
    w.BestTier(MinionsManager::Instance->RosterSize() - 1);
    // The slots are filled as the panel opens, so it has to be closed and opened again to take up
    // the new best tier.
    ASSERT_TRUE(w.Click("DailyReward.OpenDailyReward.OnClick_ClosePanel"));
    ASSERT_TRUE(w.Click("DailyReward.OpenDailyReward.OnClick_OpenPanel"));
    EXPECT_EQ(w.daily().rewardsLst[3]->minionImage->sprite, sprites.back()) << "the top tier has no next one";
}

// --- the gift ------------------------------------------------------------------------------------

TEST(GiftBox, OpensAtTierFiveWithCooldownsOf90Then120Then180) {
    RewardWorld w;
    w.BestTier(3);
    ASSERT_TRUE(w.Click("Shop.OnClick_Shop"));
    EXPECT_TRUE(w.Boxes()["gift"]["lockedText"].get<bool>()) << "the locked label names its tier";
    // The gift opens at tier 5, and since labels count from 1 the text names #6.
    EXPECT_EQ(w.app().scene().FindByName("UnlockAtLevelTextGO")->GetComponent<Label>()->text,
              "Unlocks at weapon #6");
    EXPECT_FALSE(w.Boxes()["gift"]["activated"].get<bool>());
    ASSERT_TRUE(w.Click("Shop.OnClick_Back"));
    w.Frames(20);
    w.BestTier(5);
    nlohmann::json g = w.Boxes()["gift"];
    EXPECT_TRUE(g["activated"].get<bool>());
    EXPECT_NEAR(g["timer"].get<double>(), 90, 0.05);
    std::vector<int> waits;
    for (int take = 0; take < 4; ++take) {
        // The cheat makes the gift ready at once, so the loop need not play through minutes of
        // cooldown.
        ASSERT_TRUE(w.Cheat({{"rewardBoxes", "gift"}})["ok"].get<bool>());
        w.Frames(1);
        ASSERT_TRUE(w.Click("Shop.OnClick_Shop"));
        ASSERT_TRUE(w.Boxes()["gift"]["buttonFree"].get<bool>());
        ASSERT_TRUE(w.Click("GiftBox.OnClick_GetGift"));
        EXPECT_TRUE(w.Boxes()["gift"]["panelOpen"].get<bool>());
        EXPECT_TRUE(w.Boxes()["gift"]["buttonTimer"].get<bool>());
        // Half a second is added because the cast cuts off the fraction: a timer at 119.98 would
        // otherwise be recorded as 119.
        waits.push_back(static_cast<int>(w.Boxes()["gift"]["timer"].get<double>() + 0.5));
        // The success panel takes the back key.
        EXPECT_TRUE(w.app().Back());
        w.Frames(1);
        EXPECT_FALSE(w.Boxes()["gift"]["panelOpen"].get<bool>());
        ASSERT_TRUE(w.Click("Shop.OnClick_Back"));
        w.Frames(20);
    }
    // The wait after a take uses the level from before that take: 90 at level 0, 120 at 1 and 180
    // at 2. The level stops at 2, so the fourth wait is 180 again.
    EXPECT_EQ(waits, (std::vector<int>{90, 120, 180, 180}));
    EXPECT_EQ(w.store().GetInt("GiftLevel"), 2);
    // A gift box is a crate of the drop tier: its tap opens it into a piece, and its cell is never
    // left blocked.
    Cell* giftCell = nullptr;
    // Several gift boxes lie on the board by now, and the loop keeps the last one it meets, which
    // serves as well as another.
    for (Cell* c : Map::Instance->Cells)
        if (GameObject* item = c->Item(); item && item->GetComponent<GiftBoxCrate>()) giftCell = c;
    ASSERT_NE(giftCell, nullptr);
    ASSERT_TRUE(TapCellOp(w.app(), {{"cell", giftCell->CellIndex}})["ok"].get<bool>());
    w.Seconds(1);
    // The cell's item is read again because the tap replaces the box with a piece, and the old
    // object is not to be used.
    GameObject* item = giftCell->Item();
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->GetComponent<Minion>(), nullptr);
    EXPECT_EQ(item->GetComponent<Minion>()->Index, CratesManager::DropTier());
}

TEST(GiftBox, TakenOnAFullBoardOnlyItsSoundPlaysAndTheGiftStaysAvailable) {
    RewardWorld w;
    w.BestTier(6);
    ASSERT_TRUE(w.Cheat({{"rewardBoxes", "gift"}})["ok"].get<bool>());
    w.Frames(1);
    // The gift is made ready before the board is filled, so the full board is the only thing that
    // can stop it.
    w.FillBoard();
    ASSERT_TRUE(w.Click("Shop.OnClick_Shop"));
    // Taking the sounds empties the list, so what the shop played while opening is not counted
    // with the gift's own sound.
    w.Sounds();
    ASSERT_TRUE(w.Click("GiftBox.OnClick_GetGift"));
    EXPECT_EQ(w.Sounds(), std::vector<std::string>{"OpenPanel"});
    EXPECT_TRUE(w.Boxes()["gift"]["ready"].get<bool>());
    EXPECT_FALSE(w.Boxes()["gift"]["panelOpen"].get<bool>());
    EXPECT_EQ(w.store().GetInt("GiftLevel"), 0);
}

// --- the mystery box -----------------------------------------------------------------------------

TEST(MysteryBox, ARoundPerSeedShowsTierFourOrFiveUpgradesToSixAndItsCrateHoldsTheTierShown) {
    // Collects the first tier of each round, so that the end of the test can show that both
    // possible starts turn up.
    std::vector<int> starts;
    for (std::uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        AppOptions o = AtTen();
        o.seed = seed;
        RewardWorld w(o);
        w.BestTier(10);
        ASSERT_TRUE(w.Cheat({{"rewardBoxes", "mystery"}})["ok"].get<bool>());
        w.Frames(2);
        nlohmann::json box = w.Boxes()["mystery"]["box"];
        // The state gives the box as the number of its cell while it is on the board and as null
        // otherwise.
        ASSERT_TRUE(box.is_number());
        GameObject* boxObject = MysteryBox::Instance->Box();
        // Two taps in one frame open one panel.
        boxObject->GetComponent<MysteryBoxCrate>()->OnClick_Unbox();
        // The pointer still holds for a second tap because the box is removed only at the end of
        // the frame. That tap must not open another panel or add a second debt.
        boxObject->GetComponent<MysteryBoxCrate>()->OnClick_Unbox();
        w.Frames(1);
        nlohmann::json panel = w.Boxes()["mystery"]["panel"];
        ASSERT_TRUE(panel.is_object());
        const int start = panel["tier"].get<int>();
        starts.push_back(start);
        EXPECT_TRUE(start == 4 || start == 5) << start;
        EXPECT_EQ(panel["maximum"], 6);
        EXPECT_TRUE(panel["upgradeButton"].get<bool>());
        EXPECT_EQ(RewardsOwed::Instance->Owed().size(), 1u) << "the opened box is owed from the tap";
        // Each video adds one tier, so a start of 4 takes two of them and a start of 5 takes one.
        for (int i = start; i < 6; ++i) w.PayVideo(VideoType::MysteryBox);
        panel = w.Boxes()["mystery"]["panel"];
        EXPECT_EQ(panel["tier"], 6);
        EXPECT_TRUE(panel["success"].get<bool>());
        EXPECT_FALSE(panel["upgradeButton"].get<bool>());
        // Upgrades stop at the maximum.
        w.PayVideo(VideoType::MysteryBox);
        EXPECT_EQ(w.Boxes()["mystery"]["panel"]["tier"], 6);
        w.Seconds(1.1);
        ASSERT_TRUE(w.Click("MysteryBox.OnClick_Close"));
        // The second close is called directly and must place no second crate, which is why the
        // list of crates is compared as a whole.
        MysteryBox::Instance->OnClick_Close();
        w.Frames(2);
        EXPECT_EQ(w.Crates(), std::vector<int>{6}) << "one crate, of the tier shown";
    }
    // Without these two checks, a box that always started at the same tier would pass every round.
    EXPECT_NE(std::count(starts.begin(), starts.end(), 4), 0);
    EXPECT_NE(std::count(starts.begin(), starts.end(), 5), 0);
}

TEST(MysteryBox, ALowBestTierShowsTierOneWithNoUpgradeAndAFullBoardKeepsTheCrateOwed) {
    RewardWorld w;
    w.BestTier(3);
    ASSERT_TRUE(w.Cheat({{"rewardBoxes", "mystery"}})["ok"].get<bool>());
    w.Frames(2);
    ASSERT_NE(MysteryBox::Instance->Box(), nullptr);
    ASSERT_TRUE(TapCellOp(w.app(), {{"cell", w.Boxes()["mystery"]["box"].get<int>()}})["ok"].get<bool>());
    nlohmann::json panel = w.Boxes()["mystery"]["panel"];
    EXPECT_EQ(panel["tier"], 1);
    EXPECT_FALSE(panel["upgradeButton"].get<bool>()) << "the start is already past the maximum";
    w.PayVideo(VideoType::MysteryBox);
    EXPECT_EQ(w.Boxes()["mystery"]["panel"]["tier"], 1) << "a stray video adds no tier";
    // The box's cell is free once the box has gone at the end of the frame.
    w.Frames(1);
    // Filled any earlier, the board would still have had the box's own cell to come free, and the
    // crate would have landed there instead of being owed.
    std::vector<int> filled = w.FillBoard();
    EXPECT_TRUE(w.app().Back()) << "the back key closes the panel";
    w.Frames(2);
    ASSERT_EQ(w.Boxes()["cratesOwed"].size(), 1u);
    EXPECT_EQ(w.Boxes()["cratesOwed"][0]["source"], "MysteryBox");
    w.FreeACell(filled);
    EXPECT_EQ(w.Crates(), std::vector<int>{1});
    EXPECT_TRUE(w.Boxes()["cratesOwed"].empty());
}

TEST(MysteryBox, AnUpgradedCrateLeftOpenAtARestartIsDeliveredWithItsUpgrade) {
    RewardWorld w;
    w.BestTier(10);
    ASSERT_TRUE(w.Cheat({{"rewardBoxes", "mystery"}})["ok"].get<bool>());
    w.Frames(2);
    ASSERT_TRUE(TapCellOp(w.app(), {{"cell", w.Boxes()["mystery"]["box"].get<int>()}})["ok"].get<bool>());
    w.PayVideo(VideoType::MysteryBox);
    // The tier is read before the restart, since the panel is gone afterwards. It already includes
    // the video's upgrade, and the crate delivered has to match it and not the starting tier.
    const int shown = w.Boxes()["mystery"]["panel"]["tier"].get<int>();
    w.app().Restart();
    w.Seconds(5);
    EXPECT_EQ(w.Crates(), std::vector<int>{shown});
}

// --- the coin box --------------------------------------------------------------------------------

TEST(CoinsBox, PaysExactlyFortySecondsOfIncomeOnceAtItsCloseAndSaysSo) {
    RewardWorld w;
    w.BestTier(5);
    ASSERT_TRUE(w.Cheat({{"rewardBoxes", "coinsBox"}})["ok"].get<bool>());
    w.Frames(2);
    GameObject* box = CoinsBox::Instance->Box();
    ASSERT_NE(box, nullptr);
    // Income is set just before the tap, with no frame between, so the reward is exactly 40 * 1000
    // = 40000.
    GameManager::Instance->CoinsSec = 1000;
    const double before = w.coins();
    box->GetComponent<CoinsBoxCrate>()->OnClick_Unbox();
    box->GetComponent<CoinsBoxCrate>()->OnClick_Unbox();
    w.Frames(1);
    nlohmann::json c = w.Boxes()["coinsBox"];
    EXPECT_TRUE(c["panelOpen"].get<bool>());
    EXPECT_EQ(c["reward"].get<double>(), 40000.0);
    EXPECT_EQ(c["text"], "You received <color=#ffa500ff>40.00 K</color> coins!");
    EXPECT_TRUE(c["box"].is_null());
    ASSERT_TRUE(w.Click("CoinsBox.OnClick_Close")) << "it can always be closed";
    CoinsBox::Instance->OnClick_Close();
    w.Frames(1);
    // The room of 50 covers coins earned in the frames between the two readings and is far less
    // than the 40000 that a second payment would add.
    EXPECT_NEAR(w.coins() - before, 40000.0, 1e-6 * before + 50) << "one pay";
    EXPECT_TRUE(RewardsOwed::Instance->Owed().empty());
}

TEST(CoinsBox, APanelLeftOpenAtARestartIsPaidAtTheNextStart) {
    RewardWorld w;
    w.BestTier(5);
    ASSERT_TRUE(w.Cheat({{"rewardBoxes", "coinsBox"}})["ok"].get<bool>());
    w.Frames(2);
    GameManager::Instance->CoinsSec = 500;
    ASSERT_TRUE(TapCellOp(w.app(), {{"cell", w.Boxes()["coinsBox"]["box"].get<int>()}})["ok"].get<bool>());
    const double before = w.coins();
    w.app().Restart();
    // Read right after the restart, before a frame has run, so it shows the saved balance without
    // the owed pay. It has to match the balance from before.
    const double restored = w.coins();
    w.Seconds(5);
    // The owed pay is 40 * 500 = 20000. The game may also earn during these five seconds, so the
    // check sets only a lower limit.
    EXPECT_GE(w.coins() - restored, 20000.0);
    EXPECT_NEAR(restored, before, 1e-9 * before + 1);
}

// --- the droppers' start -------------------------------------------------------------------------

TEST(RewardBoxes, MysteryAndCoinBoxesStartForANewGameWhenTheirTierIsPassedAndAfterEveryLoad) {
    RewardWorld w;
    w.BestTier(2);
    // Tier 2 starts neither dropper, tier 3 starts the mystery box alone and tier 5 the coin box
    // as well, so the tiers are raised one step at a time.
    EXPECT_FALSE(w.Boxes()["mystery"]["activated"].get<bool>());
    w.BestTier(3);
    EXPECT_TRUE(w.Boxes()["mystery"]["activated"].get<bool>());
    EXPECT_NEAR(w.Boxes()["mystery"]["timer"].get<double>(), 300, 0.1);
    EXPECT_FALSE(w.Boxes()["coinsBox"]["activated"].get<bool>());
    w.BestTier(5);
    EXPECT_TRUE(w.Boxes()["coinsBox"]["activated"].get<bool>());
    w.app().Restart();
    w.Frames(2);
    EXPECT_TRUE(w.Boxes()["mystery"]["activated"].get<bool>()) << "a saved game starts them";
    EXPECT_TRUE(w.Boxes()["coinsBox"]["activated"].get<bool>());
    // Their countdowns end: each drops its box and counts again.
    ASSERT_TRUE(w.Cheat({{"rewardBoxes", true}})["ok"].get<bool>());
    w.Frames(2);
    EXPECT_FALSE(w.Boxes()["mystery"]["box"].is_null());
    EXPECT_FALSE(w.Boxes()["coinsBox"]["box"].is_null());
    // Dropping a box starts the next countdown at once, which for the coin box is 220 seconds,
    // even while the box still lies on the board.
    EXPECT_NEAR(w.Boxes()["coinsBox"]["timer"].get<double>(), 220, 0.1);
}

TEST(RewardBoxes, BoxesOnTheBoardComeBackOnTheirCellsAfterARestart) {
    RewardWorld w;
    w.BestTier(6);
    ASSERT_TRUE(w.Cheat({{"rewardBoxes", true}})["ok"].get<bool>());
    w.Frames(2);
    // The cells are kept as JSON values, so the checks after the restart compare the same cell and
    // not merely that some box is there.
    const nlohmann::json mystery = w.Boxes()["mystery"]["box"], coins = w.Boxes()["coinsBox"]["box"];
    ASSERT_TRUE(mystery.is_number());
    ASSERT_TRUE(coins.is_number());
    w.app().Restart();
    w.Seconds(4);
    EXPECT_EQ(w.Boxes()["mystery"]["box"], mystery);
    EXPECT_EQ(w.Boxes()["coinsBox"]["box"], coins);
    // Opened, a box is gone for good; a damaged stored cell puts nothing back.
    ASSERT_TRUE(TapCellOp(w.app(), {{"cell", coins.get<int>()}})["ok"].get<bool>());
    ASSERT_TRUE(w.Click("CoinsBox.OnClick_Close"));
    Log::Clear();
    w.app().Restart();
    // Damaged after the save, before the new scene starts and reads it.
    w.store().SetInt(MysteryBox::kOnBoardKey, 999);
    w.Seconds(4);
    // The coin box was opened and closed before the restart, so it stays away, while the mystery
    // box is missing only because cell 999 is not on the board.
    EXPECT_TRUE(w.Boxes()["coinsBox"]["box"].is_null());
    EXPECT_TRUE(w.Boxes()["mystery"]["box"].is_null());
    EXPECT_TRUE(w.Logged("MysteryBox: stored \"MysteryBoxOnBoard\" 999 is no cell of this board"));
}

// --- the sharing box -----------------------------------------------------------------------------

TEST(SharingBox, IsOffAndWhenOnDropsOnlyWhenTheDeviceReachesTheNetwork) {
    RewardWorld w;
    SharingBoxSpawner* s = SharingBoxSpawner::Instance;
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->featureEnabled) << "nothing in the game asks for it";
    s->Spawn();
    EXPECT_EQ(s->Box(), nullptr);
    s->featureEnabled = true;
    // With the feature on and no network the spawn must still place nothing, which shows that the
    // switch alone is not enough.
    w.app().device().reachability = Reachability::None;
    s->Spawn();
    EXPECT_EQ(s->Box(), nullptr);
    w.Seconds(5.1);
    w.app().device().reachability = Reachability::Wifi;
    s->Spawn();
    ASSERT_NE(s->Box(), nullptr) << "headless, the device's reachability answers; no request is made";
    // No request may be waiting, which shows that the answer came from the device's reachability
    // value.
    EXPECT_EQ(w.app().services().http->Pending(), 0u);
}

}  // namespace
}  // namespace mf
