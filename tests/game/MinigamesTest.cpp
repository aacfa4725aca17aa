/*
 * Runs the whole game app and plays its three minigames: the pinata, the daily card box and the
 * knife duel. A shared world fixture starts the app, finds items on the board and gives access to
 * the managers through their Instance pointers. Tests act through named clicks, cheats or direct
 * calls, let time pass with Seconds or Frames, then read coins, gems, timers, stored keys and the
 * log. Many waits come in pairs just short of and just past a limit, so changing a duration in the
 * game means changing both halves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/AdNetwork.h"
#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/KeyValueStore.h"
#include "engine/Scene.h"
#include "game/ads/InterstitialsManager.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/MinionsManager.h"
#include "game/core/Utilities.h"
#include "game/minigames/BoardBox.h"
#include "game/minigames/Card.h"
#include "game/minigames/CardsEventManager.h"
#include "game/minigames/Pinata.h"
#include "game/minigames/PinataHeadBox.h"
#include "game/minigames/ThrowingKnifesBoxSpawner.h"
#include "game/minigames/ThrowingKnifesManager.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/shell/ArrowCollect.h"
#include "tests/game/GameAppWorld.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

using testing::GameAppWorld;

// Starts a finished game in which no ad is available, so opening the pinata does not depend on a
// video.
AppOptions NoAds() {
    AppOptions o = FinishedGame();
    o.adsFill = false;
    return o;
}

// The accessors look up Instance at each call and keep no reference, which lets a test go on using
// them after app().Restart(). The constructor runs one second first, so a test's own waits start
// from there.
class MinigamesWorld : public GameAppWorld {
  public:
    explicit MinigamesWorld(AppOptions options = FinishedGame()) : GameAppWorld(std::move(options)) {
        Seconds(1);
    }

    Pinata& pinata() { return *Pinata::Instance; }
    CardsEventManager& cards() { return *CardsEventManager::Instance; }
    ThrowingKnifesManager& knives() { return *ThrowingKnifesManager::Instance; }
    double gems() const { return GameManager::Instance->TotalGems; }
    float timeScale() { return app().scene().time().timeScale; }
    Clock& clock() { return *app().services().clock; }
    // Returns the first match in board order, or null if there is none. An item already marked for
    // destruction counts as gone, although it still sits in its cell.
    Cell* CellWith(const char* name) {
        for (Cell* c : Map::Instance->Cells)
            if (GameObject* item = c->Item(); item && item->name == name && !item->destroyPending()) return c;
        return nullptr;
    }
    // Fills every cell but `free` with a tier-0 piece.
    void FillBoardBut(int free) {
        // Passing -1 matches no index and so fills the whole board. Cells that already hold
        // something are left out of the request.
        nlohmann::json spawns = nlohmann::json::array();
        for (int i = 0; i < static_cast<int>(Map::Instance->Cells.size()); ++i)
            if (i != free && Map::Instance->Cells[static_cast<std::size_t>(i)]->IsReallyEmpty())
                spawns.push_back({{"tier", 0}, {"cell", i}});
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
        ASSERT_TRUE(Cheat({{"spawn", spawns}})["ok"].get<bool>());
    }
    // Fires the countdown and lets the head box land.
    Cell* DropHead() {
        // The result is null when the board has no free cell for the box, which one test below
        // relies on.
        EXPECT_TRUE(Cheat({{"pinata", true}})["ok"].get<bool>());
        Frames(3);
        return CellWith("PinataHeadBox");
    }
    // A pinata on screen, started without a video.
    void OpenPinata() {
        // The fill stays off after this helper returns, so a test that wants a video later must
        // turn it on again itself.
        app().ads().SetFill(false);
        Cell* head = DropHead();
        ASSERT_NE(head, nullptr);
        head->Item()->GetComponent<PinataHeadBox>()->OnClick_Unbox();
        Frames(1);
        ASSERT_TRUE(pinata().OverlayShown());
    }
    void TapPinata(int times) {
        // The result of Click is dropped on purpose of use: callers also tap after the burst, when
        // a tap has no effect.
        for (int i = 0; i < times; ++i) Click("Pinata.OnTap_Pinata");
    }
};

// --- the pinata -----------------------------------------------------------------------------------

TEST(Pinata, SevenTapsBurstItCollectPaysTenGemsTheCoinsCardAnd20sOfDoubleSpeed) {
    MinigamesWorld w(NoAds());
    w.OpenPinata();
    w.TapPinata(6);
    EXPECT_EQ(w.pinata().tapCounter, 6);
    EXPECT_TRUE(w.pinata().canTap);
    w.TapPinata(1);
    EXPECT_FALSE(w.pinata().canTap);
    // Taps after the burst do nothing; the collect waits for the cards.
    w.TapPinata(3);
    EXPECT_EQ(w.pinata().tapCounter, 7);
    // The collect is tried 1.4 s after the burst, when it must be ignored, and the cards are out
    // by 2.6 s. The reveal lies between the two.
    w.Seconds(1.4);
    w.pinata().OnClick_TapToContinue();
    EXPECT_FALSE(w.pinata().RoundPaid());
    w.Seconds(1.2);
    ASSERT_TRUE(w.pinata().CardsRevealed());
    double shown = GameManager::Instance->CoinsSec * Pinata::kCoinsSeconds;
    EXPECT_DOUBLE_EQ(w.pinata().CoinsReward(), shown);

    // Both balances are read just before the click, with no wait in between, so idle income does
    // not disturb the exact comparisons.
    double coins = w.coins(), gems = w.gems();
    ASSERT_TRUE(w.Click("Pinata.OnClick_TapToContinue"));
    EXPECT_DOUBLE_EQ(w.gems() - gems, 10);
    EXPECT_DOUBLE_EQ(w.coins() - coins, shown);
    EXPECT_EQ(w.timeScale(), 2);
    EXPECT_EQ(w.pinata().MusicPitch(), 1.5f);
    EXPECT_FALSE(w.pinata().OverlayShown());
    // A second collect pays nothing.
    w.pinata().OnClick_TapToContinue();
    EXPECT_DOUBLE_EQ(w.gems() - gems, 10);

    // 20 s of real time, whatever the game speed.
    w.Seconds(19.9);
    // The bonus still runs at 19.9 s and is over at 20.1 s. Counted in scaled time it would have
    // ended after 10 s, because the time scale is 2 here.
    EXPECT_TRUE(w.pinata().IsActivated());
    EXPECT_TRUE(w.pinata().countdown->effectActivated);
    w.Seconds(0.2);
    EXPECT_FALSE(w.pinata().IsActivated());
    EXPECT_EQ(w.timeScale(), 1);
    EXPECT_EQ(w.pinata().MusicPitch(), 1.0f);
    EXPECT_FALSE(w.pinata().countdown->effectActivated);
}

TEST(Pinata, TheDoubledRewardPaysTwentyGemsFortySecondsAndTheCardsCoinsOnce) {
    MinigamesWorld w(NoAds());
    w.OpenPinata();
    w.TapPinata(7);
    w.Seconds(2.6);
    ASSERT_TRUE(w.pinata().CardsRevealed());
    double shown = w.pinata().CoinsReward();
    double coins = w.coins(), gems = w.gems();
    // The pinata was opened without ads, so the fill is turned on only now, and the wait gives a
    // video time to become available.
    w.app().ads().SetFill(true);
    w.Seconds(1.5);
    ASSERT_TRUE(w.Click("Pinata.OnClick_WatchVideoToDoublePinata"));
    // Stops at the frame in which the round is paid, so that the timer is still close to its full
    // 40 s. The limit of 400 frames ends the loop if no payment comes.
    for (int i = 0; i < 400 && !w.pinata().RoundPaid(); ++i) w.Frames(1);
    ASSERT_TRUE(w.pinata().RoundPaid());
    EXPECT_DOUBLE_EQ(w.gems() - gems, 20);
    // The coins card is paid once even though gems and time double. The tolerance allows up to
    // twelve seconds of idle income earned while the video runs.
    EXPECT_NEAR(w.coins() - coins, shown, 1e-6 * shown + GameManager::Instance->CoinsSec * 12);
    EXPECT_NEAR(w.pinata().timer, 40, 0.05);
    // The flourish's close, a collect tap or a second video pay nothing more.
    double after = w.gems();
    // Three other ways to end the round are tried in turn, and since the round is already paid the
    // gems must not move.
    w.pinata().videoWatchedEffect->OnClick_CloseEffect();
    w.pinata().OnClick_TapToContinue();
    w.pinata().VideoWatched();
    EXPECT_DOUBLE_EQ(w.gems(), after);
    w.Seconds(39.9);
    EXPECT_TRUE(w.pinata().IsActivated());
    w.Seconds(0.2);
    EXPECT_FALSE(w.pinata().IsActivated());
    EXPECT_EQ(w.timeScale(), 1);
}

TEST(Pinata, AHeadBoxLeftAloneShrinksAwayFreesItsCellAndTheNextPinataStillComes) {
    MinigamesWorld w;
    w.FillBoardBut(5);
    Cell* head = w.DropHead();
    ASSERT_EQ(head, Map::Instance->Cells[5]);
    EXPECT_FALSE(head->IsEmpty);
    // The box took the last free cell, so the drop timer stops at the end of its period.
    w.Seconds(9);
    EXPECT_FALSE(Clicker::Instance->IsActivated());
    // 9 + 10.9 s make 19.9 s since the box landed, just short of the moment it starts to shrink.
    w.Seconds(10.9);
    EXPECT_FALSE(head->IsEmpty);
    // At 20 s it starts to shrink; the cell is free 0.4 s later and the drop timer runs again.
    w.Seconds(0.2 + 0.4);
    EXPECT_TRUE(head->IsEmpty);
    EXPECT_TRUE(Clicker::Instance->IsActivated());
    EXPECT_FALSE(w.pinata().countdown->effectActivated);
    // The countdown counts upwards, so a value below one second shows that it began again from
    // zero when the box went.
    EXPECT_LT(w.pinata().countdown->currTimer, 1.0f);
}

TEST(Pinata, AHeadVideoNotWatchedOrAHeadBoxRemovedByAPrestigeStartsTheCountdownAgain) {
    MinigamesWorld w;
    Cell* head = w.DropHead();
    ASSERT_NE(head, nullptr);
    // This world has ads, so unboxing shows a video. Its cancelled outcome must open no pinata and
    // still release the countdown, or no further head would come.
    w.ads().SetNextShowOutcome(ShowOutcome::Cancel);
    head->Item()->GetComponent<PinataHeadBox>()->OnClick_Unbox();
    w.Seconds(3);
    EXPECT_FALSE(w.pinata().OverlayShown());
    EXPECT_FALSE(w.pinata().countdown->effectActivated);

    w.Seconds(1);
    head = w.DropHead();
    ASSERT_NE(head, nullptr);
    // Called directly, without playing a prestige. The frames after it let the removal take effect
    // before the cell is checked.
    Pinata::RemovePinataHead();
    w.Frames(2);
    EXPECT_TRUE(head->IsEmpty);
    EXPECT_EQ(w.CellWith("PinataHeadBox"), nullptr);
    EXPECT_FALSE(w.pinata().countdown->effectActivated);
}

TEST(Pinata, TheCountdownWaitsWhileAPinataIsPendingAndWithoutAFreeCellTheHeadWaitsForOne) {
    MinigamesWorld w;
    w.FillBoardBut(-1);
    w.Seconds(1);
    EXPECT_EQ(w.DropHead(), nullptr);
    w.Seconds(30);
    EXPECT_TRUE(w.pinata().countdown->effectActivated);
    // The countdown stays at its end value for the whole 30 s. Starting again while a head is
    // still owed would set it back to a lower number.
    EXPECT_FLOAT_EQ(w.pinata().countdown->currTimer, w.pinata().countdown->timer);
    // A cell frees: the head box lands within the 5 s retry.
    BoardBox::Remove(Map::Instance->Cells[3]->Item());
    w.Seconds(5.1);
    EXPECT_EQ(w.CellWith("PinataHeadBox"), Map::Instance->Cells[3]);
}

TEST(Pinata, TheContentSetsTheSecondsBetweenPinatasAndABadFileOrValueKeepsThreeHundred) {
    namespace fs = std::filesystem;
    // Each case gets a full copy of the content with one file replaced, so the other content loads
    // as usual. The process id separates test runs that overlap.
    fs::path dir = fs::temp_directory_path() / ("mf_minigames_content_test_" + std::to_string(::getpid()));
    // A null message means that the log is not checked. The negative number is refused with the
    // same message as the word, and both leave the default of 300.
    const struct {
        const char* file;
        float timer;
        const char* logged;
    } cases[] = {
        {R"({"Pinata": {"timer": 60}})", 60, nullptr},
        {R"({"Pinata": {"timer": "soon"}})", 300, "minigames content: \"Pinata.timer\" is not a number"},
        {R"({"Pinata": {"timer": -5}})", 300, "minigames content: \"Pinata.timer\" is not a number"},
        {R"({"Pinata": )", 300, "minigames content: minigames.json is not a JSON object"},
    };
    for (const auto& c : cases) {
        // The copy has no overwrite option and would fail on files left by the previous case, so
        // the directory is removed first.
        fs::remove_all(dir);
        fs::copy(fs::path(MF_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
        std::ofstream(dir / "minigames.json") << c.file;
        AppOptions options = FinishedGame();
        options.contentDir = dir.string();
        // The file and the content directory must be in place before the world is built, because
        // the countdown's period is read from them at the start.
        MinigamesWorld w(options);
        EXPECT_FLOAT_EQ(w.pinata().countdown->timer, c.timer) << c.file;
        if (c.logged) {
            EXPECT_TRUE(w.Logged(c.logged)) << c.file;
        }
    }
    fs::remove_all(dir);
}

// --- the cards event ------------------------------------------------------------------------------

TEST(CardsEvent, TierSevenDropsTheFirstBoxOnlyBeforeAnyUpgradePrestige) {
    {
        // The block ends this world before the next one is built, since both are reached through
        // the same Instance pointers.
        MinigamesWorld w;
        w.Discover(7, 0, 1);
        EXPECT_TRUE(w.cards().BoxOnBoard());
        EXPECT_EQ(w.app().store().GetInt(CardsEventManager::kBoxDueKey), 1);
    }
    {
        MinigamesWorld w;
        // The counter must be stored before the discovery, which is the moment that decides about
        // the box.
        w.app().store().SetInt("UpgradePrestigesCounter", 1);
        w.Discover(7, 0, 1);
        EXPECT_FALSE(w.cards().BoxOnBoard());
        EXPECT_FALSE(w.cards().DropPending());
    }
}

TEST(CardsEvent, ATappedCardTurnsAndNiceShowsThreeAndAHalfSecondsLaterWithTheShuffledReward) {
    MinigamesWorld w;
    w.cards().SpawnCardBox();
    Cell* cell = w.CellWith("CardBox");
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(w.Click("CardBox.OnClick_Open"));
    w.Frames(1);
    EXPECT_TRUE(cell->IsEmpty);
    ASSERT_TRUE(w.cards().PanelOpen());
    EXPECT_EQ(w.app().store().GetInt(CardsEventManager::kCountKey), 1);
    // The deck is shuffled, so the kind behind card 4 is noted before the tap and later looked up
    // to find the event it should produce.
    std::string kind(w.cards().CardKind(4));
    w.cards().OnClick_Card(4);
    // The first tap settles the choice, so this one must not change it.
    w.cards().OnClick_Card(1);
    EXPECT_EQ(w.cards().TappedCard(), 4);
    // 3.45 s and then 0.1 s more bracket the 3.5 s between the tap and the button.
    w.Seconds(3.45);
    EXPECT_FALSE(w.cards().NiceShown());
    w.Seconds(0.1);
    ASSERT_TRUE(w.cards().NiceShown());
    EXPECT_EQ(w.cards().cardImages[4]->titleText->gameObject().activeSelf(), true);
    w.Steps();
    ASSERT_TRUE(w.Click("CardsEventManager.OnClick_Nice"));
    EXPECT_FALSE(w.cards().PanelOpen());
    static const std::map<std::string, std::string> kEvents = {
        {"auto merge", "cardEvents_auto_merge"}, {"card x2", "cardEvents_card_x2"},
        {"card x10", "cardEvents_card_x10"},     {"double drop", "cardEvents_double_drop_chance"},
        {"power up", "cardEvents_power_up"},     {"prestige", "cardEvents_free_prestige"}};
    std::vector<std::string> steps = w.Steps();
    ASSERT_FALSE(steps.empty());
    // The event must be the last step logged. A kind that the table lacks makes at() throw, which
    // fails the test.
    EXPECT_EQ(steps.back(), kEvents.at(kind));
}

// Opens a box and takes the card of a given kind.
void TakeCard(MinigamesWorld& w, std::string_view kind) {
    // Opens the panel directly, so no box has to be on the board.
    w.cards().OpenBox();
    int index = -1;
    for (int i = 0; i < CardsEventManager::kCards; ++i)
        if (w.cards().CardKind(i) == kind) index = i;
    ASSERT_GE(index, 0);
    w.cards().OnClick_Card(index);
    // Just past the 3.5 s before the button shows; an earlier click would come too soon to take
    // the reward.
    w.Seconds(3.6);
    w.cards().OnClick_Nice();
}

TEST(CardsEvent, TheTimedRewardsRunTwentyRealMinutesAndThePrestigeIsFreeOnce) {
    MinigamesWorld w;
    TakeCard(w, "double drop");
    EXPECT_TRUE(w.cards().secondChanceActivated);
    EXPECT_TRUE(w.cards().doubleDropIndicator->activeSelf());
    int doubles = 0;
    // An even chance gives about 500 hits in 1000 draws with a standard deviation near 16, so the
    // limits of 400 and 600 are over six deviations away and chance failures are very unlikely.
    for (int i = 0; i < 1000; ++i) doubles += w.cards().CanDropDouble() ? 1 : 0;
    EXPECT_GT(doubles, 400);
    EXPECT_LT(doubles, 600);
    // The manager must be enabled as well as the bonus running; turning it off stops doubles
    // without ending the bonus.
    w.cards().enabled = false;
    EXPECT_FALSE(w.cards().CanDropDouble());
    w.cards().enabled = true;

    TakeCard(w, "power up");
    EXPECT_TRUE(w.cards().IsPowerUpActivated());
    // Game speed does not shorten the bonuses.
    w.app().scene().time().timeScale = 2;
    // After 600 real seconds 600 of the 1200 are left. Counted at double speed the bonus would be
    // used up by now.
    w.Seconds(600);
    EXPECT_NEAR(w.cards().strongerMinionTimer, 600, 0.05);
    EXPECT_EQ(w.cards().strongerMinionTimerText->text, "10:00");
    w.app().scene().time().timeScale = 1;
    w.Seconds(600);
    EXPECT_FALSE(w.cards().secondChanceActivated);
    EXPECT_FALSE(w.cards().doubleDropIndicator->activeSelf());
    EXPECT_FALSE(w.cards().IsPowerUpActivated());

    // The free prestige is kept until a prestige uses it, restarts between.
    TakeCard(w, "prestige");
    EXPECT_TRUE(w.cards().IsPrestigeFree());
    w.app().Restart();
    w.Seconds(1);
    EXPECT_TRUE(w.cards().IsPrestigeFree());
    // The first use returns true and clears the free prestige, the second returns false. The
    // restart that follows checks that the clearing was stored too.
    EXPECT_TRUE(w.cards().UseFreePrestige());
    EXPECT_FALSE(w.cards().IsPrestigeFree());
    EXPECT_FALSE(w.cards().UseFreePrestige());
    w.app().Restart();
    w.Seconds(1);
    EXPECT_FALSE(w.cards().IsPrestigeFree());
}

TEST(CardsEvent, ABoxComesTwentyFourHoursAfterTheLastOpeningOnceAcrossRestartsAndClockChanges) {
    MinigamesWorld w;
    // Taken right before the box is opened, for comparison with the stored time further down.
    std::int64_t opened = w.clock().NowLocalTicks();
    TakeCard(w, "card x2");
    w.app().Restart();
    w.Seconds(3);
    EXPECT_FALSE(w.cards().BoxOnBoard());
    w.app().MoveClock(23 * 3600.0);
    // Going to the background and back makes the app look again at whether a box is due; moving
    // the clock alone would not test that path.
    w.app().Background();
    w.app().Foreground();
    w.Seconds(3);
    EXPECT_FALSE(w.cards().BoxOnBoard());
    w.app().MoveClock(3600.0);
    // Two returns in a row: one box.
    w.app().Background();
    w.app().Foreground();
    w.app().Background();
    w.app().Foreground();
    // The box drops two seconds after the return: it is absent at 1.9 s and there at 2.1 s.
    w.Seconds(1.9);
    EXPECT_FALSE(w.cards().BoxOnBoard());
    w.Seconds(0.2);
    EXPECT_TRUE(w.cards().BoxOnBoard());
    // One more return with a box already out must not add a second, so the count below has to be
    // exactly 1.
    w.app().Background();
    w.app().Foreground();
    w.Seconds(3);
    int boxes = 0;
    for (Cell* c : Map::Instance->Cells) boxes += c->Item() && c->Item()->name == "CardBox" ? 1 : 0;
    EXPECT_EQ(boxes, 1);
    // Not opened, the app restarts: the box is dropped again.
    w.app().Restart();
    w.Seconds(3);
    EXPECT_TRUE(w.cards().BoxOnBoard());
    // Neither dropping the box nor restarting may rewrite the stored time, since the next 24 hours
    // are counted from the opening.
    EXPECT_EQ(w.app().store().GetString(CardsEventManager::kTimeKey),
              EncodeStoredDateTime(opened, w.clock()));

    // The clock set back before the last opening counts the next day from now.
    w.Click("CardBox.OnClick_Open");
    w.Frames(1);
    w.app().MoveClock(-10 * 24 * 3600.0);
    w.app().Restart();
    w.Seconds(3);
    EXPECT_FALSE(w.cards().BoxOnBoard());
    // The restart replaced the stored future time with the time of that moment, and three seconds
    // have passed since, hence the -3. Dividing by the ticks per second drops the fractions, and
    // an unreadable value becomes 0 and fails the comparison.
    EXPECT_EQ(
        DecodeStoredDateTime(w.app().store().GetString(CardsEventManager::kTimeKey), w.clock()).value_or(0) /
            kTicksPerSecond,
        w.clock().NowLocalTicks() / kTicksPerSecond - 3);
}

TEST(CardsEvent, AnUnreadableStoredTimeIsLoggedAndCountsAsNeverOpened) {
    MinigamesWorld w;
    w.app().store().SetString(CardsEventManager::kTimeKey, "not a date");
    w.app().Restart();
    w.Seconds(3);
    // A stored time that cannot be decoded must not count as long ago, which would make a box due
    // at once.
    EXPECT_FALSE(w.cards().BoxOnBoard());
    EXPECT_TRUE(w.Logged("CardsEventManager: the stored CardEventTime"));
}

// --- the throwing knives --------------------------------------------------------------------------

TEST(ThrowingKnives, DamageFollowsTheMaximumHealthWithoutACap) {
    // Below 1000 the expected damage is 10 plus 10 for each full hundred: 850 gives 80 + 10 = 90.
    // From 1000 on the extra 10 is gone, so 1099 gives 100 and 5050 gives 500. Negative health
    // still gives 10.
    const std::pair<int, int> cases[] = {{5, 10},     {99, 10},    {100, 20},   {199, 20},
                                         {850, 90},   {950, 100},  {1000, 100}, {1099, 100},
                                         {3099, 300}, {5050, 500}, {-40, 10}};
    for (auto [health, damage] : cases) EXPECT_EQ(ThrowingKnifesManager::DamageFor(health), damage) << health;
}

TEST(ThrowingKnives, TierThreeAndEveryThirdTierFromFiveAskForABox) {
    for (int m = 0; m < 16; ++m)
        EXPECT_EQ(ThrowingKnifesBoxSpawner::TierDropsBox(m), m == 3 || m == 5 || m == 8 || m == 11 || m == 14)
            << m;
}

TEST(ThrowingKnives, FourDuelsPayFifteenthsOfTheTierPriceTheLossVideoTheArrowTimesThat) {
    MinigamesWorld w;
    w.Discover(3, 0, 1);
    ASSERT_NE(w.CellWith("ThrowingKnifesBox"), nullptr);
    ASSERT_TRUE(w.Click("ThrowingKnifesBox.OnClick_OpenPanel"));
    w.Frames(1);
    // The unit of all the duel rewards here: enemy 0 pays one of these, enemy 1 two, enemy 2
    // three.
    const double fifteenth = w.knives().betterBoxesUpgrade->GetCurrentUpgradeCost() / 15;
    // Player tier 3: health 35, 10 a throw. Enemies 0, 1, 2 fall; enemy 3 (40) fells the player
    // on the throw that fells it too.
    for (int enemy = 0; enemy < 4; ++enemy) {
        ASSERT_EQ(w.knives().currentEnemy, enemy);
        EXPECT_EQ(w.knives().enemyHealth, enemy * 10 + 10);
        // Enemies come from the top of the roster downwards, so enemy 0 has the highest tier
        // although it has the least health.
        EXPECT_EQ(w.knives().EnemyTier(), MinionsManager::Instance->RosterSize() - 1 - enemy);
        double coins = w.coins();
        // At 10 a throw, enemy 2 with 30 health falls after three throws and leaves 12 of the 15
        // taps. The limit of 15 ends the loop even if no result comes.
        for (int t = 0; t < 15 && w.knives().FightResult() == ThrowingKnifesManager::Result::Fighting; ++t) {
            w.Click("ThrowingKnifesManager.Tap");
            // A second tap during the throw counts for nothing.
            w.knives().Tap();
            w.Seconds(0.3);
        }
        if (enemy < 3) {
            ASSERT_EQ(w.knives().FightResult(), ThrowingKnifesManager::Result::Won);
            EXPECT_EQ(w.knives().tapsCounter, 15 - (enemy + 1));
            EXPECT_NEAR(w.coins() - coins, fifteenth * (enemy + 1),
                        1e-9 + GameManager::Instance->CoinsSec * 2);
            // A win moves the stored enemy on. The lost fight below leaves it at 3, so the same
            // enemy would come again.
            EXPECT_EQ(w.app().store().GetInt(ThrowingKnifesManager::kCurrentEnemyKey), enemy + 1);
            ASSERT_TRUE(w.Click("ThrowingKnifesManager.OpenPanel"));
            w.Frames(1);
        }
    }
    // Four throws of 10 take the player from 35 to -5 and the enemy from 40 to 0. When both fall
    // on the same throw it counts as a loss, not a win.
    ASSERT_EQ(w.knives().FightResult(), ThrowingKnifesManager::Result::Lost);
    EXPECT_LE(w.knives().currentPlayerHealth, 0);
    EXPECT_LE(w.knives().currentEnemyHealth, 0);
    EXPECT_EQ(w.app().store().GetInt(ThrowingKnifesManager::kCurrentEnemyKey), 3);
    EXPECT_EQ(w.knives().rewardTxt->text, Utilities::NiceCurrencyFormat(fifteenth * 4, 2));

    // The multiplier is the arrow's at the tap, whatever it shows when the video pays.
    w.knives().arrowCollect->multiplier = 3;
    std::string placement = InterstitialsManager::Instance->placement;
    ASSERT_TRUE(w.Click("ThrowingKnifesManager.OnClick_Watch"));
    w.knives().arrowCollect->multiplier = 4;
    double before = w.coins();
    for (int i = 0; i < 400 && w.knives().PanelOpen(); ++i) w.Frames(1);
    EXPECT_FALSE(w.knives().PanelOpen());
    // Four fifteenths for enemy 3, times the 3 that the arrow showed at the tap. The tolerance
    // covers sixteen seconds of idle income while the video plays.
    EXPECT_NEAR(w.coins() - before, fifteenth * 4 * 3, GameManager::Instance->CoinsSec * 16);
    // No interstitial was asked for on top of the video.
    EXPECT_EQ(InterstitialsManager::Instance->placement, placement);
    // No lost fight is waiting to be paid any more, so a late callback has to be logged.
    w.knives().OnVideoWatched();
    EXPECT_TRUE(w.Logged("ThrowingKnifesManager: a video paid with no lost fight"));
}

TEST(ThrowingKnives, StoredEnemiesOutsideTheRosterAreKeptInsideItAndFifteenStandingThrowsLose) {
    MinigamesWorld w;
    const int roster = MinionsManager::Instance->RosterSize();
    // A negative index is raised to 0 and one beyond the roster, tried next, is lowered to the
    // last entry. That last enemy has tier 0, as the tiers run downwards.
    w.app().store().SetInt(ThrowingKnifesManager::kCurrentEnemyKey, -7);
    w.knives().OpenPanel();
    EXPECT_EQ(w.knives().currentEnemy, 0);
    EXPECT_EQ(w.knives().enemyHealth, 10);
    EXPECT_GT(w.knives().Reward(), 0);
    w.knives().ClosePanel();
    w.app().store().SetInt(ThrowingKnifesManager::kCurrentEnemyKey, roster + 40);
    w.knives().OpenPanel();
    EXPECT_EQ(w.knives().currentEnemy, roster - 1);
    EXPECT_EQ(w.knives().EnemyTier(), 0);

    // Both stand after the fifteenth throw: a loss, with the close button back.
    w.knives().playerDmg = 1;
    w.knives().enemyDmg = 1;
    for (int t = 0; t < 15; ++t) {
        w.knives().Tap();
        w.Seconds(0.3);
    }
    EXPECT_EQ(w.knives().FightResult(), ThrowingKnifesManager::Result::Lost);
    EXPECT_TRUE(w.knives().closeButton->activeSelf());
}

TEST(ThrowingKnives, ThePowerUpRaisesThePlayersHealthByAFifth) {
    MinigamesWorld w;
    w.Discover(3, 0, 1);
    w.knives().OpenPanel();
    EXPECT_EQ(w.knives().playerHealth, 35);
    w.knives().ClosePanel();
    // Sets the flag directly instead of playing the card. The health is worked out when the panel
    // opens, hence the close and reopen: 35 times 1.2 is 42.
    w.cards().strongerMinionActivated = true;
    w.knives().OpenPanel();
    EXPECT_EQ(w.knives().playerHealth, 42);
}

TEST(ThrowingKnives, ChainedFightsBobOncePerFighterShortListsLeaveThrowsKnifeless) {
    MinigamesWorld w;
    // A full board: no crate drops, whose tweens would be counted too.
    w.FillBoardBut(-1);
    w.Seconds(9);
    Tweens& tweens = w.app().scene().tweens();
    w.knives().OpenPanel();
    w.Seconds(2);
    // The count after one opening serves as the baseline. Opening again without closing must
    // replace the fighters' bobbing and not add to it, or the count would grow with each fight.
    const int running = tweens.ActiveCount();
    for (int fight = 0; fight < 3; ++fight) {
        w.knives().OpenPanel();
        w.Seconds(2);
    }
    EXPECT_EQ(tweens.ActiveCount(), running);

    // Three knives a side and three landing spots: the other throws fly without a knife to show.
    w.knives().ClosePanel();
    w.knives().playerKnifes.resize(3);
    w.knives().enemyKnifes.resize(3);
    w.knives().playerKnifesPos.resize(3);
    w.knives().enemiesKnifesPos.resize(3);
    w.knives().OpenPanel();
    // With no damage on either side nobody falls early, so all fifteen throws are made and most of
    // them go past the end of the shortened lists.
    w.knives().playerDmg = 0;
    w.knives().enemyDmg = 0;
    for (int t = 0; t < 15; ++t) {
        w.knives().Tap();
        w.Seconds(0.3);
    }
    EXPECT_EQ(w.knives().tapsCounter, 0);
    EXPECT_EQ(w.knives().FightResult(), ThrowingKnifesManager::Result::Lost);
}

TEST(Pinata, APictureListShorterThanTheTapsKeepsItsLastPictureAndNoConfettiListMeansNoConfetti) {
    MinigamesWorld w(NoAds());
    // Six taps go past a list of three pictures, so the index has to stop at the last one. The
    // seventh tap then bursts the pinata with no confetti to play.
    w.pinata().pinataSprites.resize(3);
    w.pinata().confettiAnimators.clear();
    w.OpenPinata();
    w.TapPinata(6);
    EXPECT_EQ(w.pinata().pinataImage->sprite, w.pinata().pinataSprites.back());
    w.TapPinata(1);
    w.Seconds(2.6);
    EXPECT_TRUE(w.pinata().CardsRevealed());
}

TEST(ThrowingKnives, ASecondBoxWaitsForTheFirstAndTakesNoCellMeanwhile) {
    MinigamesWorld w;
    w.Discover(3, 0, 1);
    Cell* first = w.CellWith("ThrowingKnifesBox");
    ASSERT_NE(first, nullptr);
    // Counted with the first box already on the board, so a cell taken by the second one would
    // show.
    int freeBefore = Map::Instance->GetFreeCellsCount();
    ThrowingKnifesBoxSpawner::Instance->OnNewMinionDiscovered();
    w.Seconds(4.1);
    EXPECT_EQ(ThrowingKnifesBoxSpawner::Instance->BoxesOwed(), 1);
    // Two cells of slack allow for ordinary drops during the 4.1 s; the box that is owed must not
    // hold a cell itself.
    EXPECT_GE(Map::Instance->GetFreeCellsCount(), freeBefore - 2);
    ASSERT_TRUE(w.Click("ThrowingKnifesBox.OnClick_OpenPanel"));
    // Opening the first box and closing its panel makes room for the next. It lands within 2.1 s,
    // and the number owed goes back to 0.
    w.knives().ClosePanel();
    w.Seconds(2.1);
    EXPECT_NE(w.CellWith("ThrowingKnifesBox"), nullptr);
    EXPECT_EQ(ThrowingKnifesBoxSpawner::Instance->BoxesOwed(), 0);
}

}  // namespace
}  // namespace mf
