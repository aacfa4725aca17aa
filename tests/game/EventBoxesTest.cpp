/*
 * Plays the event boxes, golden boxes, ticket price, disco bomb and round boosters in a whole
 * running game and checks what they pay, when they end and what they leave in the store. The
 * managers are reached through static Instance pointers, so a world has to be running before a
 * test touches them. A typical pay-out starts with a video button, waits some seconds for the ad,
 * closes the confirmation and only then sees pieces, coins or a faster game. Waits are built from
 * the managers' own delays, such as 0.4 s for each delivered piece, and from countdowns that tests
 * sometimes set to zero to force a drop.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/AdNetwork.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/core/Utilities.h"
#include "game/events/BoxRewards.h"
#include "game/events/BoxesSpawner.h"
#include "game/events/DiscoBombManager.h"
#include "game/events/DiscoBombSpawner.h"
#include "game/events/GameEvents.h"
#include "game/events/GoldenBoxManager.h"
#include "game/events/MagnetMerge.h"
#include "game/events/RoundBoosterHandler.h"
#include "game/events/RoundBoosterManager.h"
#include "game/events/Tickets.h"
#include "game/events/WeaponBoxManager.h"
#include "game/events/WeaponsBoxSpawner.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradesManager.h"
#include "game/protocol/ProtocolOps.h"
#include "game/shell/RewardEffect.h"
#include "tests/game/GameAppWorld.h"
#include "tests/game/SaveWorld.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

using testing::GameAppWorld;

class BoxesWorld : public GameAppWorld {
  public:
    // The first second lets the managers start and settle, so tests begin with a running game.
    explicit BoxesWorld(AppOptions options = FinishedGame()) : GameAppWorld(std::move(options)) {
        Seconds(1);
    }

    Scene& scene() { return app().scene(); }
    KeyValueStore& store() { return *app().services().store; }
    float timeScale() { return scene().time().timeScale; }
    WeaponBoxManager& delivery() { return *WeaponBoxManager::Instance; }
    WeaponsBoxSpawner& weapons() { return *WeaponsBoxSpawner::Instance; }
    GoldenBoxManager& golden() { return *GoldenBoxManager::Instance; }
    GameEvents& events() { return *GameEvents::Instance; }
    BoxesSpawner& boosters() { return *BoxesSpawner::Instance; }
    RoundBoosterManager& offers() { return *RoundBoosterManager::Instance; }
    RoundBoosterHandler& handler() { return *RoundBoosterHandler::Instance; }
    // Gives an empty text when there is no confirmation or no label, so a comparison fails with a
    // message instead of crashing.
    std::string ConfirmationText() {
        auto* effect = Features::VideoWatchedEffect::Instance;
        return effect && effect->descriptionText ? effect->descriptionText->text : "";
    }
    bool ConfirmationShown() { return Features::VideoWatchedEffect::Shown(); }
    // Pay-outs begin when the confirmation is closed, so tests call this before they wait for
    // pieces or coins. The assertion leaves only this helper when it fails; the calling test goes
    // on.
    void CloseConfirmation() {
        Seconds(0.6);
        ASSERT_TRUE(Click("Features.VideoWatchedEffect.OnClick_Close"));
        Frames(1);
    }
    // An item marked for destruction can still sit in its cell, so it is passed over. The result
    // is null when no live item has the name.
    Cell* CellWith(std::string_view name) {
        for (Cell* c : Map::Instance->Cells)
            if (GameObject* item = c->Item(); item && item->name == name && !item->destroyPending()) return c;
        return nullptr;
    }
    // Entries whose piece is gone give null, and pieces waiting to be destroyed no longer count,
    // so only live pieces of the tier are added up.
    int Pieces(int tier) {
        int n = 0;
        for (auto& ref : MinionsManager::Instance->Minions)
            if (Minion* m = ref.Get(); m && m->Index == tier && !m->gameObject().destroyPending()) ++n;
        return n;
    }
    // Fills every cell that takes a piece with a tier-0 piece, but `keep` of them.
    // With `distinct` each piece has a tier of its own (from 10 up), so no pair is on the board.
    void FillBoard(int keep = 0, bool distinct = false) {
        nlohmann::json spawns = nlohmann::json::array();
        int left = 0;
        // A cell must be free both by its flag and by its contents, because the flag alone can be
        // stale.
        for (Cell* c : Map::Instance->Cells)
            if (c->IsEmpty && c->IsReallyEmpty()) {
                // The first free cells in map order are the ones left open: with a keep of 2, the
                // first two are skipped and the third gets a piece.
                if (left++ < keep) continue;
                // With distinct tiers the cell with index 5 gets tier 15, so no two cells can hold
                // the same tier.
                spawns.push_back({{"tier", distinct ? 10 + c->CellIndex : 0}, {"cell", c->CellIndex}});
            }
        ASSERT_TRUE(Cheat({{"spawn", spawns}})["ok"].get<bool>());
        Frames(1);
    }
    // Keeps ordinary drops from taking cells or changing the piece counts a test compares.
    void StopDrops() { Clicker::Instance->SetEnabled(false); }
    // Runs frames until `done` holds (at most `most` seconds); the seconds it took.
    template <class F>
    double SecondsUntil(F done, double most = 120) {
        // The condition is tested before each frame, so one that already holds costs 0 s. On a
        // timeout the limit itself comes back, 120 by default, so callers have to check the result
        // or the state. Times come in steps of 1/40 s.
        int frames = 0;
        while (!done() && frames < most * 40) {
            Frames(1);
            ++frames;
        }
        return frames / 40.0;
    }
};

// --- the weapons delivery ----------------------------------------------------------------------------

TEST(WeaponsDelivery, TierThreeFreeBoxPanelButtonsHideItAndPayEighteenPiecesOnce) {
    struct Case {
        const char* button;
        const char* text;
    };
    // All four buttons lead to the same 18 pieces. They differ in the leading plus sign, which
    // only the free button shows, and in the tickets spent.
    for (Case c : {Case{"GameEvents.OnClick_GetForFree", "+18 NEW SKINS DROPPING NOW. cool!"},
                   Case{"GameEvents.OnClick_Close", "18 NEW SKINS DROPPING NOW. cool!"},
                   Case{"GameEvents.OnClick_WatchVideo", "18 NEW SKINS DROPPING NOW. cool!"},
                   Case{"GameEvents.OnClick_GetForTickets", "18 NEW SKINS DROPPING NOW. cool!"}}) {
        SCOPED_TRACE(c.button);
        // Each button gets a fresh game, because a delivery marks the free box as used and the
        // ticket button lowers the count.
        BoxesWorld w;
        w.StopDrops();
        ASSERT_TRUE(w.Cheat({{"tickets", 5}})["ok"].get<bool>());
        // Discovering tier 3 is what brings the free box onto the board.
        w.Discover(3, 0, 1);
        Cell* box = w.CellWith("FreeWeaponBox");
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->IsEmpty);
        box->Item()->GetComponent<GameEventObject>()->OnClick_Unbox();
        w.Frames(1);
        ASSERT_TRUE(w.events().PanelShown());
        EXPECT_TRUE(w.events().freePart->activeSelf());
        EXPECT_TRUE(w.events().ticketsButton->activeSelf());
        ASSERT_TRUE(w.Click(c.button));
        w.Frames(1);
        EXPECT_FALSE(w.events().PanelShown());
        // The panel is gone: no other button of it pays a second time.
        w.events().OnClick_Close();
        // The handlers are called directly because the hidden panel has no buttons left to click.
        // Were either to pay again, Left() would come to more than 18.
        w.events().OnClick_GetForFree();
        w.Seconds(6);
        ASSERT_TRUE(w.ConfirmationShown());
        EXPECT_EQ(w.ConfirmationText(), c.text);
        // Counted while the confirmation is still up, since the rain starts only after it closes.
        const int before = w.Pieces(0);
        w.CloseConfirmation();
        EXPECT_EQ(w.delivery().Left(), 18);
        // One second before the rain, 18 pieces at 0.4 s each (7.2 s) and one second to spare: 9.2
        // s.
        w.Seconds(1 + 18 * 0.4 + 1);
        EXPECT_EQ(w.delivery().Left(), 0);
        EXPECT_EQ(w.delivery().spawnedWeaponCounter(), 18);
        EXPECT_EQ(w.Pieces(0), before + 18);
        EXPECT_FALSE(w.delivery().Delivering());
        EXPECT_EQ(w.store().GetInt(WeaponsBoxSpawner::kUsedBeforeKey), 1);
        // The price is two tickets, so 5 become 3 with the ticket button; the other three buttons
        // leave all 5.
        EXPECT_EQ(w.app().services().store->GetInt(Tickets::kCountKey),
                  std::string(c.button) == "GameEvents.OnClick_GetForTickets" ? 3 : 5);
    }
}

TEST(WeaponsDelivery, DeliveriesAddUpAndAFullBoardWithNothingLeftStopsTheRain) {
    BoxesWorld w;
    w.StopDrops();
    // With no free cell not one piece can land, so the owed count stays at a full 18 and the
    // second delivery makes it exactly 36.
    w.FillBoard();
    w.delivery().ShowEffect();
    w.CloseConfirmation();
    w.Seconds(3);
    EXPECT_EQ(w.delivery().Left(), 18);
    w.delivery().ShowEffect();
    w.CloseConfirmation();
    EXPECT_EQ(w.delivery().Left(), 36);
    // A prestige ends the delivery; the rain stops instead of looking for a cell every second.
    w.delivery().StopSpawning();
    w.Seconds(2);
    EXPECT_EQ(w.delivery().Left(), 0);
    EXPECT_FALSE(w.delivery().Delivering());
}

// A delivery still raining when the app goes is owed again at the next start, after the board is
// back: the pieces delivered and the pieces owed come from the same moment, so none is lost or
// doubled. A damaged count is kept within bounds; a prestige leaves nothing owed.
TEST(WeaponsDelivery, APieceRainCutByARestartGoesOnAfterIt) {
    // This world can stop and start again on the same store, which the restart checks need.
    test::SaveWorld w;
    w.Start();
    auto piecesOfTier = [](int tier) {
        int n = 0;
        for (auto& ref : MinionsManager::Instance->Minions)
            if (Minion* m = ref.Get(); m && m->Index == tier && !m->gameObject().destroyPending()) ++n;
        return n;
    };
    Clicker::Instance->SetEnabled(false);
    const int tier = WeaponBoxManager::Tier();
    WeaponBoxManager::Instance->ShowEffect();
    w.Seconds(0.6);
    Features::VideoWatchedEffect::Instance->OnClick_Close();
    // Three seconds reach into the rain but not to its end, as the two assertions below make sure.
    w.Seconds(1 + 5 * 0.4);
    const int before = WeaponBoxManager::Instance->spawnedWeaponCounter();
    ASSERT_GT(before, 0);
    ASSERT_LT(before, 18);
    w.Seconds(4);  // past the save's first seconds, so the trip to the background saves
    // Taken just before the restart, after four more seconds of rain, so it is the number the save
    // has to carry over.
    const int owed = WeaponBoxManager::Instance->Left();
    w.Restart();
    // The restarted game has its own Clicker, so ordinary drops have to be switched off again or
    // they would spoil the final count.
    Clicker::Instance->SetEnabled(false);
    EXPECT_EQ(w.store().GetInt(WeaponBoxManager::kLeftKey), owed);
    EXPECT_EQ(WeaponBoxManager::Instance->Left(), owed);
    // Three seconds for the start, 0.4 s for each owed piece and two seconds to spare.
    w.Seconds(3 + owed * 0.4 + 2);
    EXPECT_EQ(WeaponBoxManager::Instance->Left(), 0);
    // A piece on its way when the app went was saved with the board, not owed again.
    EXPECT_EQ(piecesOfTier(tier), 18);

    // A negative count reads as 0 and a huge one as 1800, which is a hundred deliveries of 18.
    for (auto [stored, read] : {std::pair{-5, 0}, std::pair{1 << 30, 1800}}) {
        w.store().SetInt(WeaponBoxManager::kLeftKey, stored);
        // The damaged value has to reach the next start as written, so the game goes down without
        // the save that a restart makes on its way out.
        w.Crash();
        EXPECT_EQ(WeaponBoxManager::Instance->Left(), read) << stored;
    }
    WeaponBoxManager::Instance->StopSpawning();
    EXPECT_EQ(w.store().GetInt(WeaponBoxManager::kLeftKey), 0);
}

TEST(WeaponsDelivery, ASpawnerWhosePickFindsNoReallyEmptyCellKeepsTryingEveryTwoSeconds) {
    BoxesWorld w;
    w.StopDrops();
    w.Discover(3, 0, 1);
    w.events().OnClick_Close();
    // The free box that came with tier 3 is taken away first, so a box found later can only come
    // from FirstDrop.
    w.CellWith("FreeWeaponBox")->Item()->GetComponent<GameEventObject>()->RemoveObject();
    w.Seconds(1);
    // Each piece has its own tier, so no merge can free a cell during the wait.
    w.FillBoard(0, true);
    // A stale free flag on an occupied cell: the try must not take it.
    Cell* stale = Map::Instance->Cells[5];
    stale->IsEmpty = true;
    w.weapons().FirstDrop();
    // Five seconds cover at least two of the two-second tries, and the spawner must still be
    // trying after them.
    w.Seconds(5);
    EXPECT_TRUE(w.weapons().Trying());
    EXPECT_EQ(w.weapons().Box(), nullptr);
    // A cell that really frees: the next try drops the box there.
    GameObject* piece = Map::Instance->Cells[7]->Item();
    ASSERT_NE(piece, nullptr);
    w.scene().Destroy(piece);
    w.Frames(1);
    // The piece was destroyed directly, so the flag is set by hand; now the flag and the contents
    // of the cell both say free.
    Map::Instance->Cells[7]->IsEmpty = true;
    // Just over one interval, so a single try is certain to have come.
    w.Seconds(2.1);
    ASSERT_NE(w.weapons().Box(), nullptr);
    EXPECT_EQ(w.weapons().Box()->parent(), &Map::Instance->Cells[7]->gameObject());
    EXPECT_FALSE(w.weapons().Trying());
}

// --- golden boxes ---------------------------------------------------------------------------------------

TEST(GoldenBoxes, EveryThirdVideoBoxIsGoldenLasts60sStaysWhenTappedRainsHigherTiers) {
    BoxesWorld w;
    w.StopDrops();
    // With the free box marked as used, the drops that follow are video boxes, the kind that
    // counts towards the golden one.
    w.store().SetInt(WeaponsBoxSpawner::kUsedBeforeKey, 1);
    w.Discover(3, 0, 1);
    // The stored count goes 1, 2, 0: the third drop is golden and starts the rhythm again.
    for (int drop = 1; drop <= 3; ++drop) {
        SCOPED_TRACE(drop);
        w.weapons().FirstDrop();
        w.Seconds(0.1);
        GameObject* box = w.weapons().Box();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(w.golden().IsGolden(box), drop == 3);
        EXPECT_EQ(w.store().GetInt(GoldenBoxManager::kCountKey), drop % 3);
        // The first two boxes are removed and get a second to go, since the next drop needs the
        // place. The golden one stays for the rest of the test.
        if (drop < 3) {
            box->GetComponent<GameEventObject>()->RemoveObject();
            w.Seconds(1);
        }
    }
    GameObject* box = w.weapons().Box();
    auto* bar = box->GetComponent<DestroyBoxSlider>();
    EXPECT_TRUE(bar->isGoldenWeapons);
    // A tenth of a second has already run off the bar, which the tolerance allows for.
    EXPECT_NEAR(bar->timer, 60, 0.2);
    box->GetComponent<GameEventObject>()->OnClick_Unbox();
    w.Frames(1);
    EXPECT_TRUE(w.golden().PanelShown());
    // Opening the panel leaves the golden box on the board; it goes only after the video has been
    // watched and the confirmation closed.
    EXPECT_EQ(w.weapons().Box(), box);
    EXPECT_EQ(w.golden().descriptionText->text,
              "OPEN THIS SKIN BOX TO GET INSTANT <color=#FCC62E>+18 EPIC</color> SKINS!");
    ASSERT_TRUE(w.Click("GoldenBoxManager.OnClick_WatchVideo"));
    w.Seconds(6.5);
    EXPECT_FALSE(w.golden().PanelShown());
    ASSERT_TRUE(w.ConfirmationShown());
    EXPECT_EQ(w.ConfirmationText(), "+18 NEW EPIC SKINS DROPPING NOW. cool!");
    w.CloseConfirmation();
    w.Seconds(1);
    EXPECT_EQ(w.weapons().Box(), nullptr);
    EXPECT_EQ(GoldenBoxManager::GetMinionIndex(), 3);
    w.Seconds(8);
    // Nine seconds after the confirmation, 0.4 s a piece leaves ample time for ten. The bound is
    // loose on purpose and does not check the full eighteen.
    EXPECT_GE(w.Pieces(3), 10);
}

TEST(GoldenBoxes, AStoredCountOutsideTheRhythmIsClampedAtLoad) {
    struct Case {
        int stored, loaded;
    };
    // Loaded values are held between 0 and 2, so -4 becomes 0 while 7 and the largest int both
    // become 2, the count just before a golden box.
    for (Case c : {Case{-4, 0}, Case{1, 1}, Case{2, 2}, Case{7, 2}, Case{2147483647, 2}}) {
        SCOPED_TRACE(c.stored);
        BoxesWorld w;
        w.store().SetInt(GoldenBoxManager::kCountKey, c.stored);
        // Start is called again by hand so that the manager reads the value just stored.
        w.golden().Start();
        EXPECT_EQ(w.golden().normalWeaponsDroppedCount, c.loaded);
    }
}

TEST(GoldenBoxes, AtTheRostersEndGoldenPiecesAreOfTheLastTier) {
    BoxesWorld w;
    // The level is set so high that an index taken from it would run past the roster, and the
    // result has to stop at the last tier.
    UpgradesManager::Instance->Upgrades[UpgradesManager::kBetterBoxes]->CurrentLevel = 502;
    EXPECT_EQ(GoldenBoxManager::GetMinionIndex(), MinionsManager::Instance->RosterSize() - 1);
}

// --- the event panel and the box list
// ------------------------------------------------------------------------

TEST(EventPanel, TheTicketPriceIsOfferedOnlyForTheWeaponsBox) {
    BoxesWorld w;
    ASSERT_TRUE(w.Cheat({{"tickets", 5}})["ok"].get<bool>());
    GameEvent magnet;
    magnet.eventType = EventType::MagnetBox;
    w.events().ShowPanel(magnet, false);
    EXPECT_FALSE(w.events().ticketsButton->activeSelf());
    // The ticket button is hidden, so its handler is called directly. It must refuse: no ticket is
    // taken, the panel stays open and the refusal is logged.
    w.events().OnClick_GetForTickets();
    EXPECT_EQ(Tickets::Instance->GetTicketsCount(), 5);
    EXPECT_TRUE(w.events().PanelShown());
    EXPECT_TRUE(w.Logged("GameEvents: MagnetBox is not sold for tickets"));
}

TEST(BoxesSpawner, RemovingABoxTypeTakesEveryEntryOfItNeighboursIncluded) {
    BoxesWorld w;
    BoxesSpawner& s = w.boosters();
    EXPECT_FALSE(s.Contains(EventType::MagnetBox));
    // Two magnet boxes stand next to each other because a removal that steps on after erasing an
    // entry would miss the second. The third, after the coins box, checks that the search goes on
    // to the end.
    for (EventType t :
         {EventType::MagnetBox, EventType::MagnetBox, EventType::CoinsBox, EventType::MagnetBox})
        s.AddBox(t);
    // Adding a weapons box leaves no template behind: once the magnet boxes are gone, only the
    // coins box is counted below.
    s.AddBox(EventType::WeaponBox);
    s.RemoveBox(EventType::MagnetBox);
    EXPECT_FALSE(s.Contains(EventType::MagnetBox));
    EXPECT_EQ(s.GetBox(EventType::MagnetBox), nullptr);
    ASSERT_NE(s.GetBox(EventType::CoinsBox), nullptr);
    EXPECT_EQ(s.BoxTemplates().size(), 1u);
}

// --- the booster boxes (full version)
// ---------------------------------------------------------------------------

AppOptions FullVersion() {
    // The same finished game with just the full-version flag added, which the booster box tests
    // start from.
    AppOptions o = FinishedGame();
    o.fullVersion = true;
    return o;
}

TEST(BoosterBoxes, ABoxLeftAloneShrinksAwayThenTheNextCountdownOf60To90Starts) {
    BoxesWorld w(FullVersion());
    w.StopDrops();
    w.Discover(3, 0, 1);
    w.Seconds(6);
    BoxesSpawner& s = w.boosters();
    ASSERT_TRUE(s.activated);
    // The countdown is drawn from 60 to 90 and has been running for some seconds, so the lower
    // bound leaves room below 60.
    EXPECT_GE(s.timer, 50);
    EXPECT_LE(s.timer, 90);
    // Ends the countdown at once, so the next frames drop the box without a wait of up to 90 s.
    s.timer = 0;
    w.Frames(2);
    GameObject* box = s.Box();
    ASSERT_NE(box, nullptr);
    // The cell is fetched while the box exists, because it is checked again after the box is gone.
    Cell* cell = box->GetComponent<GameEventObject>()->GetCell();
    EXPECT_FALSE(cell->IsEmpty);
    EXPECT_FALSE(s.activated);
    // Just past the box's lifetime. The next countdown is already running by then, at most 0.1 s
    // in, so a draw of 60 still reads above 59.
    w.Seconds(w.events().DestroyBoxTimer + 0.1);
    EXPECT_TRUE(s.activated);
    EXPECT_GE(s.timer, 59);
    EXPECT_LE(s.timer, 90);
    // The box needs a moment to shrink; then its cell must be free again and wear the normal
    // sprite.
    w.Seconds(1);
    EXPECT_EQ(s.Box(), nullptr);
    EXPECT_TRUE(cell->IsEmpty);
    EXPECT_EQ(cell->gameObject().GetComponent<Image>()->sprite, Map::Instance->NormalCellSprite);
}

TEST(BoosterBoxes, TheCoinsBoxPaysTwoMinutesOfTheBoardsProductionThroughTheRewardEffect) {
    BoxesWorld w(FullVersion());
    w.StopDrops();
    ASSERT_TRUE(
        w.Cheat({{"spawn", {{{"tier", 4}, {"cell", 3}}, {{"tier", 2}, {"cell", 4}}}}})["ok"].get<bool>());
    w.Seconds(2.5);
    // The reward follows the board's production, so it is read right before the video counts as
    // watched.
    const double expected = CoinsBoxManager::RewardNow();
    ASSERT_GT(expected, 0);
    auto* coins = w.events().gameObject().GetComponent<CoinsBoxManager>();
    // Called directly, so the test pays without playing an ad.
    coins->OnVideoWatched();
    EXPECT_DOUBLE_EQ(coins->rewardValue, expected);
    EXPECT_EQ(w.ConfirmationText(),
              "YOU GOT " + Utilities::NiceCurrencyFormat(expected, 2) + " COINS BOOST! Nice!");
    // The balance is emptied first, so the coins at the end can only be the reward and what the
    // pieces made meanwhile. That extra production is why the last check is a lower bound.
    ASSERT_TRUE(w.Cheat({{"coins", 0}})["ok"].get<bool>());
    w.CloseConfirmation();
    // Closing the confirmation puts the whole reward in the effect as owed. Four seconds later it
    // has all been handed over.
    EXPECT_DOUBLE_EQ(coins->coinsRewardEffect->CoinsOwed(), expected);
    w.Seconds(4);
    EXPECT_DOUBLE_EQ(coins->coinsRewardEffect->CoinsOwed(), 0);
    EXPECT_GE(w.coins(), expected);
}

TEST(BoosterBoxes, NoSpeedBoxWhileTheGameRunsFasterNorMagnetBoxWhileTheMagnetRuns) {
    BoxesWorld w(FullVersion());
    BoxesSpawner& s = w.boosters();
    w.Seconds(3);
    // With the coins box gone, only boxes that the running magnet or the doubled speed rules out
    // are left to draw from.
    s.RemoveBox(EventType::CoinsBox);
    MagnetMerge::Instance->StartEffect(100);
    w.scene().time().timeScale = 2;
    s.allowDropBox = true;
    s.SpawnBox();
    // No candidate: tried again in 2 s, nothing on the board.
    EXPECT_EQ(s.Box(), nullptr);
    EXPECT_TRUE(s.IsInvoking("SpawnBox"));
}

// --- the disco bomb
// -------------------------------------------------------------------------------------------

TEST(DiscoBomb, ItsVideoDoublesTheSpeedAndProductionForFifteenRealSeconds) {
    BoxesWorld w;
    w.Discover(3, 0, 1);
    DiscoBombManager& bomb = *DiscoBombManager::Instance;
    // Reports the video as watched without playing an ad. The effect is checked once the
    // confirmation is closed.
    bomb.OnVideoWatched();
    EXPECT_EQ(w.ConfirmationText(), "x2 TIME BOOST \nx2 PROFIT BOOST \nfor 15 seconds!");
    w.CloseConfirmation();
    EXPECT_TRUE(bomb.EffectEnabled);
    EXPECT_FLOAT_EQ(w.timeScale(), 2);
    EXPECT_TRUE(bomb.discoRaysEffect->Running());
    const double before = w.coins();
    Minion* piece = Map::Instance->Cells[1]->Item()->GetComponent<Minion>();
    w.Seconds(2.1);
    const double produced = piece->GetProduceCoinsValue();
    // The same piece produces once with the effect and once without, so the two values compare
    // exactly. The flag goes back on afterwards so that the effect can run out by itself.
    bomb.EffectEnabled = false;
    piece->ProduceCoins();
    EXPECT_DOUBLE_EQ(piece->GetProduceCoinsValue() * 2, produced);
    bomb.EffectEnabled = true;
    (void)before;
    // 2.1 s and 12.7 s make 14.8 s, just short of the end, and the next 0.2 s pass it. Were the
    // time counted at double speed, the effect would have ended after 7.5 s.
    w.Seconds(12.7);
    EXPECT_TRUE(bomb.EffectEnabled);
    w.Seconds(0.2);
    EXPECT_FALSE(bomb.EffectEnabled);
    EXPECT_FLOAT_EQ(w.timeScale(), 1);
    // The end of the effect starts the countdown to the next bomb from its full length.
    EXPECT_TRUE(DiscoBombSpawner::Instance->timerStarted);
    EXPECT_NEAR(DiscoBombSpawner::Instance->timer, DiscoBombSpawner::Instance->Frequency, 0.5);
}

// --- round boosters
// -------------------------------------------------------------------------------------------

TEST(RoundBoosters, ANewPlayerIsOfferedSpeedCoinsAndMagnetTenSecondsEachFortySecondsApart) {
    BoxesWorld w;
    w.StopDrops();
    w.Discover(3, 0, 1);
    w.events().OnClick_Close();
    const char* expected[] = {"SpeedUp", "Coins", "Magnet"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The first offer comes after 40 s. Before each later one, 30 frames (0.75 s) have already
        // passed at the end of the loop, so 39.25 s remain.
        EXPECT_NEAR(w.SecondsUntil([&] { return w.offers().IsActivated(); }), i == 0 ? 40 : 39.25, 0.1);
        EXPECT_STREQ(BoosterTypeName(w.offers().currentType), expected[i]);
        EXPECT_TRUE(w.offers().BadgeShown());
        // The position in the sequence is stored as soon as an offer appears, whether or not the
        // player takes it.
        EXPECT_EQ(w.store().GetInt(BoxesSpawner::kRoundBoosterNumberKey), i + 1);
        EXPECT_NEAR(w.SecondsUntil([&] { return !w.offers().IsActivated(); }), 10, 0.05);
        EXPECT_TRUE(w.boosters().activated);
        // The badge gets 0.75 s to leave the screen before its parent is expected to be hidden.
        w.Frames(30);
        EXPECT_FALSE(w.offers().parent->activeSelf());
    }
    // After the sequence, the drawn candidate.
    EXPECT_NEAR(w.SecondsUntil([&] { return w.offers().IsActivated(); }), 39.25, 0.1);
    // The sequence is used up at 3, so a drawn offer leaves the stored position alone.
    EXPECT_EQ(w.store().GetInt(BoxesSpawner::kRoundBoosterNumberKey), 3);
}

TEST(RoundBoosters, TheSpeedVideoRunsTwoAndAHalfTimesFor45RealSecondsNextOfferAfter40) {
    BoxesWorld w;
    w.StopDrops();
    w.Discover(3, 0, 1);
    w.events().OnClick_Close();
    // Just past the 40 s at which the first offer, the speed booster, appears.
    w.Seconds(40.1);
    ASSERT_TRUE(w.offers().IsActivated());
    ASSERT_TRUE(w.Click("RoundBoosterManager.OnClick_WatchVideo"));
    // The wait gives up after 10 s without failing; the checks below would then fail instead.
    w.SecondsUntil([&] { return w.offers().state == RoundBoosterManager::State::Activated; }, 10);
    EXPECT_FLOAT_EQ(w.timeScale(), 2.5f);
    EXPECT_TRUE(w.handler().speedUpActivated);
    EXPECT_TRUE(w.handler().speedUpTimerIndicator->activeInHierarchy());
    // 40 s after the video the coins offer comes while the 45 s booster still runs.
    EXPECT_NEAR(w.SecondsUntil([&] { return w.offers().IsActivated(); }), 40, 0.05);
    EXPECT_STREQ(BoosterTypeName(w.offers().currentType), "Coins");
    EXPECT_TRUE(w.handler().speedUpActivated);
    // 45 s of booster less the 40 s already waited leave 5 s, in real time although the game runs
    // 2.5 times as fast.
    EXPECT_NEAR(w.SecondsUntil([&] { return !w.handler().speedUpActivated; }), 5, 0.05);
    EXPECT_FLOAT_EQ(w.timeScale(), 1);
}

TEST(RoundBoosters, AnOfferThatRunsOutWhileItsVideoPlaysStillPays) {
    BoxesWorld w;
    w.StopDrops();
    w.Discover(3, 0, 1);
    w.events().OnClick_Close();
    w.Seconds(40.1);
    ASSERT_TRUE(w.offers().IsActivated());
    // 8 of the offer's 10 s are used up before the click, so the 3 s after it take the offer past
    // its end while the video still plays.
    w.Seconds(8);
    ASSERT_TRUE(w.Click("RoundBoosterManager.OnClick_WatchVideo"));
    w.Seconds(3);
    EXPECT_EQ(w.offers().state, RoundBoosterManager::State::Disabled);
    w.Seconds(3);
    // The finished video brings the offer back from Disabled to Activated, so the player gets what
    // was promised.
    EXPECT_EQ(w.offers().state, RoundBoosterManager::State::Activated);
    EXPECT_TRUE(w.handler().speedUpActivated);
    EXPECT_FLOAT_EQ(w.timeScale(), 2.5f);
}

TEST(RoundBoosters, EachCoinsBoosterHasItsOwnTimerAndAMagnetBoosterLengthensARunningMagnet) {
    BoxesWorld w;
    RoundBoosterHandler& h = w.handler();
    h.StartCoinsX10FromCardEvent();
    w.Seconds(10);
    h.StartCoins();
    EXPECT_NEAR(h.coinsTimer, 45, 0.01);
    // The tenfold booster lasts 300 s, so 290 are left after 10 s, and starting the plain one must
    // not touch that. After another 45.1 s it stands at 244.9.
    EXPECT_NEAR(h.coinsX10Timer, 290, 0.05);
    w.Seconds(45.1);
    EXPECT_FALSE(h.CoinsBoosterActivated);
    EXPECT_TRUE(h.CoinsBoosterX10Activated);
    EXPECT_NEAR(h.coinsX10Timer, 244.9, 0.1);
    // Both coins boosters share this indicator, so it stays up until the longer one ends too.
    EXPECT_TRUE(h.coinsTimerIndicator->activeSelf());
    w.Seconds(245);
    EXPECT_FALSE(h.CoinsBoosterX10Activated);
    EXPECT_FALSE(h.coinsTimerIndicator->activeSelf());

    MagnetMerge& magnet = *MagnetMerge::Instance;
    magnet.StartEffect(10);
    // The longer time wins and the times are not added: 10 s becomes 45, while the 100 s set below
    // stay 100.
    h.StartMagnet();
    EXPECT_TRUE(magnet.isActivated);
    EXPECT_NEAR(magnet.timer, 45, 0.01);
    magnet.timer = 100;
    h.StartMagnet();
    EXPECT_NEAR(magnet.timer, 100, 0.01);
}

TEST(RoundBoosters, TheEndOfTheSpeedBoosterSetsTheTimeScaleToOneWhateverElseRuns) {
    BoxesWorld w;
    w.handler().StartSpeedUp();
    // Stands for another effect changing the speed while the booster runs. At its end the booster
    // sets 1 and does not bring back the 2.
    w.scene().time().timeScale = 2;
    w.Seconds(45.1);
    EXPECT_FLOAT_EQ(w.timeScale(), 1);
}

TEST(TwoInOne, IsOffByDefaultAndDropsNothing) {
    BoxesWorld w;
    auto* spawner = w.events().gameObject().GetComponent<TwoInOneBoxSpawner>();
    EXPECT_FALSE(spawner->featureEnable);
    // With the feature off, starting the timer has no effect.
    spawner->StartTimer();
    EXPECT_FALSE(spawner->activated);
    // Switched on with a full board: nothing is dropped and nothing breaks; it keeps waiting.
    w.FillBoard();
    spawner->featureEnable = true;
    spawner->StartTimer();
    // A countdown at zero makes the spawner try at once, on a board without a free cell.
    spawner->timer = 0;
    w.Seconds(2);
    EXPECT_EQ(w.CellWith("TwoInOneBox"), nullptr);
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

TEST(RoundBoosters, TheSequenceFollowsTheSwitchesTheCardsTenfoldCoinsAndARunningMagnet) {
    struct Case {
        // The first three flags are the switches for each booster, the last two are what is
        // running at the moment. The stored number shows whether the sequence moved on.
        int n;
        bool speed, coins, magnet, x10, magnetRunning;
        const char* box;  // null: none
        int stored;       // the stored position afterwards
    };
    // A box handed out moves the position on by one, except when the tenfold coins booster made
    // another box step in: then the position stays, so at 1 the magnet box comes and 1 is kept. A
    // running magnet does move it on, as at 2, where the speed box comes and 3 is stored. When no
    // box is found the position stays too, and at 3 the sequence is over.
    const Case cases[] = {
        {0, true, true, true, false, false, "SpeedBoostBox", 1},
        {0, false, true, true, false, false, "CoinsBox", 1},
        {0, false, true, true, true, false, "SpeedBoostBox", 0},
        {0, false, false, true, false, false, "MagnetBox", 1},
        {0, false, false, true, false, true, nullptr, 0},
        {1, true, true, true, false, false, "CoinsBox", 2},
        {1, true, true, true, true, false, "MagnetBox", 1},
        {1, true, false, true, false, false, "MagnetBox", 2},
        {1, true, false, true, false, true, "SpeedBoostBox", 2},
        {1, false, false, true, false, true, nullptr, 1},
        {2, true, true, true, false, false, "MagnetBox", 3},
        {2, true, true, true, false, true, "SpeedBoostBox", 3},
        {2, false, true, false, false, false, "CoinsBox", 3},
        {2, false, true, false, true, false, "SpeedBoostBox", 2},
        {2, false, false, false, false, false, nullptr, 2},
        {3, true, true, true, false, false, nullptr, 3},
    };
    BoxesWorld w;
    BoxesSpawner& s = w.boosters();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "n " << c.n << " speed " << c.speed << " coins " << c.coins << " magnet " << c.magnet
                     << " x10 " << c.x10 << " magnet running " << c.magnetRunning);
        // All cases share one world, so each sets the position, the three switches and both
        // running flags anew; a value left out would leak in from the case before.
        w.store().SetInt(BoxesSpawner::kRoundBoosterNumberKey, c.n);
        s.SpeedRoundBoosterEnable = c.speed;
        s.CoinsRoundBoosterEnable = c.coins;
        s.MagnetRoundBoosterEnable = c.magnet;
        w.handler().CoinsBoosterX10Activated = c.x10;
        MagnetMerge::Instance->isActivated = c.magnetRunning;
        const EventBoxTemplate* box = s.GetRoundBoosterFromSequence();
        // A case without a box compares null with null, which this check accepts as equal.
        EXPECT_STREQ(box ? EventTypeName(box->type) : nullptr, c.box);
        EXPECT_EQ(w.store().GetInt(BoxesSpawner::kRoundBoosterNumberKey), c.stored);
    }
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

TEST(BoosterBoxes, ATappedBoxIsGoneEvenWhenItsVideoIsCancelled) {
    BoxesWorld w(FullVersion());
    w.StopDrops();
    w.Seconds(3);
    BoxesSpawner& s = w.boosters();
    // Spawned directly, so the test gets the coins box without depending on the draw.
    ASSERT_TRUE(s.DoSpawn(s.coinsBox));
    w.Frames(2);
    // Has to be set before the tap, because the tap starts the video that this outcome applies to.
    w.ads().SetNextShowOutcome(ShowOutcome::Cancel);
    s.Box()->GetComponent<GameEventObject>()->OnClick_Unbox();
    // The next countdown starts with the tap itself and does not wait for the video to end.
    EXPECT_TRUE(s.activated);
    // Long enough for the cancelled video to be over: the box is gone, and no confirmation means
    // nothing was paid.
    w.Seconds(7);
    EXPECT_EQ(s.Box(), nullptr);
    EXPECT_FALSE(w.ConfirmationShown());
}

}  // namespace
}  // namespace mf
