#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "game/board/Cell.h"
#include "game/board/GameManager.h"
#include "game/board/GameMath.h"
#include "game/board/Map.h"
#include "game/progression/OfflineProductionCurrentPercents.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/progression/UpgradesManager.h"
#include "game/progression/WelcomeBack.h"
#include "game/protocol/ProtocolOps.h"
#include "game/scene/GameApp.h"
#include "game/shell/ArrowCollect.h"
#include "game/shell/Rotator.h"
#include "tests/game/OpenLockedCells.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

// Seconds() counts 40 frames to the second, so the two numbers have to change together.
constexpr float kFrame = 1.0f / 40.0f;

// The main scene with a board that produces exactly 100 coins per tick: every tier-0 piece makes 5
// coins. With `fullBoard` all 20 cells hold a piece, so no drop or refill changes the production.
class WelcomeBackWorld {
  public:
    explicit WelcomeBackWorld(bool fullBoard = true, bool adsFill = true) : app_(Options(adsFill)) {
        Log::SetEcho(false);
        Log::Clear();
        app_.Start();
        Frames(1);
        testing::OpenLockedCells();
        // The wallet's start has built the table; the scene's end clears it again.
        Engine::GameMath::SetValueIntoMinionsProduceList(0, 5);
        nlohmann::json spawns = nlohmann::json::array();
        for (int i = 0; i < (fullBoard ? 20 : 4); ++i) spawns.push_back({{"tier", 0}, {"cell", i}});
        EXPECT_TRUE(CheatOp(app_, {{"spawn", spawns}})["ok"].get<bool>());
        // Past the first production tick and past the start-up check, which finds no quit time.
        Seconds(5);
    }
    ~WelcomeBackWorld() { Log::SetEcho(true); }

