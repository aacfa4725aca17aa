#include <gtest/gtest.h>

#include <string>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/UI.h"
#include "game/board/GameMath.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/progression/WelcomeBack.h"
#include "tests/game/GameAppWorld.h"

namespace mf {
namespace {

using testing::GameAppWorld;

constexpr std::int64_t kMinute = kTicksPerMinute;

// The game with every cell holding a tier-0 piece that makes 5 coins a tick: the board produces
// exactly 100 a tick, and no drop or crate changes it.
class BoostWorld : public GameAppWorld {
  public:
    BoostWorld() {
        PrepareBoard();
        // Past the first production tick.
        Seconds(3);
    }
    // Looked up at each call, because a restart replaces the instance and a reference kept from
    // before would dangle.
    DoubleCoinsProduction& boost() { return *DoubleCoinsProduction::Instance; }
    std::int64_t now() { return app().services().clock->NowLocalTicks(); }
    std::string StoredEnd() { return app().store().GetString(DoubleCoinsProduction::kEndKey); }
    // Gives the text expected in the store for an end time, so stored values are compared without
    // decoding them.
    std::string Stored(std::int64_t localTicks) {
        return EncodeStoredDateTime(localTicks, *app().services().clock);
    }
    // Coins the board makes over the next `ticks` production ticks.
    double Produced(int ticks) {
        // Ticks come every 2 s. The constructor leaves the clock between two of them, so a window
        // of 2 s times the count holds exactly that many ticks.
        double before = coins();
        Seconds(2.0 * ticks);
        return coins() - before;
    }
    void PrepareBoard() {
        // Twenty pieces at 5 coins give the 100 a tick. This table is not part of the save, so a
        // test that restarts the game has to set the value again.
        Engine::GameMath::SetValueIntoMinionsProduceList(0, 5);
        nlohmann::json spawns = nlohmann::json::array();
        for (int i = 0; i < 20; ++i) spawns.push_back({{"tier", 0}, {"cell", i}});
        EXPECT_TRUE(Cheat({{"spawn", spawns}})["ok"].get<bool>());
    }
};

// --- One boost ---------------------------------------------------------------------------------

TEST(DoubleCoinsProduction, TheVideoDoublesEveryTickForExactlyTenMinutesAndShowsTheTimeLeft) {
    BoostWorld w;
    EXPECT_DOUBLE_EQ(w.Produced(5), 500);
    EXPECT_EQ(w.boost().BoostText->text, "00:00");
    ASSERT_TRUE(w.Click("DoubleCoinsProduction.OnClick_OpenHUD"));
    EXPECT_EQ(w.boost().Description->text, "<color=#ffa500ff>X2 COINS PRODUCTION</color> FOR 10 MINUTES");
    ASSERT_TRUE(w.Click("DoubleCoinsProduction.OnClick_Watch"));
    // The video plays its 5 s; the boost starts when its reward arrives.
    std::int64_t rewardedAt = 0;
    // The time is worked out before each frame runs, so when the loop stops rewardedAt is the
    // clock of the frame that started the boost. The 400 frames bound the wait if no reward comes.
    for (int i = 0; i < 400 && !w.boost().isActivated; ++i) {
        rewardedAt = w.now() + TicksFromSeconds(GameAppWorld::kFrame);
        w.Frames(1);
    }
    ASSERT_TRUE(w.boost().isActivated);
    EXPECT_EQ(w.boost().timeToEffectEnd - rewardedAt, 10 * kMinute);
    EXPECT_EQ(w.StoredEnd(), w.Stored(rewardedAt + 10 * kMinute));
    w.Frames(1);
    // A full bar stands for the two-hour cap of 7200 s, so ten minutes fill a twelfth of it. One
    // frame has already passed, hence the tolerance.
    EXPECT_NEAR(w.boost().TimerSliderImg->fillAmount, 600.0 / 7200, 1e-4);
    EXPECT_EQ(w.boost().TimerText->text, "0h:10m");
    EXPECT_EQ(w.boost().BoostText->text, "0h:10m");
    EXPECT_TRUE(w.boost().AvatarEffectEnabled->activeSelf());
    EXPECT_FALSE(w.boost().AvatarEffectDisabled->activeSelf());
    EXPECT_TRUE(w.boost().timerIndicator->activeSelf());
    EXPECT_TRUE(w.boost().WatchBtnGO->activeSelf());
    nlohmann::json state = w.State()["doubleProduction"];
    EXPECT_TRUE(state["active"].get<bool>());
    EXPECT_EQ(state["end"], FormatIsoDateTime(rewardedAt + 10 * kMinute));

    EXPECT_DOUBLE_EQ(w.Produced(5), 1000);
    w.Seconds(60);
    // With the 10 s of Produced(5) about 70 s have gone. The 530 s left are 8 min 50 s and read as
    // nine minutes.
    EXPECT_EQ(w.boost().BoostText->text, "0h:09m") << "started minutes left";
    // Up to the end every tick pays double, then single again.
    std::int64_t toEnd = w.boost().timeToEffectEnd - w.now();
    // Stops 0.1 s before the end, when the last started minute still shows; the 0.2 s after that
    // cross it.
    w.Seconds(SecondsFromTicks(toEnd) - 0.1);
    EXPECT_TRUE(w.boost().isActivated);
    EXPECT_EQ(w.boost().BoostText->text, "0h:01m");
    w.Seconds(0.2);
    EXPECT_FALSE(w.boost().isActivated);
    EXPECT_EQ(w.boost().BoostText->text, "00:00");
    EXPECT_EQ(w.boost().TimerText->text, "0h:00m") << "the panel's clock does not stay at its last minute";
    EXPECT_EQ(w.boost().TimerSliderImg->fillAmount, 0);
    EXPECT_FALSE(w.boost().AvatarEffectEnabled->activeSelf());
    EXPECT_FALSE(w.boost().timerIndicator->activeSelf());
    EXPECT_DOUBLE_EQ(w.Produced(5), 500);
    EXPECT_FALSE(w.State()["doubleProduction"]["active"].get<bool>());
    EXPECT_EQ(w.State()["doubleProduction"]["secondsLeft"].get<double>(), 0);
}

TEST(DoubleCoinsProduction, TheVideoAlsoRefillsEveryFreeCell) {
    // Not a BoostWorld, whose full board would leave nothing to refill. One piece in cell 3 leaves
    // 19 cells free, so the wait below is 1 + 5.7 + 0.5 = 7.2 s.
    GameAppWorld w;
    w.Cheat({{"spawn", {{"tier", 0}, {"cell", 3}}}});
    w.Frames(1);
    w.Steps();
    DoubleCoinsProduction::Instance->VideoWatchedCallback();
    EXPECT_EQ(w.Steps(), std::vector<std::string>{"rewarded_shown_boost"});
    // The refill starts a second later and fills one cell every 0.3 s.
    w.Seconds(1 + 19 * 0.3 + 0.5);
    nlohmann::json state = w.State();
    int free = 0;
    // A cell counts as free when it has neither an item nor a pieces entry.
    for (const auto& cell : state["cells"])
        free += cell["item"].is_null() && !cell.contains("pieces") ? 1 : 0;
    EXPECT_EQ(free, 0);
}

TEST(DoubleCoinsProduction, VideosStackByTheirLengthAndNeverReachMoreThanTwoHoursAhead) {
    struct Case {
        const char* name;
        std::int64_t leftBefore;  // -1: no boost running
        int videos;
        std::int64_t leftAfter;
    };
    const Case cases[] = {
        {"first video", -1, 1, 10 * kMinute},
        {"three videos in a row", -1, 3, 30 * kMinute},
        {"1 h 49 min left takes the next 10 minutes", 109 * kMinute, 1, 119 * kMinute},
        {"1 h 52 min left stops at two hours", 112 * kMinute, 1, 120 * kMinute},
        {"1 h 55 min left gives exactly two hours", 115 * kMinute, 1, 120 * kMinute},
        // Only a damaged store or a clock set back gets here: a whole day ahead is cut to the cap.
        {"a day and an hour left", (24 + 1) * 60 * kMinute, 1, 120 * kMinute},
    };
    BoostWorld w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For -1 the flag is off and the end lies one clock tick in the past. No frame runs before
        // the checks, so the clock stands still and exact comparisons hold.
        w.boost().isActivated = c.leftBefore >= 0;
        w.boost().timeToEffectEnd = w.now() + c.leftBefore;
        // Each start adds 10 minutes and holds the result to 120 from now: 109 + 10 = 119 stays,
        // 112 + 10 = 122 becomes 120. With no boost running, the first start counts from now.
        for (int i = 0; i < c.videos; ++i) w.boost().DoubleProductionStart();
        EXPECT_EQ(w.boost().timeToEffectEnd - w.now(), c.leftAfter);
        EXPECT_EQ(w.StoredEnd(), w.Stored(w.now() + c.leftAfter));
    }
}

TEST(DoubleCoinsProduction, TheWatchButtonShowsOnlyWithLessThan115MinutesLeft) {
    BoostWorld w;
    // Set when the boost started, not left at zero (which would hide the button after any video).
    EXPECT_EQ(w.boost().timeToHideWatchButtonMin, 115);
    struct Case {
        std::int64_t left;
        bool shown;
    };
    for (Case c : {Case{116 * kMinute, false}, Case{114 * kMinute, true}, Case{10 * kMinute, true}}) {
        // The start comes first because it moves the end itself. The wanted time left is then
        // written over it, and one frame updates the button.
        w.boost().DoubleProductionStart();
        w.boost().timeToEffectEnd = w.now() + c.left;
        w.Frames(1);
        EXPECT_EQ(w.boost().WatchBtnGO->activeSelf(), c.shown) << SecondsFromTicks(c.left) / 60;
    }
}

TEST(DoubleCoinsProduction, TheTicketExtensionGoesPastTheCapAndTheBarStaysFull) {
    BoostWorld w;
    w.boost().DoubleProductionStart();
    w.boost().timeToEffectEnd = w.now() + 118 * kMinute;
    // 118 + 10 = 128 minutes: the ticket adds as much as a video but skips the cap. The frame that
    // follows must not take this for a clock set back and cut it.
    w.boost().ExtendBonus();
    EXPECT_EQ(w.boost().timeToEffectEnd - w.now(), 128 * kMinute);
    w.Frames(1);
    EXPECT_GT(w.boost().timeToEffectEnd - w.now(), 127 * kMinute) << "no clock was set back";
    // 128 of 120 minutes would overfill the bar, so the fill is held at 1 while the text goes on
    // showing the real time left.
    EXPECT_EQ(w.boost().TimerSliderImg->fillAmount, 1);
    EXPECT_EQ(w.boost().TimerText->text, "2h:08m");
}

TEST(DoubleCoinsProduction, TheLengthTextReadsAsThePanelSaysIt) {
    struct Case {
        int minutes;
        const char* text;
    };
    // From 60 minutes on the text gives hours, cut to two decimals and not rounded: 61 / 60 =
    // 1.016 gives 1.01 and 100 / 60 = 1.666 gives 1.66. Trailing zeros are dropped, and 126 has to
    // come out as 2.1, not 2.09.
    for (Case c : {Case{10, "10 MINUTES"}, Case{59, "59 MINUTES"}, Case{60, "1 HOUR"}, Case{61, "1.01 HOURS"},
                   Case{90, "1.5 HOURS"}, Case{100, "1.66 HOURS"}, Case{120, "2 HOURS"},
                   Case{135, "2.25 HOURS"}, Case{126, "2.1 HOURS"}})
        EXPECT_EQ(DoubleCoinsProduction::TimeFormat(c.minutes), c.text) << c.minutes;
}

TEST(DoubleCoinsProduction, ABoostLengthOutsideOneToTwoHoursIsRefused) {
    BoostWorld w;
    w.boost().SetX2BoostLength(30);
    EXPECT_EQ(w.boost().boostDurationForOneVideoMin, 30);
    // The limit for hiding the button follows the length: 10 minutes go with 115 and 30 with 95, a
    // sum of 125 both times.
    EXPECT_EQ(w.boost().timeToHideWatchButtonMin, 95);
    // A refused length leaves the last accepted one in force.
    for (int bad : {0, -10, 121}) w.boost().SetX2BoostLength(bad);
    EXPECT_EQ(w.boost().boostDurationForOneVideoMin, 30);
    EXPECT_TRUE(w.Logged("DoubleCoinsProduction: boost length 0 minutes refused"));
}

// --- Across restarts and clock changes ---------------------------------------------------------

TEST(DoubleCoinsProduction, ARestartDuringABoostResumesItWithItsTimerAndShine) {
    BoostWorld w;
    w.boost().VideoWatchedCallback();
    // Kept to show that the restart resumes the same absolute end and does not grant a new ten
    // minutes.
    std::int64_t end = w.boost().timeToEffectEnd;
    w.Seconds(120);
    w.app().Restart();
    w.Frames(1);
    // The save brings the board back; the new scene rebuilt the production table.
    Engine::GameMath::SetValueIntoMinionsProduceList(0, 5);
    w.Seconds(3);
    int pieces = 0;
    nlohmann::json state = w.State();
    for (const auto& cell : state["cells"]) pieces += cell["item"].is_object() ? 1 : 0;
    EXPECT_EQ(pieces, 20);
    DoubleCoinsProduction& boost = w.boost();
    EXPECT_TRUE(boost.isActivated);
    EXPECT_EQ(boost.timeToEffectEnd, end);
    // About 123 s are used up, so 477 s are left; 7 min 57 s show as eight started minutes.
    EXPECT_EQ(boost.BoostText->text, "0h:08m");
    EXPECT_TRUE(boost.timerIndicator->activeSelf()) << "a restored boost shows its time too";
    EXPECT_TRUE(boost.AvatarEffectEnabled->activeSelf());
    EXPECT_DOUBLE_EQ(w.Produced(5), 1000);
    // The shine comes 5 s after the start and again every 30 s.
    EXPECT_TRUE(boost.ButtonShine->activeSelf());
    // About 13 s have passed since the restart. Another 30 s reach 43 s, past the repeat at 35 s.
    // The 31 s after the new video reach 74 s, past the 65 s at which the next repeat would have
    // come.
    boost.StopBounceEffect();
    w.Seconds(30);
    EXPECT_TRUE(boost.ButtonShine->activeSelf());
    // A video while it runs ends the shine's repeats.
    boost.DoubleProductionStart();
    EXPECT_FALSE(boost.ButtonShine->activeSelf());
    w.Seconds(31);
    EXPECT_FALSE(boost.ButtonShine->activeSelf());
}

TEST(DoubleCoinsProduction, AClockSetBackPastTheGuardsHoldBringsTheEndBackToTheCap) {
    BoostWorld w;
    w.boost().VideoWatchedCallback();
    w.Seconds(1);
    // While running; three days back is past what the clock guard holds, so the clock is followed.
    w.app().MoveClock(-3 * 86400);
    w.Frames(1);
    EXPECT_EQ(w.boost().timeToEffectEnd - w.now(), 120 * kMinute);
    EXPECT_EQ(w.StoredEnd(), w.Stored(w.boost().timeToEffectEnd));
    EXPECT_TRUE(w.Logged("DoubleCoinsProduction: the boost would end "));
    EXPECT_EQ(w.boost().BoostText->text, "2h:00m");

    // While the app was closed.
    w.app().Background();
    w.app().MoveClock(-3 * 86400);
    w.app().Restart();
    w.Frames(1);
    EXPECT_TRUE(w.boost().isActivated);
    EXPECT_LE(w.boost().timeToEffectEnd - w.now(), 120 * kMinute);
    EXPECT_GT(w.boost().timeToEffectEnd - w.now(), 119 * kMinute);
}

TEST(DoubleCoinsProduction, AStoredEndThatCannotBeRightIsReadSafely) {
    // `left`: what remains once the new start has read the end, one frame after it was stored.
    constexpr std::int64_t kFrameTicks = 250'000;
    struct Case {
        const char* name;
        // The text depends on the clock of the world made for the case, so the case holds a
        // function that builds it. Lambdas without captures convert to this pointer type.
        std::string (*end)(BoostWorld&);
        bool active;
        std::int64_t left;
    };
    const Case cases[] = {
        {"unreadable text", [](BoostWorld&) { return std::string("tomorrow"); }, false, 0},
        {"a year ahead is cut to the cap",
         [](BoostWorld& w) { return w.Stored(w.now() + 365 * 24 * 60 * kMinute); }, true, 120 * kMinute},
        {"one ticket extension past the cap is kept",
         [](BoostWorld& w) { return w.Stored(w.now() + 128 * kMinute); }, true, 128 * kMinute - kFrameTicks},
        {"already over", [](BoostWorld& w) { return w.Stored(w.now() - kMinute); }, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoostWorld w;
        w.app().Background();
        // Written after Background() and before Restart(), so a save made on leaving comes first
        // and the new start reads this value.
        w.app().store().SetString(DoubleCoinsProduction::kEndKey, c.end(w));
        w.app().Restart();
        w.Frames(1);
        EXPECT_EQ(w.boost().isActivated, c.active);
        if (c.active) {
            // A kept end stays put while one frame passes, hence 128 minutes less a frame. A cut
            // end is set from the clock of that frame, hence exactly 120.
            EXPECT_EQ(w.boost().timeToEffectEnd - w.now(), c.left);
        } else {
            EXPECT_FALSE(w.boost().timerIndicator->activeSelf());
        }
    }
}

TEST(DoubleCoinsProduction, TheOfflinePayOutAddsTheBonusForTheBoostedTimeAway) {
    BoostWorld w;
    w.boost().VideoWatchedCallback();
    w.Seconds(62);  // 538 s of boost left at the quit, a doubled tick just paid
    std::int64_t leftAtQuit = w.boost().timeToEffectEnd - w.now();
    w.app().Background();
    // The welcome-back delay counts as time away: the clock jump covers 1200 s less the delay, and
    // the running frames after the return cover the rest.
    w.app().MoveClock(1200 - WelcomeBack::kLoadDelaySeconds);
    w.app().Foreground();
    w.Seconds(WelcomeBack::kLoadDelaySeconds);
    w.Frames(1);
    ASSERT_TRUE(WelcomeBack::Instance->Panel->activeSelf());
    // The boost ended while the app was away; the board's last ticks since the return were single.
    EXPECT_FALSE(w.boost().isActivated);
    EXPECT_DOUBLE_EQ(WelcomeBack::Instance->WeaponProduceCPS(), 100);
    int boosted = static_cast<int>(leftAtQuit / kTicksPerSecond);
    EXPECT_EQ(boosted, 538);
    // Twenty minutes away pay 12000; the boosted 538 s of them add a quarter of their share.
    double base = 12000;
    // 538 / 1200 is a share of about 0.448, so the bonus is 12000 * 0.448 * 0.25, about 1345, and
    // the total about 13345. The comparison is tight enough that the float rounding of the share
    // matters.
    float share = static_cast<float>(boosted) / 1200.0f;
    EXPECT_DOUBLE_EQ(WelcomeBack::Instance->earnedCoins, base + base * share * 0.25);
    EXPECT_EQ(WelcomeBack::Instance->AdBoostTimeText->text, "0h:08m:58s");
}

}  // namespace
}  // namespace mf
