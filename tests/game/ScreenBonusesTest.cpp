/*
 * Runs the whole game and checks the bonuses that pay or help on screen: free coins, the flying
 * item, the gem rain, the golden finger trial and the tap flash. Each test builds its own world,
 * which starts the app, then presses buttons by action name and reads the result from the feature
 * singletons, the wallet and the store. Time moves in two ways: Seconds and Frames run game
 * frames, while MoveClock shifts the clock between frames, so a test runs a frame after it before
 * reading the effect. The small accessors look up Instance at each call, which lets a test go on
 * after a restart without a pointer from the session before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/UI.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/board/UIManager.h"
#include "game/boosts/FallingGem.h"
#include "game/boosts/FlyingItemMove.h"
#include "game/boosts/FlyingItemReward.h"
#include "game/boosts/FlyingItemTimer.h"
#include "game/boosts/FreeCoinsTimer.h"
#include "game/boosts/FreeCoinsWithTimer.h"
#include "game/boosts/GemsRain.h"
#include "game/boosts/GoldenFinger.h"
#include "game/boosts/ScreenTap.h"
#include "game/boosts/ScreenTapObject.h"
#include "game/protocol/DropsOps.h"
#include "game/shell/StickyFingerBoxSpawner.h"
#include "tests/game/ScreenBonusesWorld.h"

namespace mf {
namespace {

using testing::ScreenBonusesWorld;
namespace Free = Features::FreeCoinsWithTimer;
namespace Flying = Features::FlyingItem;

// A board with every cell open and no piece, so nothing produces, and the drops stopped: the
// wallet moves only by what a bonus pays.
class QuietWorld : public ScreenBonusesWorld {
  public:
    // The first argument passes no device options and `true` opens the locked cells. The bar is
    // stopped after the base has built the game, since Clicker::Instance has to exist by then.
    QuietWorld() : ScreenBonusesWorld({}, true) { Clicker::Instance->StopTimer(); }
    // Stops the bar again for a world that has run frames since its construction, as FlyingWorld
    // does after its first three seconds.
    void Quiet() { Clicker::Instance->StopTimer(); }
    std::int64_t now() { return app().services().clock->NowLocalTicks(); }
    // Gives the stored form of a local time, encoded with the app's own clock. Tests use it both
    // to compare a key exactly and to plant an end time of their own.
    std::string Stored(std::int64_t localTicks) {
        return EncodeStoredDateTime(localTicks, *app().services().clock);
    }
};

// --- free coins ---------------------------------------------------------------------------------

Free::FreeCoinsWithTimer& FreeCoins() {
    return *Free::FreeCoinsWithTimer::Instance;
}
Free::Timer& FreeTimer() {
    return *FreeCoins().timer;
}

// A player past tier 6 with a base income of 5 coins a second, the button on screen.
class FreeCoinsWorld : public QuietWorld {
  public:
    // Tier 7 is the first past 6, and 3.1 s of frames give the button time to appear. The income
    // is set last, directly before the test body, so a claim of three minutes is worth 5 * 180 =
    // 900 coins.
    FreeCoinsWorld() {
        MinionsManager::Instance->LastUnlockedMinion = 7;
        Seconds(3.1);
        GameManager::Instance->CoinsSec = 5;
    }
    // Opens the panel, claims, and returns how much the wallet grew. It checks with EXPECT because
    // the fatal ASSERT macros need a function that returns void, so a failed click is reported and
    // the difference is still returned.
    double Claim() {
        double before = coins();
        EXPECT_TRUE(Click("Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_OpenPanel"));
        EXPECT_TRUE(Click("Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_GetReward"));
        return coins() - before;
    }
};

TEST(FreeCoins, TheButtonShowsPastTierSixAndAClaimPaysThreeMinutesOfBaseIncomeOnce) {
    {
        // The braces end this world before the next one is built: both games would be reached
        // through the same static Instance pointers.
        QuietWorld early;
        early.Seconds(3.1);
        EXPECT_FALSE(FreeCoins().button->activeSelf()) << "tier 0";
        // The tier rises after the first look at the button, so this covers a player who gets
        // there in mid-session, with no restart between.
        MinionsManager::Instance->LastUnlockedMinion = 7;
        early.Frames(1);
        EXPECT_TRUE(FreeCoins().button->activeSelf()) << "reached during the session";
    }

    FreeCoinsWorld w;
    ASSERT_TRUE(FreeCoins().button->activeSelf());
    EXPECT_EQ(FreeCoins().rewardOnSceneText->text, "FREE!");
    ASSERT_TRUE(w.Click("Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_OpenPanel"));
    EXPECT_EQ(FreeCoins().rewardText->text, "900");
    EXPECT_TRUE(FreeCoins().claimButton->activeSelf());
    double before = w.coins();
    // Two taps reach the claim in one frame: one pays.
    FreeCoins().OnClick_GetReward();
    // Both calls go straight to the handler, so a hidden or grey button cannot be what stops the
    // second payment.
    FreeCoins().OnClick_GetReward();
    EXPECT_DOUBLE_EQ(w.coins() - before, 900);
    EXPECT_EQ(UIManager::Instance->TotalCoinsText->text, "900") << "the label follows at once";
    EXPECT_FALSE(FreeCoins().isAvailable);
    EXPECT_FALSE(FreeCoins().claimButton->activeSelf());
    EXPECT_EQ(FreeCoins().rewardText->text, "");
    EXPECT_EQ(FreeCoins().rewardOnSceneText->text, "") << "the button shows the wait instead";
    EXPECT_EQ(FreeTimer().timer1Text->text, "free in: 2h:00m");
    EXPECT_EQ(FreeTimer().timer2Text->text, "2h:00m");
    EXPECT_EQ(w.store().GetInt("UserGotFreeCoinsAtLeastOnce"), 1);
    // The test runs no frame between the claim and this line, so now() is still the moment of the
    // claim and the stored text can be compared exactly: two hours are 7200 s.
    EXPECT_EQ(w.store().GetString("TimeToNextFreeCoins"), w.Stored(w.now() + 7200 * kTicksPerSecond));
}

TEST(FreeCoins, TheTwoHourWaitRunsAcrossARestartAndAClockChange) {
    FreeCoinsWorld w;
    ASSERT_DOUBLE_EQ(w.Claim(), 900);
    // Kept in ticks, so that the check after the restart shows the same end and not a wait started
    // anew.
    std::int64_t end = FreeTimer().timeToEnd;
    w.Seconds(61);
    // 7200 - 61 = 7139 s is 1 h 58 min 59 s, and the label reads 1h:59m: the minutes are not
    // floored.
    EXPECT_EQ(FreeTimer().timer1Text->text, "free in: 1h:59m");
    EXPECT_NEAR(FreeTimer().timerSliderImg->fillAmount, (7200 - 61) / 7200.0, 1e-4);

    // The app goes for an hour; the wait went on meanwhile.
    w.app().Background();
    // Moved while the app is in the background, so the hour passes without a single frame to count
    // it.
    w.app().MoveClock(3600);
    w.app().Restart();
    w.Frames(1);
    // Set again for the new session, so that the refused claim below comes from the wait and not
    // from a low tier.
    MinionsManager::Instance->LastUnlockedMinion = 7;
    w.Seconds(3.1);
    EXPECT_TRUE(FreeTimer().isActivated);
    EXPECT_EQ(FreeTimer().timeToEnd, end);
    EXPECT_FALSE(FreeCoins().isAvailable);
    EXPECT_FALSE(w.Click("Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_GetReward"));

    // The clock set back by three days, past what the clock guard holds: the wait never reaches
    // further than two hours.
    w.app().MoveClock(-3 * 86400);
    // About 59 minutes were left. With the clock three days back the stored end would lie some 73
    // hours ahead, so this frame cuts it to now + 7200 s, both in the timer and in the store.
    w.Frames(1);
    EXPECT_EQ(FreeTimer().timeToEnd, w.now() + 7200 * kTicksPerSecond);
    EXPECT_EQ(w.store().GetString("TimeToNextFreeCoins"), w.Stored(FreeTimer().timeToEnd));
    EXPECT_TRUE(w.Logged("FreeCoins.Timer: the wait would end"));
    // Two hours later the coins wait again.
    w.app().MoveClock(7200);
    w.Frames(1);
    EXPECT_TRUE(FreeCoins().isAvailable);
    EXPECT_EQ(FreeTimer().timer2Text->text, "FREE!");
    EXPECT_EQ(FreeTimer().timer1Text->text, "");
    EXPECT_EQ(FreeCoins().rewardOnSceneText->text, "FREE!");
    // The 5 coins a second given by FreeCoinsWorld belonged to the session before the restart, so
    // the income is set again for the 900 expected below.
    GameManager::Instance->CoinsSec = 5;
    EXPECT_DOUBLE_EQ(w.Claim(), 900);
}

TEST(FreeCoins, AStoredEndThatCannotBeRightNeverBlocksTheCoins) {
    struct Case {
        const char* name;
        double aheadSeconds;  // NaN: unreadable text
        bool waits;
        double left;
    };
    // An end 1e9 s ahead is cut to the longest wait, 7200 s. One that passed 60 s ago and a text
    // that is no date both count as no wait, so the coins are available at once.
    for (const Case& c : {Case{"far future", 1e9, true, 7200}, Case{"past", -60, false, 0},
                          Case{"unreadable", std::nan(""), false, 0}}) {
        QuietWorld w;
        // isnan picks the case because NaN compares unequal to everything, itself included, so ==
        // could not find it.
        std::string text = std::isnan(c.aheadSeconds) ? std::string("tomorrow")
                                                      : w.Stored(w.now() + TicksFromSeconds(c.aheadSeconds));
        // The flag goes in beside the end time, so the restarted game reads as one whose player
        // has claimed before.
        w.StoreAndRestart({{"UserGotFreeCoinsAtLeastOnce", 1}}, {{"TimeToNextFreeCoins", text}});
        EXPECT_EQ(FreeTimer().isActivated, c.waits) << c.name;
        EXPECT_EQ(FreeCoins().isAvailable, !c.waits) << c.name;
        // The tolerance of 0.1 s covers the frame of 1/40 s that StoreAndRestart runs after the
        // restart.
        EXPECT_NEAR(FreeTimer().SecondsLeft(), c.left, 0.1) << c.name;
    }
}

TEST(FreeCoins, AnIncomeThatIsNoAmountTakesNothing) {
    // Multiplied by 180 s, -3 would take 540 coins away, and NaN or infinity would spoil the
    // wallet for good, since no later sum brings it back to a finite number. Zero would pay
    // nothing and still cost the player a two-hour wait.
    for (double rate : {-3.0, std::nan(""), 0.0, std::numeric_limits<double>::infinity()}) {
        FreeCoinsWorld w;
        GameManager::Instance->CoinsSec = rate;
        double before = w.coins();
        ASSERT_TRUE(w.Click("Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_OpenPanel"));
        EXPECT_FALSE(FreeCoins().claimButton->GetComponent<Button>()->interactable) << rate;
        EXPECT_EQ(FreeCoins().rewardText->text, "") << rate;
        // A tap that reaches the grey button all the same.
        FreeCoins().OnClick_GetReward();
        // Compared exactly. A wallet turned into NaN fails here too, as NaN equals nothing.
        EXPECT_EQ(w.coins(), before) << rate;
        // A refused claim must not use up the offer: the coins stay available and no wait starts.
        EXPECT_TRUE(FreeCoins().isAvailable) << rate;
        EXPECT_FALSE(FreeTimer().isActivated) << rate;
    }
}

TEST(FreeCoins, APanelOpenWhenTheWaitEndsOffersTheIncomeOfNow) {
    FreeCoinsWorld w;
    ASSERT_DOUBLE_EQ(w.Claim(), 900);
    EXPECT_FALSE(FreeCoins().claimButton->activeSelf());
    EXPECT_TRUE(FreeCoins().panel->activeSelf()) << "the panel stays open";
    // The board earns twice as much by the time the wait ends, the panel still open.
    GameManager::Instance->CoinsSec = 10;
    // One second past the end of the wait, so the single frame below is enough to end it.
    w.app().MoveClock(7201);
    w.Frames(1);
    ASSERT_TRUE(FreeCoins().claimButton->activeSelf());
    EXPECT_TRUE(FreeCoins().claimButton->GetComponent<Button>()->interactable);
    // 10 coins a second for 180 s make 1800, shown in the short form. The text has to be worked
    // out anew when the wait ends, as the panel was not opened again.
    EXPECT_EQ(FreeCoins().rewardText->text, "1.80 K");
    double before = w.coins();
    ASSERT_TRUE(w.Click("Features.FreeCoinsWithTimer.FreeCoinsWithTimer.OnClick_GetReward"));
    EXPECT_DOUBLE_EQ(w.coins() - before, 1800) << "not the 900 of the last claim";
}

// --- flying item --------------------------------------------------------------------------------

Flying::Timer& FlyingTimer() {
    return *Flying::Timer::Instance;
}
GameObject& Item() {
    return *FlyingTimer().flyingItem;
}

// A player past tier 1: the countdown starts 3 s after creation.
class FlyingWorld : public QuietWorld {
  public:
    // Tier 2 is the first past 1. The three seconds bring the countdown to its start, so the tests
    // measure their 40 s from the end of this constructor.
    FlyingWorld() {
        MinionsManager::Instance->LastUnlockedMinion = 2;
        Seconds(3);
        Quiet();
    }
    // Runs frames until the item is on screen (at most `seconds`).
    bool UntilFlying(double seconds) {
        // A second is 40 frames, so a limit of 41 s allows 1640 of them. The loop ends early once
        // the item flies, and the return value tells that apart from running out of time.
        for (int i = 0; i < seconds * 40 && !FlyingTimer().Flying(); ++i) Frames(1);
        return FlyingTimer().Flying();
    }
};

TEST(FlyingItem, TheItemFliesFortySecondsLaterAndPaysAQuarterOfTheWeaponTierPriceAfterItsVideo) {
    FlyingWorld w;
    ASSERT_TRUE(FlyingTimer().timerStarted);
    // Together with the 0.2 s allowed below, this brackets the take-off between 39.9 and 40.1 s.
    w.Seconds(39.9);
    EXPECT_FALSE(FlyingTimer().Flying());
    ASSERT_TRUE(w.UntilFlying(0.2));
    // From the first waypoint, one frame of flight in.
    EXPECT_NEAR(Item().rect.anchoredPosition.y, Item().GetComponent<Flying::Move>()->waypoints[0].y, 6);
    w.Seconds(1);
    w.Steps();

    // The weapon-tier upgrade's next price is 1000.
    w.WatchThrough("Features.FlyingItem.ButtonHandler.OnClick");
    EXPECT_FALSE(FlyingTimer().Flying());
    // A quarter of 1000.
    EXPECT_DOUBLE_EQ(Flying::Timer::Instance->gameObject().GetComponent<Flying::Reward>()->rewardValue, 250);
    EXPECT_EQ(w.ConfirmationText(), "YOU GOT 250 COINS BOOST! NICE!");
    std::vector<std::string> steps = w.Steps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "rewarded_shown_flying_item"), steps.end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), "video_ads_watch:watched (rewarded flying_item)"),
              steps.end());
    double before = w.coins();
    w.CloseConfirmation();
    // The reward reaches the wallet when the coin lands, not when the panel closes, so the amount
    // is read once here and again after three more seconds.
    EXPECT_EQ(w.coins(), before) << "the coin is still in the air";
    w.Seconds(3);
    EXPECT_DOUBLE_EQ(w.coins() - before, 250);
    EXPECT_TRUE(FlyingTimer().timerStarted) << "the next flight counts down";
    // currTimer counts up from 0. The 0.6 s inside CloseConfirmation and the 3 s above make about
    // 3.6 s, so a value under 4 shows a countdown that began with this reward.
    EXPECT_LT(FlyingTimer().currTimer, 4);
}

TEST(FlyingItem, AnItemNotTappedFinishesItsFlightAndTheCountdownStartsAgain) {
    // Fixed frames of 1/40 s, the window's uneven ones, and a slower flight.
    for (float speed : {0.42f, 0.37f}) {
        for (bool uneven : {false, true}) {
            FlyingWorld w;
            // At 0.42 the three legs take 3 / 0.42 = 7.1 s, at 0.37 they take 8.1 s.
            Item().GetComponent<Flying::Move>()->SetSpeed(speed);
            ASSERT_TRUE(w.UntilFlying(41));
            // A fixed seed gives the same uneven frames at each run, so a failure can be repeated.
            Random jitter(7);
            double flown = 0;
            // The limit of 30 s turns an item that hangs in the air into a failed check instead of
            // an endless loop.
            while (FlyingTimer().Flying() && flown < 30) {
                // The uneven frame is half the usual one plus a random share, so the legs end at
                // changing points within a frame. It goes through app().Frame because Frames has a
                // fixed step.
                float dt = uneven ? ScreenBonusesWorld::kFrame * (0.5f + jitter.Value())
                                  : ScreenBonusesWorld::kFrame;
                w.app().Frame(dt);
                flown += dt;
            }
            EXPECT_FALSE(FlyingTimer().Flying()) << speed << (uneven ? " uneven" : " even");
            // Three legs of 1/speed seconds each, and the item does not hang past its last waypoint.
            EXPECT_NEAR(flown, 3 / speed, 0.3) << speed << (uneven ? " uneven" : " even");
            EXPECT_TRUE(FlyingTimer().timerStarted);
        }
    }
}

TEST(FlyingItem, TheItemWaitsForAVideoAndAClosedScreen) {
    FlyingWorld w;
    // This stops new videos from loading, but one loaded earlier is still there, so the steps
    // below have to use it up first.
    w.ads().SetFill(false);
    // The video loaded at start is used up by another purpose.
    ASSERT_TRUE(w.Click("DoubleCoinsProduction.OnClick_OpenHUD"));
    w.WatchThrough("DoubleCoinsProduction.OnClick_Watch");
    ASSERT_TRUE(w.Click("DoubleCoinsProduction.OnClick_CloseHUD"));
    // Longer than the 40 s countdown, with no panel open, so the missing video is the one thing
    // left to hold the item back.
    w.Seconds(45);
    EXPECT_FALSE(FlyingTimer().Flying()) << "no video loaded";
    w.ads().SetFill(true);
    ASSERT_TRUE(w.Click("DoubleCoinsProduction.OnClick_OpenHUD"));
    // Now the reasons are swapped: videos may load again while the open panel keeps the item
    // waiting.
    w.Seconds(5);
    EXPECT_FALSE(FlyingTimer().Flying()) << "a panel is open";
    ASSERT_TRUE(w.Click("DoubleCoinsProduction.OnClick_CloseHUD"));
    // Checked first so that a failure of the next line points at the item and not at a video that
    // never loaded.
    ASSERT_TRUE(AdsManager::Instance->IsVideoAvailable());
    EXPECT_TRUE(w.UntilFlying(1.05)) << "within a second of a free screen and a loaded video";
}

TEST(FlyingItem, APathOfFewerThanTwoPointsIsNotFlown) {
    FlyingWorld w;
    // A single point gives no leg to fly along.
    Item().GetComponent<Flying::Move>()->waypoints = {{0, 0}};
    ASSERT_TRUE(w.UntilFlying(41));
    // The item does take off, then gives the flight up within these two frames. The countdown has
    // to start again, or one bad path would end the flights for the rest of the session.
    w.Frames(2);
    EXPECT_FALSE(FlyingTimer().Flying());
    EXPECT_TRUE(FlyingTimer().timerStarted);
    EXPECT_TRUE(w.Logged("FlyingItem.Move: the item has fewer than two waypoints"));
}

// --- gem rain -----------------------------------------------------------------------------------

GemsRain::GemsRain& Rain() {
    return *GemsRain::GemsRain::Instance;
}

TEST(GemsRain, AtStormLevelFiveARainOfFifteenGemsComesEvery150Seconds) {
    ScreenBonusesWorld w({}, true);
    ASSERT_TRUE(w.Cheat({{"upgrade", {{"key", "UpgradeMoreStormsLevel"}, {"level", 5}}}})["ok"].get<bool>());
    w.Seconds(1);
    EXPECT_EQ(Rain().timer, 150);
    // After one second 149 s are left, which is 2 min 29 s.
    EXPECT_EQ(Rain().timerText->text, "X-COINS STORM IN 02:29");
    // 1 + 148.9 = 149.9 s, just short of the 150. The next 0.2 s carry the countdown past it.
    w.Seconds(148.9);
    EXPECT_FALSE(Rain().rainActivated);
    w.Seconds(0.2);
    ASSERT_TRUE(Rain().rainActivated);
    EXPECT_TRUE(Rain().darkBackground->activeSelf());
    // All 15 gems are out within this time and still in the air, as the shortest fall lasts 5 s.
    // The rain itself ends within the following second.
    w.Seconds(3.8);
    EXPECT_EQ(Rain().FallingGems(), 15);
    EXPECT_TRUE(Rain().rainActivated);
    w.Seconds(1);
    EXPECT_FALSE(Rain().rainActivated);
    EXPECT_FALSE(Rain().darkBackground->activeSelf());
    EXPECT_LT(Rain().currTimer, 0.3f) << "the next countdown starts from 0";
    // Each gem falls for 5 to 7 s inside the band, then goes; the next rain reuses them.
    w.Seconds(7);
    EXPECT_EQ(Rain().FallingGems(), 0);
    w.Seconds(150);
    // About 157 s have passed since the first rain ended, enough for the 150 s countdown and a
    // second rain. The count of 15 instead of 30 shows that the gems were reused.
    EXPECT_EQ(Rain().GemsMade(), 15);
}

TEST(GemsRain, ATappedGemPaysOneGemOnce) {
    ScreenBonusesWorld w({}, true);
    // Started directly, so the test need not run through the countdown.
    Rain().StartRain();
    w.Seconds(0.3);
    double gems = GameManager::Instance->TotalGems;
    ASSERT_TRUE(w.Click("GemsRain.FallingGem.OnClick_Collect"));
    EXPECT_EQ(GameManager::Instance->TotalGems, gems + 1);
    // Time for another gem to come down, as the tapped one is spent.
    w.Seconds(0.25);
    // Two taps reach one gem in the same frame.
    GemsRain::FallingGem* gem = nullptr;
    // The visit goes through all components, so this keeps the last gem found falling. The
    // Falling() test leaves out pooled gems that are waiting for the next rain.
    w.app().scene().ForEachComponent([&gem](Component& c) {
        if (auto* g = dynamic_cast<GemsRain::FallingGem*>(&c); g && g->Falling()) gem = g;
    });
    ASSERT_NE(gem, nullptr);
    gem->OnClick_Collect();
    gem->OnClick_Collect();
    // One gem from the earlier tap and one from this pair. Three would mean that the second call
    // had paid as well.
    EXPECT_EQ(GameManager::Instance->TotalGems, gems + 2);
    EXPECT_EQ(w.State()["gemRain"]["raining"], true);
}

TEST(GemsRain, TheCountdownReadsMinutesFlooredAndSecondsRounded) {
    struct Case {
        float seconds;
        const char* text;
    };
    // 125.4 s gives 2 full minutes and 5.4 s, so 02:05. Because the minutes are floored before the
    // seconds are rounded, 59.6 s reads 00:60 and not 01:00. Halves go to the even number: 2.5
    // becomes 02 and 3.5 becomes 04. From a full hour on, and for negative or NaN input, the text
    // is 00:00.
    for (const Case& c :
         {Case{125.4f, "02:05"}, Case{59.6f, "00:60"}, Case{150, "02:30"}, Case{2.5f, "00:02"},
          Case{3.5f, "00:04"}, Case{3599.4f, "59:59"}, Case{3600, "00:00"}, Case{0, "00:00"},
          Case{-5, "00:00"}, Case{std::nanf(""), "00:00"}}) {
        // The text is written into the caller's buffer: five characters and the closing zero fit
        // in eight.
        char out[8];
        EXPECT_EQ(GemsRain::GemsRain::TimeFormatFromFloat(c.seconds, out), c.text) << c.seconds;
    }
}

TEST(GemsRain, AWaitThatIsNoPositiveNumberIsRefused) {
    ScreenBonusesWorld w({}, true);
    w.Seconds(1);
    // NaN is in the list because a test such as `wait <= 0` is false for it and would let it
    // through. A refused wait leaves the timer at the 180 s it had.
    for (float wait : {0.0f, -6.0f, std::nanf("")}) {
        Rain().SetTimer(wait);
        EXPECT_EQ(Rain().timer, 180) << wait;
    }
}

// --- golden finger ------------------------------------------------------------------------------

GoldenFinger& Finger() {
    return *GoldenFinger::Instance;
}

// A trial started from the start panel, on a board with a free cell and the drops running.
class TrialWorld : public ScreenBonusesWorld {
  public:
    // Built on ScreenBonusesWorld and not on QuietWorld, whose constructor stops the drop bar that
    // the trial is meant to tap. The order counts: the offer comes first, 0.6 s let its panel
    // open, and the tap then starts the trial.
    TrialWorld() : ScreenBonusesWorld({}, true) {
        Finger().GiveGoldenFingerForFree();
        Seconds(0.6);
        EXPECT_TRUE(Finger().StartPanel->activeSelf());
        EXPECT_TRUE(Click("GoldenFinger.OnClick_TryForFree"));
    }
    std::string Clock() { return Finger().TimerText->text; }
};

TEST(GoldenFinger, TheFreeTrialTapsTheDropBarForFiveMinutes) {
    TrialWorld w;
    EXPECT_TRUE(GoldenFinger::IsForFreeActivated());
    EXPECT_FALSE(Finger().StartPanel->activeSelf());
    EXPECT_EQ(w.Clock(), "5:00");
    EXPECT_TRUE(Finger().GoldenFingerOnClicker->activeSelf());
    // The bar gets a tenth of a period every 0.15 s besides its own running: a drop about every 1.2 s.
    Clicker& bar = *Clicker::Instance;
    // A freshly started bar leaves room for the 0.3 s measured below, so TimeLeft() does not wrap
    // round to a new period in between.
    Clicker::Instance->StartTimer();
    float before = bar.TimeLeft();
    w.Seconds(0.3);
    // Two taps fit into 0.3 s at one every 0.15 s. The bar should have lost 0.3 s from its own
    // running plus two tap shares of the period.
    EXPECT_NEAR(before - bar.TimeLeft(), 0.3f + 2 * Clicker::kTapShare * bar.Period(), 0.05f);
    w.Seconds(299);
    EXPECT_TRUE(GoldenFinger::IsForFreeActivated());
    // 299.3 s have gone, so 0.7 s are left and the clock shows 0:01, not 0:00, while the trial
    // still runs.
    EXPECT_EQ(w.Clock(), "0:01");
    w.Seconds(1);
    EXPECT_FALSE(GoldenFinger::IsForFreeActivated());
    EXPECT_TRUE(Finger().EndPanel->activeSelf());
    EXPECT_FALSE(Finger().GoldenFingerOnClicker->activeSelf());
    // An end key left behind could start the finished trial again at the next return to the app.
    EXPECT_FALSE(w.store().HasKey(GoldenFinger::kEndKey));
}

TEST(GoldenFinger, ATrialSentToTheBackgroundResumesWithWhatIsLeftAndNeverMore) {
    struct Case {
        const char* name;
        double awaySeconds;
        const char* clock;  // nullptr: the trial is over
    };
    // After 180 of 300 s, 120 s are left. A minute away leaves 60 s, so 1:00. With the clock an
    // hour back the stored end would lie 62 minutes ahead, and the trial keeps its 2:00 instead.
    // Ten minutes away is more than was left, so it is over.
    for (const Case& c : {Case{"a minute away", 60, "1:00"}, Case{"clock set back an hour", -3600, "2:00"},
                          Case{"away longer than the trial", 600, nullptr}}) {
        TrialWorld w;
        w.Seconds(180);
        ASSERT_EQ(w.Clock(), "2:00") << c.name;
        w.app().Background();
        EXPECT_TRUE(w.store().HasKey(GoldenFinger::kEndKey));
        w.app().MoveClock(c.awaySeconds);
        w.app().Foreground();
        // The clock label is read after a frame, so that it shows the time worked out on the
        // return.
        w.Frames(1);
        EXPECT_EQ(GoldenFinger::IsForFreeActivated(), c.clock != nullptr) << c.name;
        if (c.clock) {
            EXPECT_EQ(w.Clock(), c.clock) << c.name;
        }
    }
}

TEST(GoldenFinger, AnEndedTrialNeverComesBackWithATripToTheBackground) {
    TrialWorld w;
    w.Seconds(10);
    // This first trip matters: going to the background stores the trial's end, and ending the
    // trial must then remove that key, or the second trip would bring it back.
    w.app().Background();
    w.app().Foreground();
    ASSERT_TRUE(w.Click("GoldenFinger.OnClick_EndGoldenFinger"));
    EXPECT_FALSE(GoldenFinger::IsForFreeActivated());
    EXPECT_FALSE(Finger().EndPanel->activeSelf()) << "ended by the player: no end panel";
    EXPECT_FALSE(w.store().HasKey(GoldenFinger::kEndKey));
    w.app().Background();
    w.app().Foreground();
    w.Frames(1);
    EXPECT_FALSE(GoldenFinger::IsForFreeActivated());
}

TEST(GoldenFinger, ARestartResumesARunningTrialWithWhatWasLeft) {
    TrialWorld w;
    w.Seconds(100);
    w.app().Restart();
    w.Frames(1);
    EXPECT_TRUE(GoldenFinger::IsForFreeActivated());
    // 300 - 100 = 200 s, which is 3 min 20 s.
    EXPECT_EQ(w.Clock(), "3:20");
}

TEST(GoldenFinger, TheStickyFingerBoxDropsOnceASessionAndItsTapOffersTheTrial) {
    ScreenBonusesWorld w({}, true);
    MinionsManager::Instance->LastUnlockedMinion = 3;
    // With the 2 s below, this brackets the drop at 120 s.
    w.Seconds(119);
    EXPECT_EQ(w.State()["goldenFinger"]["boxCell"], nullptr);
    w.Seconds(2);
    nlohmann::json box = w.State()["goldenFinger"]["boxCell"];
    ASSERT_TRUE(box.is_number());
    Cell& cell = *Map::Instance->Cells[box.get<std::size_t>()];
    // The box occupies its cell like a piece, so nothing else can land there until the tap clears
    // it.
    EXPECT_FALSE(cell.IsEmpty);
    EXPECT_EQ(cell.Item()->name, GoldenFinger::kBoxName);
    ASSERT_TRUE(TapCellOp(w.app(), {{"cell", box}})["ok"].get<bool>());
    w.Frames(1);
    EXPECT_FALSE(cell.HasOccupant());
    EXPECT_TRUE(cell.IsEmpty);
    w.Seconds(0.6);
    EXPECT_TRUE(Finger().StartPanel->activeSelf());
    // Back never throws the trial away.
    EXPECT_TRUE(w.app().Back());
    EXPECT_TRUE(GoldenFinger::IsForFreeActivated());
    // Longer than both the 120 s before a first box and the 300 s of the trial, so neither a
    // repeated wait nor the trial's end brings a second one.
    w.Seconds(400);
    EXPECT_EQ(w.State()["goldenFinger"]["boxCell"], nullptr) << "once a session";
}

// --- tap flash ----------------------------------------------------------------------------------

TEST(ScreenTap, EveryTouchFlashesForAMomentAndTheFlashesArePooled) {
    ScreenBonusesWorld w({}, true);
    auto* tap = Features::ScreenTap::ScreenTap::Instance;
    ASSERT_NE(tap, nullptr);
    // Counts the flashes now on screen. The pool keeps its objects after they fade, so its size
    // alone does not tell.
    auto shown = [tap] {
        int n = 0;
        for (auto* flash : tap->objects) n += flash->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    EventSystem& events = w.app().scene().events();
    // All 25 touches arrive with no frame between them, which asks for more flashes at once than
    // the pool holds.
    for (int i = 0; i < 25; ++i) {
        events.PointerDown(1, {100.0f + i, 200});
        events.PointerUp(1, {100.0f + i, 200});
    }
    w.Frames(1);
    // The pool stops at ten objects, however fast the taps come.
    EXPECT_EQ(tap->objects.size(), 10u);
    EXPECT_EQ(shown(), 10);
    w.Seconds(0.2);
    EXPECT_EQ(shown(), 0);
    // A paused game shows none.
    w.app().scene().time().timeScale = 0;
    events.PointerDown(1, {100, 200});
    events.PointerUp(1, {100, 200});
    w.Frames(1);
    EXPECT_EQ(shown(), 0);
}

}  // namespace
}  // namespace mf