    GameApp& app() { return app_; }
    WelcomeBack& wb() { return *WelcomeBack::Instance; }
    KeyValueStore& store() { return app_.store(); }
    double coins() const { return GameManager::Instance->TotalCoins; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_.Frame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame; a plain cast could lose one when the product falls
    // just short of a whole number.
    void Seconds(double s) { Frames(static_cast<int>(s * 40 + 0.5)); }

    // Goes to the background, stays away so that the check 4 s after the return measures exactly
    // `seconds`, comes back and lets the check run.
    void Away(double seconds, const std::string& doubleEnd = {}) {
        // For 600 s the clock jumps 596 s, and the frames played up to the check supply the other
        // 4. The boost end is stored after Background(), so nothing written on the way out can
        // replace it.
        app_.Background();
        if (!doubleEnd.empty()) store().SetString(WelcomeBack::kDoubleEffectEndKey, doubleEnd);
        app_.MoveClock(seconds - WelcomeBack::kLoadDelaySeconds);
        app_.Foreground();
        Seconds(WelcomeBack::kLoadDelaySeconds);
        Frames(1);
    }
    // The stored form of now plus `seconds`.
    std::string StoredNowPlus(double seconds) {
        const Clock& clock = *app_.services().clock;
        return EncodeStoredDateTime(clock.NowLocalTicks() + TicksFromSeconds(seconds), clock);
    }
    bool PanelOpen() { return wb().Panel->activeInHierarchy(); }
    int OccupiedCells() {
        int n = 0;
        for (Cell* c : Map::Instance->Cells) n += c->Item() ? 1 : 0;
        return n;
    }
    bool Logged(const std::string& start) {
        for (const auto& l : Log::Buffered())
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }

  private:
    static AppOptions Options(bool adsFill) {
        AppOptions o = FinishedGame();
        o.adsFill = adsFill;
        return o;
    }
    GameApp app_;
};

TEST(WelcomeBackTest, BoardOfTheFixtureProducesOneHundredPerTick) {
    WelcomeBackWorld w;
    EXPECT_DOUBLE_EQ(w.wb().WeaponProduceCPS(), 100);
}

// The pay-out for time away, with the double-production end stored relative to the quit.
TEST(WelcomeBackTest, PayoutForTimeAwayWithAndWithoutDoubleProduction) {
    struct Case {
        const char* name;
        double away;
        double boostEndAfterQuit;  // NAN: no boost stored
        double payout;
        const char* shownAway;
        const char* shownBoost;
    };
    // Ten minutes give 6000, or 10 coins a second, while two hours give 12000, the amount for 1200
    // s. A boost end of 9000 s lies past the return at 7200 s, so the boost shown is cut to the
    // two hours away. The bonus is not proportional to the boosted share: two full hours add 1.5
    // times the base, half of ten minutes adds 750 to 6000.
    const Case cases[] = {
        {"ten minutes", 600, NAN, 6000, "0h:10m:00s", "0h:00m:00s"},
        {"two hours pay for twenty minutes", 7200, NAN, 12000, "2h:00m:00s", "0h:00m:00s"},
        {"two hours of double production pay 2.5 times", 7200, 9000, 30000, "2h:00m:00s", "2h:00m:00s"},
        {"a boost that ended before the quit adds nothing", 600, -60, 6000, "0h:10m:00s", "0h:00m:00s"},
        {"half of ten minutes boosted adds an eighth", 600, 300, 6750, "0h:10m:00s", "0h:05m:00s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WelcomeBackWorld w;
        // The arguments are evaluated before Away() starts, so the boost end counts from the quit.
        // NAN marks a missing boost because a negative end is a real case, and it needs isnan
        // since NAN compares equal to nothing.
        w.Away(c.away,
               std::isnan(c.boostEndAfterQuit) ? std::string() : w.StoredNowPlus(c.boostEndAfterQuit));
        ASSERT_TRUE(w.PanelOpen());
        EXPECT_DOUBLE_EQ(w.wb().earnedCoins, c.payout);
        EXPECT_EQ(w.wb().TimePeriodText->text, c.shownAway);
        EXPECT_EQ(w.wb().AdBoostTimeText->text, c.shownBoost);
        // The panel is listed among the open panels.
        auto panels = StateOp(w.app(), {})["state"]["panels"];
        EXPECT_NE(std::find(panels.begin(), panels.end(), "Panel"), panels.end()) << panels.dump();
    }
}

// The coin offline upgrade's level is the percentage the pay-out takes, as its row says.
TEST(WelcomeBackTest, ThePayoutTakesTheOfflineUpgradesPercentage) {
    struct Case {
        int level;
        double payout;  // ten minutes away at 100 per tick
        const char* label;
    };
    const Case cases[] = {
        {0, 6000, "Currently 10%"},
        {1, 6600, "Currently 11%"},
        {4, 8400, "Currently 14%"},
        {40, 30000, "Currently 50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        WelcomeBackWorld w;
        ASSERT_TRUE(CheatOp(w.app(), {{"upgrade",
                                       {{"key", "UpgradeOfflineProductionLevel"}, {"level", c.level}}}})["ok"]
                        .get<bool>());
        w.Away(600);
        ASSERT_TRUE(w.PanelOpen());
        EXPECT_DOUBLE_EQ(w.wb().earnedCoins, c.payout);
        UpgradeUIItem* row = UpgradesManager::Instance->At(UpgradesManager::kCoinsOfflineProduction)->UIItem;
        EXPECT_EQ(row->offlinePercents->percentsText->text, c.label);
    }
}

TEST(WelcomeBackTest, CollectPaysThePlainAmountOnceAndClosesThePanel) {
    WelcomeBackWorld w;
    w.Away(600);
    ASSERT_TRUE(w.PanelOpen());
    w.Seconds(WelcomeBack::kButtonsDelaySeconds + 0.6);
    EXPECT_TRUE(w.wb().CloseButton->activeSelf());
    EXPECT_EQ(w.wb().collectBtn->gameObject().rect.scale.x, 1);

    double before = w.coins();
    ASSERT_TRUE(w.wb().collectBtn->Click());
    EXPECT_FALSE(w.PanelOpen());
    EXPECT_FALSE(w.wb().collectBtn->Click());
    w.Seconds(4);
    // The board keeps producing 100 a tick meanwhile.
    double paid = w.coins() - before;
    EXPECT_GE(paid, 6000);
    // The extra 200 leaves room for two production ticks; a second pay-out would add 6000 and
    // break the bound.
    EXPECT_LE(paid, 6200);
}

// The video multiplies the pay-out by the zone the arrow stood in at the tap (here the 3X zone
// after the swing from 60 to 75 degrees), through the doubled panel.
TEST(WelcomeBackTest, WatchedVideoMultipliesThePayoutByTheArrowThroughTheDoubledPanel) {
    WelcomeBackWorld w;
    w.Away(600);
    ASSERT_TRUE(w.PanelOpen());
    ASSERT_TRUE(w.wb().arrowMultiplierEnabled);
    w.app().analyticsLog().Drain();
    // The arrow shows 0.5 s after the panel and swings 1.875 degrees a frame from 60.
    w.Seconds(0.5);
    w.Frames(9);
    ASSERT_EQ(w.wb().arrowCollect->multiplier, 3);
    ASSERT_TRUE(w.wb().watchVideoBtn->Click());
    EXPECT_FALSE(w.wb().arrowCollect->Rotating());
    for (int i = 0; i < 40 * 30 && !w.wb().DoubledPanel->activeSelf(); ++i) w.Frames(1);
    ASSERT_TRUE(w.wb().DoubledPanel->activeSelf());
    EXPECT_FALSE(w.PanelOpen());
    EXPECT_DOUBLE_EQ(w.wb().earnedCoins, 18000);
    EXPECT_EQ(w.wb().RewardEffectTripleAmountText->text, "18.00 K");
    bool tracked = false;
    for (const auto& e : w.app().analyticsLog().Drain()) tracked |= e.name == "rewarded_shown_offline";
    EXPECT_TRUE(tracked);

    double before = w.coins();
    ASSERT_TRUE(w.wb().DoubledPanel->Find("Box/collectTripleBtn")->GetComponent<Button>()->Click());
    EXPECT_FALSE(w.wb().DoubledPanel->activeSelf());
    w.Seconds(4);
    double paid = w.coins() - before;
    EXPECT_GE(paid, 18000);
    EXPECT_LE(paid, 18200);
}

TEST(WelcomeBackTest, ShortAbsenceRefillsFreeCellsOnlyAfterAMinute) {
    struct Case {
        double away;
        bool refill;
        bool panel;
    };
    // An absence of 60 s is still too short for a refill and 180 s for the panel, which opens at
    // 181. The board starts with four pieces so that a refill can be seen.
    for (const Case& c :
         {Case{60, false, false}, Case{120, true, false}, Case{180, true, false}, Case{181, true, true}}) {
        SCOPED_TRACE(c.away);
        WelcomeBackWorld w(/*fullBoard=*/false);
        w.Away(c.away);
        EXPECT_EQ(w.PanelOpen(), c.panel);
        // The refill puts a piece on each of the 16 free cells, one every 0.3 s.
        w.Seconds(6);
        // Sixteen pieces at 0.3 s take 4.8 s, within the six seconds played. A single timed drop
        // could not bring the count from 4 to 20.
        EXPECT_EQ(w.OccupiedCells() == 20, c.refill) << w.OccupiedCells();
    }
}

TEST(WelcomeBackTest, NoPayoutWithoutAReadableQuitTimeInThePast) {
    struct Case {
        const char* name;
        double clockMove;
        const char* storedQuitTime;  // null: the one the background wrote; "": deleted
        const char* logLine;         // null: nothing logged
    };
    const Case cases[] = {
        {"first run without a quit time", 600, "", nullptr},
        {"clock set back behind the quit time", -600, nullptr, "ClockGuard: the device clock was set back"},
        {"clock set back past the guard's hold", -3 * 86400.0, nullptr, "WelcomeBack: the clock is 259196"},
        {"quit time that is no date", 600, "yesterday", "WelcomeBack: stored quit time 'yesterday'"},
        {"quit time of the refused binary kind", 600, "-1", "WelcomeBack: stored quit time '-1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WelcomeBackWorld w(/*fullBoard=*/false);
        w.app().Background();
        if (c.storedQuitTime && !*c.storedQuitTime) w.store().DeleteKey(WelcomeBack::kQuitTimeKey);
        if (c.storedQuitTime && *c.storedQuitTime)
            w.store().SetString(WelcomeBack::kQuitTimeKey, c.storedQuitTime);
        w.app().MoveClock(c.clockMove);
        w.app().Foreground();
        w.Seconds(WelcomeBack::kLoadDelaySeconds + 0.1);
        EXPECT_FALSE(w.PanelOpen());
        if (c.logLine) {
            EXPECT_TRUE(w.Logged(c.logLine));
        }
        // No refill: the drop timer alone adds at most one piece in these seconds.
        w.Seconds(2);
        EXPECT_LE(w.OccupiedCells(), 5);
    }
}

TEST(WelcomeBackTest, AbsenceBeyondTheIntRangeShowsCappedSecondsAndPaysTwentyMinutes) {
    WelcomeBackWorld w;
    // About a hundred years: more seconds than an int holds.
    w.Away(3.2e9);
    ASSERT_TRUE(w.PanelOpen());
    // The cap is 2147483647 s, which is 24855 days and 11647 s, or 3:14:07 on top.
    EXPECT_EQ(w.wb().TimePeriodText->text, "24855d:03h:14m:07s");
    EXPECT_DOUBLE_EQ(w.wb().earnedCoins, 12000);
}

TEST(WelcomeBackTest, WaitsForAnAvailableVideoAndOpensOnceOneLoads) {
    WelcomeBackWorld w(/*fullBoard=*/true, /*adsFill=*/false);
    w.Away(600);
    w.Seconds(20);
    EXPECT_FALSE(w.PanelOpen());
    // No second trip to the background follows: the pending offer must notice by itself that
    // videos have become available.
    w.app().ads().SetFill(true);
    for (int i = 0; i < 40 * 10 && !w.PanelOpen(); ++i) w.Frames(1);
    ASSERT_TRUE(w.PanelOpen());
    // The time away counts up to the moment the panel opens.
    EXPECT_GT(w.wb().earnedCoins, 6000);
}

TEST(WelcomeBackTest, WaitsWhileTheLevelUpPanelIsOpen) {
    WelcomeBackWorld w;
    GameObject* levelUp = w.app().scene().CreateObject("levelUpPanel");
    w.wb().levelUpPanel = levelUp;
    w.Away(600);
    w.Seconds(5);
    EXPECT_FALSE(w.PanelOpen());
    levelUp->SetActive(false);
    w.Seconds(1.1);
    EXPECT_TRUE(w.PanelOpen());
}

TEST(WelcomeBackTest, ArrowVariantPaysTheMultiplierTheArrowShowedAtThePress) {
    WelcomeBackWorld w;
    ASSERT_TRUE(w.wb().arrowMultiplierEnabled);
    w.Away(600);
    ASSERT_TRUE(w.PanelOpen());
    w.Seconds(0.6);
    EXPECT_TRUE(w.wb().arrowCollect->gameObject().activeSelf());
    w.Seconds(WelcomeBack::kButtonsDelaySeconds);

    // The needle in the middle zone at the press: 4X.
    w.wb().arrowCollect->rotator->SetAngle(90);
    ASSERT_TRUE(w.wb().watchVideoBtn->Click());
    EXPECT_EQ(w.wb().multiplierTxt->text, "x4");
    EXPECT_EQ(w.wb().arrowCollect->label->text, "X4");
    EXPECT_FALSE(w.wb().collectBtn->interactable);
    EXPECT_FALSE(w.wb().watchVideoBtn->interactable);
    w.Seconds(1.1);
    EXPECT_EQ(w.wb().RewardEffectTripleAmountText->text, "24.00 K");
    w.Seconds(1);
    EXPECT_TRUE(w.wb().collectBtn->interactable);
    for (int i = 0; i < 40 * 30 && !w.wb().DoubledPanel->activeSelf(); ++i) w.Frames(1);
    EXPECT_DOUBLE_EQ(w.wb().earnedCoins, 24000);
}

// A tap on the watch button before the arrow came up shows the arrow where it rests and pays its
// zone: never the zone of a needle the player did not see, nor one that swings on after the tap.
TEST(WelcomeBackTest, ATapBeforeTheArrowShowsPaysTheZoneItRestsIn) {
    WelcomeBackWorld w;
    w.Away(600);
    ASSERT_TRUE(w.PanelOpen());
    EXPECT_EQ(w.wb().multiplierTxt->text, "x2");
    ASSERT_TRUE(w.wb().watchVideoBtn->Click());
    EXPECT_TRUE(w.wb().arrowCollect->gameObject().activeSelf());
    EXPECT_FALSE(w.wb().arrowCollect->Rotating());
    w.Seconds(1);
    EXPECT_FALSE(w.wb().arrowCollect->Rotating()) << "the arrow does not start after the tap";
    for (int i = 0; i < 40 * 30 && !w.wb().DoubledPanel->activeSelf(); ++i) w.Frames(1);
    EXPECT_DOUBLE_EQ(w.wb().earnedCoins, 12000);
}

TEST(WelcomeBackTest, EachTripToTheBackgroundStoresTheQuitTime) {
    WelcomeBackWorld w;
    w.app().Background();
    std::string first = w.store().GetString(WelcomeBack::kQuitTimeKey);
    EXPECT_EQ(first, w.StoredNowPlus(0));
    w.app().Foreground();
    w.Seconds(10);
    // The ten seconds played have moved the clock on, so a different text shows that the time was
    // stored again.
    w.app().Quit();
    EXPECT_NE(w.store().GetString(WelcomeBack::kQuitTimeKey), first);
}

}  // namespace
}  // namespace mf
