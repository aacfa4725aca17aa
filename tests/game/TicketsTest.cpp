/*
 * Plays the whole game through claiming tickets, watching videos for them and spending them on
 * boosts, and checks the balance, the panels, the log and the store after each step. Taps go in by
 * handler name through Click, while boards and balances are set through Cheat. Time passes in
 * frames of 1/40 s or by moving the clock, so deadlines and countdowns can be checked to the
 * second. A restart keeps the store but builds the components anew, so they are fetched again
 * after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/MusicSource.h"
#include "engine/UI.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/GameMath.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/config/SimpleVersion.h"
#include "game/events/BoostedProduction.h"
#include "game/events/ClaimTicketsEffect.h"
#include "game/events/DropWeaponBox.h"
#include "game/events/EventsOrderUI.h"
#include "game/events/ExtendBonusForVideo.h"
#include "game/events/FastForwardTime.h"
#include "game/events/FasterWeaponDrop.h"
#include "game/events/MagnetMerge.h"
#include "game/events/TicketActivated.h"
#include "game/events/TicketForVideo.h"
#include "game/events/Tickets.h"
#include "game/progression/UpgradeBase.h"
#include "tests/game/GameAppWorld.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

using testing::GameAppWorld;
using json = nlohmann::json;

// In clock ticks, the unit of now() and timeToGiveTicket. SecondsLeft and MoveClock work in
// seconds, so the two must not be mixed.
constexpr std::int64_t kHour = 60 * kTicksPerMinute;

// The game with the tickets entry on screen (the best tier passed 3).
class TicketsWorld : public GameAppWorld {
  public:
    // The entry is opened here, so a test can tap Tickets.OnClick_Open at once. Tests about the
    // entry itself, or about values read at start, use the plain GameAppWorld.
    explicit TicketsWorld(AppOptions options = FinishedGame()) : GameAppWorld(std::move(options)) {
        ShowEntry();
    }

    Tickets& tickets() { return *Tickets::Instance; }
    // Looks only on the game object that carries Tickets and dereferences the result unchecked, so
    // T has to be a component of that object.
    template <class T>
    T& Get() {
        return *Tickets::Instance->gameObject().GetComponent<T>();
    }
    Tickets::Timer& cooldown() { return Get<Tickets::Timer>(); }
    MagnetMerge& magnet() { return *MagnetMerge::Instance; }
    // The count in memory. Tests that care about the save read kCountKey from the store as well.
    int balance() { return Tickets::Instance->ticketsCount; }
    std::int64_t now() { return app().services().clock->NowLocalTicks(); }
    KeyValueStore& store() { return app().store(); }

    // Sets the best tier by hand and reports a discovery, so no piece has to be on the board. 4 is
    // the lowest tier that opens the entry.
    void ShowEntry() {
        MinionsManager::Instance->LastUnlockedMinion = 4;
        Tickets::Instance->OnMinionDiscovered();
    }
    // Goes through the cheat, which refuses a number outside its range; the assertion then ends
    // this helper but not the calling test.
    void SetBalance(int n) { ASSERT_TRUE(Cheat({{"tickets", n}})["ok"].get<bool>()); }
    // Taps "Nice" and waits for the count-up to credit the tickets.
    void Nice() {
        ASSERT_TRUE(Click("ClaimTicketsEffect.OnClick_Nice"));
        // The count-up is over well within 1.5 s; before that the balance still holds the old
        // number.
        Seconds(1.5);
    }
    // Pairs are tier first, then cell. They go in as one cheat, so all the pieces are on the board
    // before the next frame runs.
    void Spawn(std::initializer_list<std::pair<int, int>> tierAtCell) {
        json spawns = json::array();
        for (auto [tier, cell] : tierAtCell) spawns.push_back({{"tier", tier}, {"cell", cell}});
        ASSERT_TRUE(Cheat({{"spawn", spawns}})["ok"].get<bool>());
        Frames(1);
    }
    // Null for an empty cell. The pointer is good only while the piece lives: a merge or a Destroy
    // ends it, so tests fetch it again afterwards.
    Minion* PieceAt(int cell) {
        GameObject* item = Map::Instance->Cells[static_cast<std::size_t>(cell)]->Item();
        return item ? item->GetComponent<Minion>() : nullptr;
    }
    // -1 marks an empty cell, as tiers begin at 0.
    int TierAt(int cell) {
        Minion* m = PieceAt(cell);
        return m ? m->Index : -1;
    }
};

// --- The balance and the claim -------------------------------------------------------------------

TEST(Tickets, AClaimGivesFiveTicketsOnlyAfterNiceAndStartsATwelveHourCooldown) {
    TicketsWorld w;
    ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
    EXPECT_EQ(w.tickets().ClaimTicketsText->text, "+5");
    EXPECT_TRUE(w.tickets().exclamation->activeSelf());
    ASSERT_TRUE(w.Click("Tickets.Timer.OnClick_Claim"));
    EXPECT_EQ(w.balance(), 0) << "nothing is credited before Nice";
    EXPECT_EQ(w.Get<ClaimTicketsEffect>().ticketsCountText->text, "+5");
    // The claim itself uses up the offer and starts the cooldown; Nice only credits the tickets. A
    // player who leaves the panel open cannot claim twice.
    EXPECT_FALSE(w.State()["claimAvailable"].get<bool>());
    EXPECT_FALSE(w.Click("Tickets.Timer.OnClick_Claim")) << "the grey button takes no claim";
    // Exactly 12 hours, because no time has passed since the claim. The next check expects the
    // same moment in the store, already written before Nice.
    EXPECT_EQ(w.cooldown().timeToGiveTicket - w.now(), 12 * kHour);
    EXPECT_EQ(w.store().GetString(Tickets::Timer::kNextTicketKey),
              EncodeStoredDateTime(w.now() + 12 * kHour, *w.app().services().clock));
    w.Nice();
    EXPECT_EQ(w.balance(), 5);
    EXPECT_EQ(w.store().GetInt(Tickets::kCountKey), 5);
    for (Label* label :
         {w.tickets().ticketsCountText1, w.tickets().ticketsCountText2, w.tickets().ticketsCountText3})
        EXPECT_EQ(label->text, "5");
    EXPECT_TRUE(w.tickets().notificationIcon->activeSelf());
    EXPECT_FALSE(w.tickets().exclamation->activeSelf());
    // Nice took 1.5 s, which leaves 11:59:58.5. The text shows 59, so it does not cut the fraction
    // off.
    EXPECT_EQ(w.cooldown().timerText->text, "11h:59m:59s");
}

TEST(Tickets, TheCooldownHoldsAcrossARestartAndTheButtonComesBackWhenItIsDue) {
    TicketsWorld w;
    ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
    ASSERT_TRUE(w.Click("Tickets.Timer.OnClick_Claim"));
    w.Nice();
    w.app().Restart();
    w.Frames(2);
    // The scene is new after the restart, so the entry is brought up again before it is tapped.
    w.ShowEntry();
    EXPECT_EQ(w.balance(), 5);
    EXPECT_FALSE(w.State()["claimAvailable"].get<bool>()) << "a new launch gives no free claim";
    ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
    EXPECT_FALSE(w.Click("Tickets.Timer.OnClick_Claim"));
    // Leaves 5 s on the cooldown. The next frame takes 0.025 s, and the remaining 4.975 s still
    // read as 05s.
    w.app().MoveClock(w.cooldown().SecondsLeft() - 5);
    w.Frames(1);
    EXPECT_FALSE(w.State()["claimAvailable"].get<bool>());
    EXPECT_EQ(w.cooldown().timerText->text, "0h:00m:05s");
    // 200 frames against the 4.975 s left, so the deadline passes inside this wait and the running
    // timer has to notice it by itself.
    w.Seconds(5);
    EXPECT_TRUE(w.State()["claimAvailable"].get<bool>()) << "due without a restart";
    EXPECT_EQ(w.tickets().ClaimTicketsText->text, "+5");
    EXPECT_TRUE(w.tickets().exclamation->activeSelf());
    EXPECT_EQ(w.cooldown().timerText->text, "");
    ASSERT_TRUE(w.Click("Tickets.Timer.OnClick_Claim"));
    w.Nice();
    EXPECT_EQ(w.balance(), 10);
    EXPECT_FALSE(w.State()["claimAvailable"].get<bool>()) << "the second claim starts the cooldown too";
}

TEST(Tickets, AStoredClaimTimeFurtherAheadThanTheCooldownIsBroughtBackToIt) {
    TicketsWorld w;
    ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
    ASSERT_TRUE(w.Click("Tickets.Timer.OnClick_Claim"));
    // The player moves the device clock back three days, past what the clock guard holds: the next
    // claim would lie 84 hours ahead.
    w.app().MoveClock(-72 * 3600);
    // One frame is enough for the running timer to see a deadline beyond its 12 hours and set it
    // anew, counted from the clock as it now stands.
    w.Frames(1);
    EXPECT_EQ(w.cooldown().timeToGiveTicket - w.now(), 12 * kHour);
    EXPECT_TRUE(w.Logged("Tickets.Timer: \"TimeToNextTicket\" lies"));
    // The corrected time is stored too, or the next start would load the one 84 hours ahead.
    EXPECT_EQ(w.store().GetString(Tickets::Timer::kNextTicketKey),
              EncodeStoredDateTime(w.now() + 12 * kHour, *w.app().services().clock));
    // The same at start, from a damaged store.
    w.store().SetString(Tickets::Timer::kNextTicketKey, EncodeStoredDateTime(w.now() + 400 * kHour, 0));
    w.app().Restart();
    w.Frames(1);
    // An upper bound, not an equality, as a frame has already run since the start. The claim stays
    // locked: a damaged time is shortened, not forgiven.
    EXPECT_LE(w.Get<Tickets::Timer>().SecondsLeft(), 12 * 3600.0);
    EXPECT_FALSE(w.State()["claimAvailable"].get<bool>());
}

// Unlike a time too far ahead, text that is no date gives nothing to shorten, so the player gets
// the claim rather than a lock without an end.
TEST(Tickets, AStoredClaimTimeThatIsNoDateLeavesTheClaimAvailable) {
    GameAppWorld w;
    w.app().store().SetString(Tickets::Timer::kNextTicketKey, "soon");
    w.app().Restart();
    w.Frames(1);
    EXPECT_TRUE(w.State()["claimAvailable"].get<bool>());
    EXPECT_TRUE(w.Logged("Tickets.Timer: stored \"TimeToNextTicket\" 'soon' is no date-time"));
}

TEST(Tickets, ANegativeStoredBalanceReadsAsZero) {
    GameAppWorld w;
    w.app().store().SetInt(Tickets::kCountKey, -7);
    w.app().Restart();
    w.Frames(1);
    EXPECT_EQ(w.State()["tickets"], 0);
    // The log names the value as it was stored, so the damage can be traced after the balance
    // reads 0.
    EXPECT_TRUE(w.Logged("Tickets: stored balance -7 is negative; it reads as 0"));
}

TEST(Tickets, SpendingMoreThanTheBalanceIsRefusedAndChangesNothing) {
    TicketsWorld w;
    w.SetBalance(3);
    EXPECT_FALSE(w.tickets().DecreaseTicketsCount(4));
    // A negative price would add tickets if it were simply subtracted, so it is refused like one
    // that is too high.
    EXPECT_FALSE(w.tickets().DecreaseTicketsCount(-1));
    EXPECT_EQ(w.balance(), 3);
    EXPECT_EQ(w.store().GetInt(Tickets::kCountKey), 3);
    // The whole balance may be spent; only a price above it is refused.
    EXPECT_TRUE(w.tickets().DecreaseTicketsCount(3));
    EXPECT_EQ(w.balance(), 0);
    EXPECT_FALSE(w.tickets().notificationIcon->activeSelf());
    // One value for each way to be wrong: below zero, not whole, a string instead of a number, and
    // too large.
    for (json bad : {json(-1), json(1.5), json("5"), json(2000000)})
        EXPECT_FALSE(w.Cheat({{"tickets", bad}})["ok"].get<bool>()) << bad;
}

TEST(Tickets, TheEntryShowsOnceTheBestTierPassedThreeOrAnEarlierRunGotFurther) {
    // A plain GameAppWorld, since TicketsWorld would have opened the entry already.
    GameAppWorld w;
    Tickets& tickets = *Tickets::Instance;
    EXPECT_FALSE(tickets.ticketsButton->activeSelf());
    // Tier 3 itself is not enough: the best tier has to pass it.
    MinionsManager::Instance->LastUnlockedMinion = 3;
    tickets.OnMinionDiscovered();
    EXPECT_FALSE(tickets.ticketsButton->activeSelf());
    MinionsManager::Instance->LastUnlockedMinion = 4;
    tickets.OnMinionDiscovered();
    EXPECT_TRUE(tickets.ticketsButton->activeSelf());
    EXPECT_TRUE(tickets.eventsUI->activeSelf());

    // At start, from the stored best tier of an earlier run.
    w.app().store().SetInt("HighestMinionLevelEvenReached", 2);
    w.app().Restart();
    w.Frames(1);
    // Read through Instance, because the reference taken at the top belongs to the scene before
    // the restart.
    EXPECT_TRUE(Tickets::Instance->ticketsButton->activeSelf());
}

// --- Grants --------------------------------------------------------------------------------------

TEST(Tickets, OverlappingGrantsAddUpAndEachNiceCreditsWhatItTook) {
    TicketsWorld w;
    auto& effect = w.Get<ClaimTicketsEffect>();
    effect.Activate(5);
    // A second grant before Nice joins the first, 5 + 1 = 6, and a single Nice credits both.
    effect.Activate(1);
    EXPECT_EQ(effect.ticketsCountText->text, "+6");
    w.Nice();
    EXPECT_EQ(w.balance(), 6);

    // A grant that arrives while the panel flies away keeps it up for its own Nice.
    effect.Activate(5);
    ASSERT_TRUE(w.Click("ClaimTicketsEffect.OnClick_Nice"));
    w.Seconds(0.2);
    // The first Nice has taken its five by now, so this ticket starts a new sum. At 0.7 s the
    // panel is still up and shows +1, not +6. At 1.7 s the five are in, 6 + 5 = 11, and the second
    // Nice makes it 12.
    effect.Activate(1);
    w.Seconds(0.5);
    EXPECT_TRUE(effect.watchedPanelResult->activeSelf());
    EXPECT_EQ(effect.ticketsCountText->text, "+1");
    w.Seconds(1);
    EXPECT_EQ(w.balance(), 11);
    w.Nice();
    EXPECT_EQ(w.balance(), 12);
    EXPECT_FALSE(effect.watchedPanelResult->activeSelf());
}

TEST(Tickets, TicketsStillOnTheirWayAreCreditedWhenTheAppGoesToTheBackground) {
    TicketsWorld w;
    auto& effect = w.Get<ClaimTicketsEffect>();
    effect.Activate(5);
    // Going to the background credits pending tickets without a tap, since the app may never come
    // back to show the panel.
    w.app().Background();
    EXPECT_EQ(w.balance(), 5);
    EXPECT_EQ(w.store().GetInt(Tickets::kCountKey), 5);
    EXPECT_FALSE(effect.watchedPanelResult->activeSelf());
    w.app().Foreground();
    // Taken by Nice and counting up: credited once, not again when the count-up ends.
    effect.Activate(2);
    ASSERT_TRUE(w.Click("ClaimTicketsEffect.OnClick_Nice"));
    // At 0.6 s the count-up is still running, so Background has to credit the two tickets itself.
    // The 2 s afterwards would let a count-up left running add them again: 9 instead of 5 + 2 = 7.
    w.Seconds(0.6);
    w.app().Background();
    w.app().Foreground();
    w.Seconds(2);
    EXPECT_EQ(w.balance(), 7);
}

TEST(Tickets, FiveTicketVideosThenAThreeHourLockThatARestartKeeps) {
    TicketsWorld w;
    ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
    auto& video = w.Get<TicketForVideo>();
    // Each round stops trying at the first tap that is taken, at the latest after 200 frames or 5
    // s. If no tap is taken, the check for one pending ticket ends the test.
    for (int i = 0; i < TicketForVideo::TICKETS_LIMIT; ++i) {
        // The button is grey until a video has loaded.
        for (int f = 0; f < 200 && !w.Click("TicketForVideo.OnClick_Watch"); ++f) w.Frames(1);
        // Long enough for the video to run to its end and hand over its ticket.
        w.Seconds(6);
        ASSERT_EQ(w.Get<ClaimTicketsEffect>().PendingTickets(), 1) << "video " << i + 1;
        w.Nice();
    }
    EXPECT_EQ(w.balance(), 5);
    EXPECT_EQ(w.State()["ticketVideos"], 0);
    EXPECT_FALSE(video.watchButton->activeSelf());
    EXPECT_FALSE(video.icon->activeSelf());
    // The lock began before the last Nice, so a few seconds are gone already; the lower bound
    // leaves 5 s for that.
    EXPECT_GT(video.SecondsLeft(), 3 * 3600 - 5);
    EXPECT_LE(video.SecondsLeft(), 3 * 3600);

    w.app().Restart();
    w.Seconds(1);
    EXPECT_EQ(w.State()["ticketVideos"], 0) << "a restart during the lock keeps it";
    TicketForVideo& again = w.Get<TicketForVideo>();
    EXPECT_FALSE(again.watchButton->activeSelf());
    // Only hours and minutes are compared, as the seconds depend on how long the steps before
    // took.
    EXPECT_EQ(again.timerText->text.substr(0, 6), "2h:59m");
    // Three full hours are more than what is left, so the lock is over for certain. All five
    // videos come back together, not one by one.
    w.app().MoveClock(3 * 3600);
    w.Frames(1);
    EXPECT_EQ(w.State()["ticketVideos"], 5);
    EXPECT_TRUE(again.watchButton->activeSelf());
    EXPECT_EQ(again.timerText->text, "");
}

TEST(Tickets, TheTicketVideosLeftOutliveARestartAndADamagedCountReadsAsFive) {
    TicketsWorld w;
    ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
    for (int i = 0; i < 2; ++i) {
        for (int f = 0; f < 200 && !w.Click("TicketForVideo.OnClick_Watch"); ++f) w.Frames(1);
        w.Seconds(6);
        w.Nice();
    }
    EXPECT_EQ(w.State()["ticketVideos"], 3);
    w.app().Restart();
    w.Seconds(1);
    EXPECT_EQ(w.State()["ticketVideos"], 3) << "a restart gives no videos back";
    // 0 counts as damaged because no lock runs beside it: without a lock there would be nothing to
    // wait for and no videos for good. 6 is over the limit of 5, -2 is negative, and the last case
    // puts a string under a key that should hold a number.
    for (const char* damaged : {"0", "6", "-2", "text"}) {
        SCOPED_TRACE(damaged);
        // Wrapped in std::string because == on two char pointers compares addresses, not text.
        if (std::string(damaged) == "text")
            w.app().store().SetString(TicketForVideo::kLeftKey, "three");
        else
            w.app().store().SetInt(TicketForVideo::kLeftKey, std::stoi(damaged));
        w.app().Restart();
        w.Seconds(1);
        EXPECT_EQ(w.State()["ticketVideos"], 5);
        EXPECT_TRUE(w.Logged("TicketForVideo: stored \"TicketVideosLeft\" is no count"));
    }
}

TEST(Tickets, AVideoLockFurtherAheadThanThreeHoursIsBroughtBackToThreeHours) {
    GameAppWorld w;
    w.app().store().SetString(
        TicketForVideo::kLockKey,
        EncodeStoredDateTime(w.app().services().clock->NowLocalTicks() + 50 * kHour, 0));
    w.app().Restart();
    w.Seconds(1);
    auto& video = *Tickets::Instance->gameObject().GetComponent<TicketForVideo>();
    // A lock too far ahead is shortened but still holds, so there are no videos until it ends.
    EXPECT_EQ(video.availableTickets, 0);
    EXPECT_LE(video.SecondsLeft(), 3 * 3600.0);
    EXPECT_TRUE(w.Logged("TicketForVideo: \"TimeToAllowUserWatchVideoForTicket\" lies"));
}

// --- Buying the boosts ---------------------------------------------------------------------------

TEST(Tickets, EveryBoostCostsItsPriceExactlyAndIsRefusedBelowIt) {
    // One row for each boost with a fixed price. ran looks for a sign that the boost took effect,
    // either its active flag or its result panel; the lambdas capture nothing, so they fit a plain
    // function pointer.
    struct Case {
        const char* name;
        int cost;
        const char* open;  // the spend panel's opening, or null for a row's own button
        const char* buy;
        bool (*ran)(TicketsWorld&);
    };
    const Case cases[] = {
        {"magnet", 1, nullptr, "MagnetMerge.OnClick_Activate",
         [](TicketsWorld& w) { return w.magnet().isActivated; }},
        {"faster drops", 1, nullptr, "FasterWeaponDrop.OnClick_Activate",
         [](TicketsWorld& w) { return w.Get<FasterWeaponDrop>().isActivated; }},
        {"triple production", 1, nullptr, "BoostedProduction.OnClick_Activate",
         [](TicketsWorld&) { return BoostedProduction::Instance->isActivated; }},
        {"fast forward", 5, "FastForwardTime.OnSpentTicketsPanelOpen", "FastForwardTime.OnClick_Activate",
         [](TicketsWorld& w) { return w.Get<FastForwardTime>().resultPanel->activeSelf(); }},
    };
    for (const Case& c : cases) {
        // Each price is tried one ticket short and then exactly met, in a new world each time, so
        // no boost or balance carries over. For fast forward that is 4 and 5 tickets.
        for (bool enough : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (enough ? " with the price" : " one ticket short"));
            TicketsWorld w;
            // Fast forward sells nothing on an empty board, so a piece has to have produced before
            // the price can decide the outcome.
            w.Spawn({{2, 0}});
            w.Seconds(2);
            w.SetBalance(enough ? c.cost : c.cost - 1);
            double coins = w.coins();
            ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
            if (c.open) {
                ASSERT_TRUE(w.Click(c.open));
                auto& panel = w.Get<FastForwardTime>();
                EXPECT_EQ(panel.buyButton->gameObject().GetComponent<Button>()->interactable, enough);
                EXPECT_EQ(panel.buyButton->sprite, enough ? panel.buyColorfulSpr : panel.buyGraySpr);
            }
            // A grey spend button takes no tap; the row buttons are always tappable and refuse inside.
            EXPECT_EQ(w.Click(c.buy), enough || !c.open);
            EXPECT_EQ(c.ran(w), enough);
            EXPECT_EQ(w.balance(), enough ? 0 : c.cost - 1);
            if (!enough) {
                // A refused purchase pays nothing out; the comparison is exact because no time
                // passes between the two readings.
                EXPECT_EQ(w.coins(), coins);
            }
        }
    }
}

TEST(Tickets, FastForwardPaysTheBoardsLastTickTimes22200) {
    TicketsWorld w;
    // Fixes what a tier 0 piece makes, so the sums below do not hang on the production table.
    Engine::GameMath::SetValueIntoMinionsProduceList(0, 5);
    w.Spawn({{0, 0}, {0, 5}, {0, 10}});
    // Long enough for each of the three pieces to have made its coins at least once; the lump is
    // built from the board's last tick.
    w.Seconds(2.5);
    // Three pieces made 5 coins each on their last tick.
    EXPECT_DOUBLE_EQ(FastForwardTime::Lump(), 15 * 22200.0);
    w.SetBalance(5);
    ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
    ASSERT_TRUE(w.Click("FastForwardTime.OnSpentTicketsPanelOpen"));
    auto& forward = w.Get<FastForwardTime>();
    // 15 coins times 22200 is 333000, which the panel shortens to 333.00 K.
    EXPECT_EQ(forward.previewText->text, "+333.00 K");
    double coins = w.coins();
    ASSERT_TRUE(w.Click("FastForwardTime.OnClick_Activate"));
    // Taken right after the purchase, before the pieces can add coins of their own to the
    // difference.
    EXPECT_DOUBLE_EQ(w.coins() - coins, 333000);
    EXPECT_EQ(forward.resultAmountText->text, "333.00 K");
    EXPECT_FALSE(forward.spentTicketsPanel->activeSelf());
    EXPECT_EQ(w.balance(), 0);
    ASSERT_TRUE(w.Click("FastForwardTime.OnClick_CloseResult"));
    EXPECT_FALSE(forward.resultPanel->activeSelf());
}

TEST(Tickets, FastForwardWithNothingOnTheBoardSellsNothing) {
    TicketsWorld w;
    w.SetBalance(5);
    ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
    ASSERT_TRUE(w.Click("FastForwardTime.OnSpentTicketsPanelOpen"));
    EXPECT_FALSE(w.Click("FastForwardTime.OnClick_Activate"));
    // Calls the handler past the grey button, to show that it refuses by itself and does not lean
    // on the button being off.
    w.Get<FastForwardTime>().OnClick_Activate();
    EXPECT_EQ(w.balance(), 5);
}

TEST(Tickets, TheWeaponsDeliveryIsOfferedOnceTheDeliveryExistsAndTwoTicketsStartIt) {
    TicketsWorld w;
    w.SetBalance(3);
    auto& delivery = w.Get<DropWeaponBox>();
    EXPECT_TRUE(delivery.offerRow->activeSelf());
    EXPECT_EQ(delivery.TicketsCost(), 2);
    delivery.OnClick_Activate();
    // 3 - 2 = 1, which is less than the price of 2, so the second call below has to be refused.
    EXPECT_EQ(w.balance(), 1);
    ASSERT_TRUE(Features::VideoWatchedEffect::Shown());
    EXPECT_EQ(Features::VideoWatchedEffect::Instance->descriptionText->text,
              "18 NEW SKINS DROPPING NOW. cool!");
    // Short of tickets: refused, nothing taken.
    delivery.OnClick_Activate();
    EXPECT_EQ(w.balance(), 1);
}

TEST(Tickets, TriplesProductionWhileItsBannerCountsDown) {
    TicketsWorld w;
    Engine::GameMath::SetValueIntoMinionsProduceList(0, 5);
    w.Spawn({{0, 0}});
    w.SetBalance(1);
    ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
    ASSERT_TRUE(w.Click("BoostedProduction.OnClick_Activate"));
    // The purchase gives 300 s, so after these two the banner stands at 298 s, or 04:58, and the
    // piece makes 3 x 5 = 15.
    w.Seconds(2);
    EXPECT_EQ(w.PieceAt(0)->GetProduceCoinsValue(), 15);
    auto& banner = w.Get<TicketActivated>();
    EXPECT_FALSE(banner.useTicketButton->activeSelf());
    EXPECT_EQ(banner.nameText->text, "X3 COINS PRODUCTION");
    EXPECT_EQ(banner.timerText->text, "04:58");
    // 300 s against the 298 left, so the boost ends within this wait. The piece is then given two
    // seconds to return to 5.
    w.Seconds(300);
    EXPECT_FALSE(BoostedProduction::Instance->isActivated);
    EXPECT_TRUE(banner.useTicketButton->activeSelf());
    w.Seconds(2);
    EXPECT_EQ(w.PieceAt(0)->GetProduceCoinsValue(), 5);
}

// --- Timed boosts --------------------------------------------------------------------------------

TEST(Tickets, FasterDropsHalveTheDropPeriodAndEndAtZero) {
    TicketsWorld w;
    auto& faster = w.Get<FasterWeaponDrop>();
    // Read before the boost, so the checks compare with the period of this world and not with a
    // fixed number.
    float period = Clicker::Instance->Period();
    w.SetBalance(2);
    ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
    ASSERT_TRUE(w.Click("FasterWeaponDrop.OnClick_Activate"));
    EXPECT_FLOAT_EQ(Clicker::Instance->Period(), period * 0.5f);
    EXPECT_FLOAT_EQ(w.State()["musicPitch"].get<float>(), 1.5f);
    EXPECT_TRUE(faster.eventIcon->activeSelf());
    ASSERT_TRUE(w.Click("FasterWeaponDrop.OnClick_Activate"));
    // 300 + 300, exact because no frame runs between the two purchases.
    EXPECT_DOUBLE_EQ(faster.timer, 600) << "buying again lengthens it";
    w.Seconds(1);
    EXPECT_EQ(faster.timerText->text, "ACTIVE! 09:59");
    EXPECT_EQ(faster.eventTimer->text, "09:59");
    // A timer resting on exactly 0 ends the boost.
    faster.timer = 0;
    // The end comes from the boost's own frame step, so one frame has to run. A check for less
    // than 0 alone would miss this timer.
    w.Frames(1);
    EXPECT_FALSE(faster.isActivated);
    EXPECT_FLOAT_EQ(Clicker::Instance->Period(), period);
    EXPECT_FLOAT_EQ(w.State()["musicPitch"].get<float>(), 1.0f);
    EXPECT_FALSE(faster.eventIcon->activeSelf());
    EXPECT_EQ(faster.timerText->text, "");
    EXPECT_EQ(faster.eventTimer->text, "00:00");
}

TEST(Tickets, BoostTimersRunAtHalfTheFrameTimeWhileTheGameRunsFaster) {
    TicketsWorld w;
    w.magnet().StartEffect(100);
    // A boost that counted the scaled time would stand at 100 - 20 = 80 after the wait, not at 90.
    w.app().scene().time().timeScale = 2;
    w.Seconds(10);
    // Ten real seconds at double speed are twenty game seconds; the boost counts ten of them.
    EXPECT_NEAR(w.magnet().timer, 90, 1e-3);
    w.app().scene().time().timeScale = 1;
}

TEST(Tickets, ABoostsTimeLeftIsStoredAndResumedAndOnlyAFinitePositiveValueResumes) {
    TicketsWorld w;
    w.magnet().StartEffect(120);
    w.Seconds(20);
    w.app().Background();
    // 120 - 20: Background stores what is left, not what was bought.
    EXPECT_NEAR(w.store().GetFloat(MagnetMerge::kTimerKey), 100, 1e-3);
    w.app().Restart();
    w.Frames(1);
    EXPECT_TRUE(w.magnet().isActivated);
    // The tolerance covers the frame that has run since the restart.
    EXPECT_NEAR(w.magnet().timer, 100, 0.1);

    struct Case {
        float stored;
        bool resumes;
    };
    // Infinity would make a boost without an end, and NaN fails every comparison, so a test for
    // zero or less would let it through. 0 is a boost that was off.
    for (Case c : {Case{std::numeric_limits<float>::infinity(), false}, Case{std::nanf(""), false},
                   Case{-5, false}, Case{0, false}, Case{42, true}}) {
        SCOPED_TRACE(c.stored);
        // Written while the app is closed (a damaged store), so no quitting boost overwrites it.
        w.app().Quit();
        w.store().SetFloat(FasterWeaponDrop::kTimerKey, c.stored);
        w.app().Restart();
        w.Frames(1);
        auto& faster = w.Get<FasterWeaponDrop>();
        EXPECT_EQ(faster.isActivated, c.resumes);
        if (c.resumes) {
            EXPECT_NEAR(faster.timer, 42, 0.1);
        }
        // Off, the boost stores 0 when the app leaves (with the save, which waits out the first
        // seconds of a run).
        w.Seconds(3.1);
        w.app().Background();
        if (!c.resumes) {
            // The damaged value is replaced by a clean 0, so the next start finds nothing to
            // refuse. The case that resumes is left out, since it stores the time it has left.
            EXPECT_EQ(w.store().GetFloat(FasterWeaponDrop::kTimerKey), 0.0f);
        }
    }
}

// --- The magnet ----------------------------------------------------------------------------------

TEST(Tickets, TheMagnetTriesFirstAtThreeSecondsAndMergesThePair085SecondsLater) {
    TicketsWorld w;
    // Tier 2 lies on cells 3 and 9 and makes the one pair; the tier 5 piece has no partner and
    // must be left alone.
    w.Spawn({{2, 3}, {2, 9}, {5, 12}});
    w.Seconds(1);
    w.SetBalance(1);
    // Each piece adds half its production value to this rate. The merge takes away two halves of
    // tier 2, one whole value, and adds half of tier 3, which is the sum checked at the end.
    double coinsSec = w.State()["CoinsSec"].get<double>();
    ASSERT_TRUE(w.Click("Tickets.OnClick_Open"));
    ASSERT_TRUE(w.Click("MagnetMerge.OnClick_Activate"));
    EXPECT_EQ(w.balance(), 0);
    EXPECT_DOUBLE_EQ(w.magnet().timer, 300);
    EXPECT_TRUE(w.magnet().magnetTimerIndicator->activeSelf());
    // 119 frames are 2.975 s; the one after them completes 3 s and brings the first try.
    w.Frames(119);
    EXPECT_FALSE(w.magnet().IsMerging()) << "no try before 3 s";
    w.Frames(1);
    ASSERT_TRUE(w.magnet().IsMerging());
    Minion* a = w.PieceAt(3);
    Minion* b = w.PieceAt(9);
    EXPECT_FALSE(a->CanDrag);
    EXPECT_TRUE(b->DraggingByMagnet);
    EXPECT_TRUE(Map::Instance->Cells[9]->SelectedGO->activeSelf()) << "the pair's tier lights up";
    // Copied before the piece moves, as the starting point for measuring how far it has been
    // drawn.
    Vec2 start = a->gameObject().WorldPosition();
    // 33 frames are 0.825 s, so the pair is still two pieces. The 34th reaches 0.85 s and merges
    // them.
    w.Frames(33);
    EXPECT_EQ(w.TierAt(9), 2) << "not merged before 0.85 s";
    Vec2 target = b->gameObject().WorldPosition();
    EXPECT_LT((a->gameObject().WorldPosition() - target).Length(), (start - target).Length())
        << "the first piece is drawn to the second";
    w.Frames(1);
    // The result stands where the second piece stood, one tier up, and the first cell is left
    // empty. Both earlier pointers are out of use from here on, so the piece is fetched anew.
    EXPECT_EQ(w.TierAt(9), 3);
    EXPECT_EQ(w.TierAt(3), -1);
    EXPECT_TRUE(Map::Instance->Cells[3]->IsEmpty);
    EXPECT_TRUE(w.PieceAt(9)->CanDrag);
    EXPECT_FALSE(w.PieceAt(9)->DraggingByMagnet);
    EXPECT_FALSE(Map::Instance->Cells[9]->SelectedGO->activeSelf());
    // The merge's bookkeeping is the roster's, as for a player's merge.
    EXPECT_DOUBLE_EQ(w.State()["CoinsSec"].get<double>(),
                     coinsSec - Engine::GameMath::GetCoinsAmountMinionProduce(2) +
                         Engine::GameMath::GetCoinsAmountMinionProduce(3) / 2);
}

TEST(Tickets, TheMagnetPassesOverAPairItMayNotMergeAndMergesTheNextOne) {
    TicketsWorld w;
    // A weapon-tier upgrade whose top level is within reach of a board: its pieces are not merged.
    w.magnet().betterBoxes->MaxLevel = 60;
    int top = w.magnet().betterBoxes->MaxLevel - 1;
    // The two pairs that may not merge are listed beside one that may: 59 is the top of the
    // upgrade set above, 504 the roster's last tier. The magnet has to pass over both and still
    // find the tier 1 pair.
    w.Spawn({{top, 0}, {top, 1}, {504, 4}, {504, 5}, {1, 2}, {1, 3}});
    w.magnet().StartEffect(300);
    // The try at 3 s plus 0.85 s for the merge makes 3.85 s, so the pair is done with 0.05 s to
    // spare.
    w.Seconds(3 + 0.9);
    EXPECT_EQ(w.TierAt(3), 2) << "the first pair it may merge";
    EXPECT_EQ(w.TierAt(2), -1);
    // Time for further tries while only forbidden pairs are left; these must neither merge nor
    // fill the log.
    w.Seconds(1.5 * 3);
    EXPECT_EQ(w.TierAt(0), top);
    EXPECT_EQ(w.TierAt(1), top);
    EXPECT_EQ(w.TierAt(4), 504) << "the roster's top tier never merges";
    int lines = 0;
    for (const std::string& line : Log::Buffered()) lines += line == "can't merge max minions" ? 1 : 0;
    EXPECT_EQ(lines, 1) << "said once in the magnet's run, not at every try";
    // A pair that is passed over has to stay free for the player, with neither the drag lock nor
    // the magnet's mark left on it.
    for (int cell : {0, 1, 4, 5}) {
        EXPECT_TRUE(w.PieceAt(cell)->CanDrag);
        EXPECT_FALSE(w.PieceAt(cell)->DraggingByMagnet);
    }
    // The next run of the magnet says it again.
    w.magnet().EndEffect();
    w.magnet().StartEffect(300);
    w.Seconds(3.1);
    lines = 0;
    for (const std::string& line : Log::Buffered()) lines += line == "can't merge max minions" ? 1 : 0;
    // The buffer was not cleared in between, so the count holds one line from each of the two
    // runs.
    EXPECT_EQ(lines, 2);
}

TEST(Tickets, AMagnetPairWhosePieceGoesReleasesTheOtherAndSkipsTheMerge) {
    TicketsWorld w;
    w.Spawn({{2, 0}, {2, 1}});
    w.magnet().StartEffect(300);
    // 120 frames bring the first try, so the pair is on its way but not merged when one piece
    // goes.
    w.Seconds(3);
    ASSERT_TRUE(w.magnet().IsMerging());
    // Taken before the other piece is destroyed. This is the one being drawn across the board, so
    // it is also the one that has to find its way back.
    Minion* survivor = w.PieceAt(0);
    w.app().scene().Destroy(&w.PieceAt(1)->gameObject());
    // Longer than the 0.85 s of a merge, so one that was not called off would have shown by now.
    w.Seconds(1);
    EXPECT_FALSE(w.magnet().IsMerging());
    EXPECT_EQ(w.TierAt(0), 2);
    EXPECT_TRUE(survivor->CanDrag);
    EXPECT_FALSE(survivor->DraggingByMagnet);
    EXPECT_FALSE(survivor->IsDragging());
    // Back at rest in its own cell, not left where the pull had taken it.
    EXPECT_EQ(survivor->gameObject().rect.anchoredPosition, Minion::kRestOffset);
}

TEST(Tickets, TheMagnetIsLengthenedByPurchasesAndByItsEventBox) {
    TicketsWorld w;
    w.magnet().ActivateFromVideoWatching();
    EXPECT_DOUBLE_EQ(w.magnet().timer, 180) << "the event box starts a magnet that is off for 180 s";
    w.magnet().ActivateFromVideoWatching();
    // A magnet that is already running gets 300 s from the event box instead of 180: 180 + 300 =
    // 480. The purchase adds another 300, and the extension 600. No frame runs in between, so the
    // sums are exact.
    EXPECT_DOUBLE_EQ(w.magnet().timer, 480);
    w.SetBalance(1);
    w.magnet().OnClick_Activate();
    EXPECT_DOUBLE_EQ(w.magnet().timer, 780);
    w.magnet().ExtendBonus();
    EXPECT_DOUBLE_EQ(w.magnet().timer, 1380);
    // The magnet ends at 0 and stops trying.
    w.magnet().timer = 0.01;
    w.Frames(1);
    EXPECT_FALSE(w.magnet().isActivated);
    // The repeated try has to be cancelled with the boost, or the magnet would go on merging while
    // it is off.
    EXPECT_FALSE(w.magnet().IsInvoking("TryToMerge"));
    EXPECT_FALSE(w.magnet().magnetTimerIndicator->activeSelf());
    EXPECT_EQ(w.magnet().eventTimer->text, "00:00");
}

// --- The extend offer and the events bar ---------------------------------------------------------

TEST(Tickets, TheExtendOfferLengthensTheMagnetByTenMinutesForAVideo) {
    // The full version keeps the offer; the simple version switches it off at the hand-over.
    AppOptions full = FinishedGame();
    full.fullVersion = true;
    TicketsWorld w(full);
    auto& offer = w.Get<ExtendBonusForVideo>();
    ASSERT_TRUE(offer.FeatureEnabled);
    w.Seconds(21);
    // Starts 1.5 s above the threshold: after one second 0.5 s are still missing, and after two
    // the time left is 0.5 s below it, so the offer appears between the two checks.
    w.magnet().StartEffect(static_cast<float>(offer.SecondsLeftToDisplayOffer) + 1.5f);
    w.Seconds(1);
    EXPECT_FALSE(offer.IsShowing()) << "not before the last seconds";
    w.Seconds(1);
    ASSERT_TRUE(offer.IsShowing());
    EXPECT_EQ(offer.descriptionText->text, "MAGNET WILL END IN: <color=#FB2020>29 SECONDS</color>");
    w.Steps();
    ASSERT_TRUE(w.Click("ExtendBonusForVideo.OnClick_WatchVideo"));
    w.Seconds(6);
    EXPECT_FALSE(offer.IsShowing());
    // The magnet runs on while the video plays: 29 - 6 + 600 = 623. The tolerance is there because
    // 29 is the whole number shown on the panel, not the exact time.
    EXPECT_NEAR(w.magnet().timer, 29 - 6 + 600, 1);
    bool sent = false;
    for (const std::string& step : w.Steps()) sent = sent || step == "video_extend_magnet_bonus";
    EXPECT_TRUE(sent);
    // The next offer waits its frequency; a boost that ends closes an offer on screen.
    EXPECT_FALSE(offer.readyToShow);
    // Set by hand to skip the wait between offers. With 10 s left the magnet is below the
    // threshold, so the next frame shows the offer again.
    offer.readyToShow = true;
    w.magnet().timer = 10;
    w.Frames(1);
    ASSERT_TRUE(offer.IsShowing());
    // The boost ends under an open offer, which must close, as there is nothing left to extend.
    w.magnet().timer = 0;
    w.Frames(1);
    EXPECT_FALSE(offer.IsShowing());
    SimpleVersion::Instance->Enabled = true;
}

TEST(Tickets, TheExtendOfferNeverShowsInTheSimpleVersion) {
    TicketsWorld w;
    // The same wait as in the full version, and a magnet with only 5 s left, so neither the start
    // of the run nor the time left can be what keeps the offer away.
    w.Seconds(21);
    w.magnet().StartEffect(5);
    w.Seconds(1);
    EXPECT_FALSE(w.Get<ExtendBonusForVideo>().IsShowing());
}

TEST(Tickets, ShownIconsOfTheEventsBarMoveToItsFront) {
    TicketsWorld w;
    GameObject* bar = w.tickets().eventsUI;
    GameObject* magnetIcon = w.magnet().magnetTimerIndicator;
    GameObject* fasterIcon = w.Get<FasterWeaponDrop>().eventIcon;
    // The magnet's icon leads the bar from the start while it is hidden, so the next check sees a
    // real move.
    ASSERT_EQ(bar->child(0), magnetIcon);
    w.Get<FasterWeaponDrop>().StartEffect(60);
    EXPECT_EQ(bar->child(0), fasterIcon) << "the only shown icon leads the bar";
    w.magnet().StartEffect(60);
    // An icon that appears later lines up behind the one already shown and does not push it aside,
    // even though the magnet came first in the bar at the start.
    EXPECT_EQ(bar->child(0), fasterIcon);
    EXPECT_EQ(bar->child(1), magnetIcon);
}

}  // namespace
}  // namespace mf
