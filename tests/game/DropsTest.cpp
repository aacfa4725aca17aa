/*
 * Runs the main scene frame by frame through DropsWorld to check the drop timer, crates, the board
 * refill, the box upgrades' chances and the protocol ops. A test sets stored keys or in-memory
 * levels first, acts through the Clicker, the CratesManager or an op, lets simulated time pass,
 * then reads the result from the cells, the log, the played cues or the state JSON. Order and
 * timing matter: the drop timer keeps running while other things are tested, so waits are kept
 * shorter than its period or the timer is stopped. The managers are reached through global
 * instances, so a test works on one world at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/Random.h"
#include "game/progression/BetterBoxes.h"
#include "game/progression/BoxUpgradeLevel.h"
#include "game/progression/DoubledBoxes.h"
#include "game/progression/ExtraTierBox.h"
#include "game/progression/FasterBoxes.h"
#include "tests/game/DropsWorld.h"

namespace mf::test {
namespace {

using nlohmann::json;

int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// --- the drop period ----------------------------------------------------------------------------

struct PeriodCase {
    // The level goes straight to DecreaseTimer. Level -1 gives the undiminished 8 s and each level
    // up to the cap takes off about 0.1 s, so level 9 gives 8 - 10 x 0.1 = 7 s and level 78 gives
    // 8 - 79 x 0.1 = 0.1 s.
    int level;
    float period;
};

class DropPeriod : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(DropPeriod, ComesFromTheFasterBoxesLevelInSinglePrecision) {
    DropsWorld w;
    w.clicker().DecreaseTimer(GetParam().level);
    // An exact float comparison: 7.0000010f is not 7.0f, nor is 0.10000538f 0.1f. Changing the
    // arithmetic to double, or to another order of operations, can break these values even when
    // the period looks the same.
    EXPECT_EQ(w.clicker().Period(), GetParam().period);
}

INSTANTIATE_TEST_SUITE_P(Drops, DropPeriod,
                         ::testing::Values(PeriodCase{-1, 8.0f}, PeriodCase{0, 7.9000001f},
                                           PeriodCase{9, 7.0000010f}, PeriodCase{78, 0.10000538f},
                                           // Only a damaged store goes past the cap; the cap's period holds.
                                           PeriodCase{5000, 0.10000538f}));

TEST(Drops, StoredFasterBoxesLevelSetsThePeriodAtStart) {
    DropsWorld w({{"UpgradeFasterBoxesLevel", 9}});
    EXPECT_EQ(w.clicker().Period(), 7.0000010f);
    EXPECT_TRUE(w.clicker().IsActivated()) << "a finished tutorial starts the timer";
    // The JSON number is a double, so the expected float is widened the same way. A plain double
    // 7.000001 would differ in its last digits.
    EXPECT_EQ(w.State()["dropTimer"]["period"].get<double>(), static_cast<double>(7.0000010f));
}

TEST(Drops, TicketHalvesThePeriodEachTimeAndItsEndRestoresTheLevelPeriod) {
    DropsWorld w({{"UpgradeFasterBoxesLevel", 9}});
    Clicker& c = w.clicker();
    GameObject* x2 = c.x2Text;
    ASSERT_NE(x2, nullptr);
    EXPECT_FALSE(x2->activeSelf());

    c.OnFasterWeaponDropTicketActivate();
    // Multiplying by 0.5 or 0.25 is exact in binary floating point, so the halved periods can be
    // compared for equality.
    EXPECT_EQ(c.Period(), 7.0000010f * 0.5f);
    EXPECT_TRUE(x2->activeSelf());
    EXPECT_EQ(c.SliderImg->sprite, c.greenSliderSpr);
    c.OnFasterWeaponDropTicketActivate();
    EXPECT_EQ(c.Period(), 7.0000010f * 0.25f);

    // One end call undoes both activations at once: the period goes from a quarter back to the
    // full 7 s, not to the half.
    c.OnFasterWeaponDropTicketEffectEnds();
    EXPECT_EQ(c.Period(), 7.0000010f);
    EXPECT_FALSE(x2->activeSelf());
    EXPECT_EQ(c.SliderImg->sprite, c.orangeSliderSpr);

    // With the ticket on, a level change keeps the halving.
    c.OnFasterWeaponDropTicketActivate();
    // Level 0 alone means 7.9 s; with one ticket running the result is 3.95 s. The factor is
    // therefore kept apart from the level's period and not lost when the level is set.
    c.DecreaseTimer(0);
    EXPECT_EQ(c.Period(), 7.9000001f * 0.5f);
}

// The reset ignores the stored level 9, whose period would be 7 s, and goes back to the 8 s of no
// upgrade. The time left is refilled as well, and a running ticket still halves the result to 4 s.
TEST(Drops, PrestigeResetRunsTheTimerWithEightOrFourSeconds) {
    DropsWorld w({{"UpgradeFasterBoxesLevel", 9}});
    Clicker& c = w.clicker();
    c.StopTimer();
    c.ResetTimerAfterPrestige();
    EXPECT_TRUE(c.IsActivated());
    EXPECT_EQ(c.Period(), 8.0f);
    EXPECT_EQ(c.TimeLeft(), 8.0f);
    c.OnFasterWeaponDropTicketActivate();
    c.ResetTimerAfterPrestige();
    EXPECT_EQ(c.Period(), 4.0f);
}

// --- the timer on the board ---------------------------------------------------------------------

TEST(Drops, TimerDropsAPieceOfTheDropTierOnAFreeCellEachPeriod) {
    DropsWorld w({{"UpgradeBetterBoxesLevel", 2}});
    // Drains the cues played so far, so that the later count covers just this test's drop.
    w.Sounds();
    // The level-0 period is 7.9 s. After 7.8 s nothing has dropped and the bar is nearly full; at
    // 8.2 s the piece is on the board and the bar is about 0.3 / 7.9 = 0.04 into the next period.
    // The further 7.9 s end at 16.1 s, past the second drop at 15.8 s.
    w.Seconds(7.8);
    EXPECT_TRUE(w.PieceTiers().empty());
    EXPECT_GT(w.clicker().SliderImg->fillAmount, 0.95f);
    w.Seconds(0.4);
    EXPECT_EQ(w.PieceTiers(), std::vector<int>{2});
    EXPECT_EQ(Count(w.Sounds(), "BoxOpen"), 1);
    EXPECT_LT(w.clicker().SliderImg->fillAmount, 0.1f) << "the next period began";
    EXPECT_NE(w.scene().FindByName("CrateFlash"), nullptr);
    w.Seconds(7.9);
    EXPECT_EQ(w.PieceTiers(), (std::vector<int>{2, 2}));
}

TEST(Drops, TimerStopsWithAFullBarWhenNoCellIsFreeAndAFreedCellRestartsIt) {
    DropsWorld w;
    // Alternating tiers give cells 0 and 2 the same tier 0, which is the pair merged below.
    for (int i = 0; i < w.cellCount(); ++i) w.Spawn(i % 2 == 0 ? 0 : 5, i);
    // Longer than the 7.9 s period, so the timer runs out while the board is full.
    w.Seconds(8);
    EXPECT_FALSE(w.clicker().IsActivated());
    EXPECT_EQ(w.clicker().SliderImg->fillAmount, 1.0f);
    EXPECT_EQ(w.State()["dropTimer"]["running"], false);

    // Freeing a cell alone does not restart it; the merge that frees one does.
    w.clicker().StartTimerIfFreeCellAvailable();
    // The board is still full at this point, so the call finds no cell and leaves the timer
    // stopped.
    EXPECT_FALSE(w.clicker().IsActivated());
    // Two tier-0 pieces merge on cell 2 and leave cell 0 free.
    ASSERT_TRUE(DragOp(w.app(), {{"from", 0}, {"to", 2}})["ok"].get<bool>());
    EXPECT_TRUE(w.clicker().IsActivated());
    EXPECT_NEAR(w.clicker().TimeLeft(), w.clicker().Period(), 0.1f)
        << "a full period, less the drag's frames";
    w.Seconds(8.3);
    EXPECT_NE(w.PieceOn(0), nullptr) << "the freed cell got the next drop";
}

TEST(Drops, StartIfFreeCellStartsAStoppedTimerAndSaysSo) {
    DropsWorld w;
    w.clicker().StopTimer();
    w.clicker().StartTimerIfFreeCellAvailable();
    EXPECT_TRUE(w.clicker().IsActivated());
    // The line is logged when the call really starts the timer, which is why the second call below
    // leaves the count at 1.
    EXPECT_EQ(w.CountLogged("StartTimerIfFreeCellAvailable"), 1);
    // A running timer is left as it is.
    w.clicker().StartTimerIfFreeCellAvailable();
    EXPECT_EQ(w.CountLogged("StartTimerIfFreeCellAvailable"), 1);
}

// --- crates -------------------------------------------------------------------------------------

// A stored game whose best tier is the drop tier, so the weapon-tier upgrade opens no discovery panel.
void ReachedTier(int tier) {
    MinionsManager::Instance->LastUnlockedMinion = tier;
}

// Levels past an upgrade's cap exist only in memory, set once the rows have shown the stored ones.
void SetLevelPastTheCap(DropsWorld& w, UpgradeBase& upgrade, int level) {
    w.Seconds(0.2);
    upgrade.CurrentLevel = level;
}

TEST(Crates, ABoughtTierTenCrateLandsAndOpensIntoTierTenWhateverTheDropTier) {
    DropsWorld w({{"UpgradeBetterBoxesLevel", 2}});
    ReachedTier(2);
    w.Sounds();
    EXPECT_TRUE(w.crates().SpawnCrate(10, true));
    EXPECT_EQ(w.CountLogged("spawn crate"), 1);
    std::vector<int> at = w.CrateCells();
    ASSERT_EQ(at.size(), 1u);
    int cell = at[0];
    // The cell counts as taken as soon as the crate is spawned, while the crate is still falling,
    // so nothing else is placed there in the meantime.
    EXPECT_FALSE(w.cell(cell).IsEmpty);
    EXPECT_EQ(Count(w.Sounds(), "DropBox"), 1);
    Crate* crate = w.CrateOn(cell);
    // The crate starts small and 60 units above its resting place; by 0.6 s it has come down to
    // the cell's centre.
    EXPECT_EQ(crate->gameObject().rect.scale, Vec2(0.3f, 0.3f));
    EXPECT_EQ(crate->gameObject().rect.anchoredPosition, Vec2(0, 60));
    EXPECT_NE(w.cell(cell).gameObject().Find("CrateShadow"), nullptr);
    w.Seconds(0.6);
    EXPECT_EQ(crate->gameObject().rect.anchoredPosition, Vec2(0, 0));
    EXPECT_EQ(w.cell(cell).gameObject().Find("CrateShadow"), nullptr) << "the shadow goes after 0.5 s";

    json r = w.TapCell(cell);
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_EQ(Count(w.Sounds(), "BoxOpen"), 1);
    w.Seconds(0.3);
    EXPECT_EQ(w.CrateOn(cell), nullptr);
    ASSERT_NE(w.PieceOn(cell), nullptr);
    EXPECT_EQ(w.PieceOn(cell)->Index, 10);
    // The tier is kept both on the piece and on its cell, and the two have to agree.
    EXPECT_EQ(w.cell(cell).MinionIndex, 10);
}

// Each case gets a new world in which all draws pass, so differences come from the crate alone. A
// bought tier is clamped to the roster, 0 to 504, and takes no extra tier. A crate not bought
// ignores the tier passed in: asked for 10, it holds drop tier 2 and opens into 2 + 1 = 3.
TEST(Crates, OnlyABoughtCrateKeepsItsTierTheOthersAndItsSecondBoxGiveTheDropTier) {
    struct Case {
        const char* what;
        int tier;
        bool bought;
        int holds;      // what the closed crate says it holds
        int opensInto;  // with the extra tier where it applies
    } cases[] = {
        {"bought", 10, true, 10, 10},
        {"bought past the roster", 9999, true, 504, 504},
        {"bought below tier 0", -3, true, 0, 0},
        {"not bought", 10, false, 2, 3},
    };
    for (const Case& c : cases) {
        // Drop tier 2; every extra-tier draw and every second-box draw passes.
        DropsWorld w({{"UpgradeBetterBoxesLevel", 2}});
        ReachedTier(2);
        // This helper lets 0.2 s pass, so the doubled-boxes level is set after it and is not
        // exposed to that wait.
        SetLevelPastTheCap(w, *ExtraTierBox::Instance, 95);
        DoubledBoxes::Instance->CurrentLevel = 190;
        ASSERT_TRUE(w.crates().SpawnCrate(c.tier, c.bought)) << c.what;
        // Read before time passes, while the first crate is the one crate on the board. Once the
        // second has landed, board order no longer tells which is which.
        int own = w.CrateCells().at(0);
        w.Seconds(0.8);
        std::vector<int> at = w.CrateCells();
        ASSERT_EQ(at.size(), 2u) << c.what << ": the crate and its second box";
        int second = at[0] == own ? at[1] : at[0];
        EXPECT_EQ(w.CrateOn(own)->fromShop, c.bought) << c.what;
        EXPECT_EQ(w.CrateOn(own)->TierToOpenInto(), c.holds) << c.what;
        EXPECT_FALSE(w.CrateOn(second)->fromShop) << c.what << ": a second box is the drops' bonus";
        EXPECT_EQ(w.CrateOn(second)->TierToOpenInto(), 2) << c.what;
        ASSERT_TRUE(w.TapCell(own)["ok"].get<bool>());
        ASSERT_TRUE(w.TapCell(second)["ok"].get<bool>());
        w.Seconds(0.6);
        ASSERT_NE(w.PieceOn(own), nullptr) << c.what;
        EXPECT_EQ(w.PieceOn(own)->Index, c.opensInto) << c.what;
        ASSERT_NE(w.PieceOn(second), nullptr) << c.what;
        EXPECT_EQ(w.PieceOn(second)->Index, 3) << c.what << ": the drop tier and the extra tier";
    }
}

TEST(Crates, TheExtraTierChanceOpensOneTierHigherOnlyAfterTheTutorial) {
    // Level 95 passes every draw.
    DropsWorld w({{"UpgradeBetterBoxesLevel", 2}});
    ReachedTier(2);
    SetLevelPastTheCap(w, *ExtraTierBox::Instance, 95);
    w.crates().SpawnCrate(0, false);
    int cell = w.CrateCells().at(0);
    ASSERT_TRUE(w.TapCell(cell)["ok"].get<bool>());
    // The landing shadow stays 0.5 s; until then the cell has two elements besides its own.
    w.Seconds(0.6);
    EXPECT_EQ(w.PieceOn(cell)->Index, 3);
    // The piece must also know its cell, not just sit under it.
    EXPECT_EQ(w.PieceOn(cell)->GetCell(), &w.cell(cell));

    // From here the crate lands on the tutorial's fixed cell 1, and the extra tier is left out
    // although the chance is still 100 percent.
    w.SetTutorial(TutorialStep::TapToOpenCrates);
    w.crates().SpawnCrate(0, false);
    ASSERT_NE(w.CrateOn(1), nullptr);
    ASSERT_TRUE(w.TapCell(1)["ok"].get<bool>());
    w.Seconds(0.3);
    // After 0.3 s the landing shadow may still be among the cell's children, so the piece is
    // searched for there and not through PieceOn.
    ASSERT_NE(w.cell(1).gameObject().GetComponentInChildren<Minion>(), nullptr);
    EXPECT_EQ(w.cell(1).gameObject().GetComponentInChildren<Minion>()->Index, 2);
}

TEST(Crates, TheTopTierCrateWithTheExtraChanceStillOpensIntoTheTopTier) {
    DropsWorld w;
    ReachedTier(504);
    SetLevelPastTheCap(w, *ExtraTierBox::Instance, 95);
    // The drop tier is already 504, the highest. The extra tier would ask for 505, which has to be
    // held at 504.
    BetterBoxes::Instance->CurrentLevel = 504;
    w.crates().SpawnCrate(0, false);
    int cell = w.CrateCells().at(0);
    ASSERT_TRUE(w.TapCell(cell)["ok"].get<bool>());
    // The landing shadow stays 0.5 s; until then the cell has two elements besides its own.
    w.Seconds(0.6);
    ASSERT_NE(w.PieceOn(cell), nullptr);
    EXPECT_EQ(w.PieceOn(cell)->Index, 504);
}

struct TutorialCrateCase {
    TutorialStep step;
    int cell;
};

class TutorialCrates : public ::testing::TestWithParam<TutorialCrateCase> {};

// Covers the two tutorial steps with a fixed landing cell, 1 and 2. The opened piece has tier 0
// and cannot be dragged.
TEST_P(TutorialCrates, LandOnTheirFixedCellAndOpenIntoAPieceThatStaysPut) {
    DropsWorld w;
    w.SetTutorial(GetParam().step);
    w.crates().SpawnCrate(0, false);
    w.Seconds(0.2);
    EXPECT_EQ(w.CrateCells(), std::vector<int>{GetParam().cell}) << "and no second box during the tutorial";
    ASSERT_TRUE(w.TapCell(GetParam().cell)["ok"].get<bool>());
    w.Seconds(0.3);
    Minion* m = w.PieceOn(GetParam().cell);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Index, 0);
    EXPECT_FALSE(m->CanDrag) << "the tutorial holds the piece";
}

INSTANTIATE_TEST_SUITE_P(Crates, TutorialCrates,
                         ::testing::Values(TutorialCrateCase{TutorialStep::TapToOpenCrates, 1},
                                           TutorialCrateCase{TutorialStep::LetsDoItAgain, 2}));

TEST(Crates, DoubledBoxesDropASecondCrateThatRestsLowerWithoutACue) {
    // 5 + 0.5 x 190 = 100: every draw passes.
    DropsWorld w;
    SetLevelPastTheCap(w, *DoubledBoxes::Instance, 190);
    w.Sounds();
    w.crates().SpawnCrate(0, false);
    // The second box is decided during the SpawnCrate call, but its crate arrives later: right
    // after the call the board still has one.
    EXPECT_EQ(w.CountLogged("SpawnSecondBoxIfAvailable"), 1);
    EXPECT_EQ(w.CrateCells().size(), 1u);
    w.Seconds(0.8);
    std::vector<int> at = w.CrateCells();
    // With a 100 percent chance a second box that drew again would bring a third crate, so two
    // after 0.8 s shows that it does not draw.
    ASSERT_EQ(at.size(), 2u) << "one second box, and no third";
    EXPECT_EQ(Count(w.Sounds(), "DropBox"), 1);
    std::vector<float> rest;
    for (int c : at) rest.push_back(w.CrateOn(c)->gameObject().rect.anchoredPosition.y);
    // Sorted because either crate may come first in board order.
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<float>{0, 20}));
}

TEST(Crates, NoFreeCellDropsNoCrate) {
    DropsWorld w;
    for (int i = 0; i < w.cellCount(); ++i) w.Spawn(i % 2 == 0 ? 0 : 5, i);
    w.crates().SpawnCrate(3, true);
    EXPECT_TRUE(w.CrateCells().empty());
    // The spawn line is logged for a crate that really lands, so a full board leaves no trace in
    // the log.
    EXPECT_EQ(w.CountLogged("spawn crate"), 0);
}

TEST(Crates, TheCrateManagerMarksTheFirstStart) {
    DropsWorld w;
    EXPECT_EQ(w.app().store().GetInt("FirstStart"), 1);
}

// --- refill -------------------------------------------------------------------------------------

TEST(Refill, FillsEveryFreeCellWithTheDropTierOneEveryThreeTenths) {
    DropsWorld w({{"UpgradeBetterBoxesLevel", 4}});
    // The refill takes several seconds; a running timer could drop pieces of its own and spoil the
    // counts.
    w.clicker().StopTimer();
    w.Spawn(7, 0);
    w.crates().FillEmptyCells();
    w.Seconds(0.95);
    EXPECT_EQ(w.PieceTiers().size(), 1u) << "the refill waits 1 s";
    w.Seconds(0.35);
    EXPECT_EQ(w.PieceTiers().size(), 2u);
    // Together the waits make 0.95 + 0.35 + 5.7 = 7 s, which covers the 1 s delay and 19 cells at
    // 0.3 s each, 6.7 s.
    w.Seconds(0.3 * 19);
    std::vector<int> tiers = w.PieceTiers();
    ASSERT_EQ(static_cast<int>(tiers.size()), w.cellCount());
    EXPECT_EQ(std::count(tiers.begin(), tiers.end(), 4), w.cellCount() - 1);
    EXPECT_EQ(w.PieceOn(0)->Index, 7);
}

TEST(Refill, DoesNothingDuringTheTutorial) {
    DropsWorld w;
    w.clicker().StopTimer();
    w.SetTutorial(TutorialStep::IdenticalCanBeMerged);
    w.crates().FillEmptyCells();
    // Well past the 1 s delay, so a refill that had been scheduled would show by now.
    w.Seconds(3);
    EXPECT_TRUE(w.PieceTiers().empty());
}

// --- the box upgrades' chances ------------------------------------------------------------------

TEST(BoxUpgrades, ChancePercentAddsTheStepOncePerLevel) {
    // The chance is base + step x level: 5 + 0.5 x 10 = 10. At level 0 the base stands alone.
    EXPECT_EQ(ChancePercent(5, 0.5f, 0), 5.0f);
    EXPECT_EQ(ChancePercent(5, 0.5f, 10), 10.0f);
    EXPECT_EQ(ChancePercent(5, 1.0f, 95), 100.0f);
}

TEST(BoxUpgrades, ChanceTestPassesOnDrawsUpToThePercentage) {
    Random rng(7);
    struct Case {
        float percent;
        int expectedPerMille;
    };
    // The rates sit one point above the percentage because a draw equal to it passes too. With
    // whole draws from 0 to 99, 5 percent passes on 0 to 5, six values, hence 60 per mille; 0
    // percent still passes on the draw 0, hence 10.
    for (Case c : {Case{5, 60}, Case{10, 110}, Case{0, 10}, Case{100, 1000}}) {
        int passed = 0;
        for (int i = 0; i < 20000; ++i) passed += PassesChanceTest(&rng, c.percent) ? 1 : 0;
        // Of 20000 draws, passed / 20 is the rate per mille. The fixed seed makes the result
        // repeatable, so the tolerance of 6 cannot fail at random.
        EXPECT_NEAR(passed / 20.0, c.expectedPerMille, 6) << "p = " << c.percent;
    }
    // Without a generator the test fails even at 100 percent.
    EXPECT_FALSE(PassesChanceTest(nullptr, 100));
}

TEST(BoxUpgrades, LevelsComeFromTheirStoredKeysAndADamagedOneReadsAsZero) {
    DropsWorld w({{"UpgradeFasterBoxesLevel", -4}, {"UpgradeDoubledBoxesLevel", 3}});
    EXPECT_EQ(FasterBoxes::Instance->CurrentLevel, 0);
    EXPECT_EQ(DoubledBoxes::Instance->CurrentLevel, 3);
    EXPECT_EQ(ExtraTierBox::Instance->CurrentLevel, 0);
    // The negative level counts as 0, so the period is 7.9 s and not something longer than the
    // base.
    EXPECT_EQ(w.clicker().Period(), 7.9000001f);
}

// --- the protocol ops ---------------------------------------------------------------------------

TEST(DropsOps, TapCellNeedsSomethingTappableOnACellOfTheBoard) {
    DropsWorld w;
    w.Spawn(0, 3);
    for (json c :
         {json{{"cell", 0}}, json{{"cell", 3}}, json{{"cell", 99}}, json{{"cell", "x"}}, json::object()}) {
        // In order: an empty cell, a cell with a piece, an index off the board, a value of the
        // wrong type and a missing field. Each is answered with an error text, not an exception.
        json r = TapCellOp(w.app(), c);
        EXPECT_FALSE(r["ok"].get<bool>()) << c.dump();
        EXPECT_TRUE(r["error"].is_string());
    }
}

// A cell whose piece is on its way (a crate tapped open) says so until the piece lands.
TEST(DropsOps, StateShowsACellHeldForALandingPieceAsReserved) {
    DropsWorld w;
    w.crates().SpawnCrate(0, false);
    // The landing shadow goes after 0.5 s.
    w.Seconds(0.6);
    int crateCell = w.CrateCells().at(0);
    ASSERT_EQ(w.State()["cells"][static_cast<std::size_t>(crateCell)]["item"], json({{"kind", "crate"}}));
    ASSERT_TRUE(TapCellOp(w.app(), {{"cell", crateCell}})["ok"].get<bool>());
    w.Frames(1);
    json cell = w.State()["cells"][static_cast<std::size_t>(crateCell)];
    // The crate is gone and the piece has not landed, so a null item alone does not mean a free
    // cell; a reader of the state has to look at `reserved` too.
    EXPECT_TRUE(cell["item"].is_null());
    EXPECT_EQ(cell["reserved"], true);
    w.Seconds(0.3);
    cell = w.State()["cells"][static_cast<std::size_t>(crateCell)];
    EXPECT_EQ(cell["item"]["kind"], "piece");
    EXPECT_EQ(cell["reserved"], false);
}

TEST(DropsOps, StateShowsTheDropTimer) {
    DropsWorld w;
    w.Seconds(2);
    json t = w.State()["dropTimer"];
    EXPECT_EQ(t["running"], true);
    // The world has already run one frame of 0.025 s before these 2 s, which the tolerance of 0.03
    // allows for.
    EXPECT_NEAR(t["left"].get<double>(), 7.9 - 2, 0.03);
    EXPECT_EQ(t["period"].get<double>(), static_cast<double>(7.9000001f));
}

TEST(DropsOps, BotMergesOpensCratesAndClosesTheDiscoveryPanel) {
    DropsWorld w;
    for (int i = 0; i < 3; ++i) w.crates().SpawnCrate(0, false);
    json r = BotOp(w.app(), {{"seconds", 60}, {"seed", 3}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    // 60 s at 40 frames a second.
    EXPECT_EQ(r["frames"], 2400);
    EXPECT_GE(r["crates"].get<int>(), 3);
    EXPECT_GE(r["merges"].get<int>(), 3);
    EXPECT_GE(r["panels"].get<int>(), 1);
    EXPECT_GE(MinionsManager::Instance->LastUnlockedMinion, 2);
    // A discovery panel may have opened just before the bot's time ran out. What may not remain is
    // a panel that could already have been tapped away.
    EXPECT_FALSE(MinionsManager::Instance->NewMinionDiscoveredActivated() &&
                 MinionsManager::Instance->CanTapToContinue());
    // The dragged item is a static, so a drag left unfinished would outlive the bot's run.
    EXPECT_EQ(Minion::itemBeingDragged, nullptr);
    EXPECT_FALSE(BotOp(w.app(), {{"seconds", -1}})["ok"].get<bool>());
}

// Long play leaves no endless animation behind for good, nor a handle for every piece ever made:
// the discovery panel's pulse piled up one more loop at each new weapon, and the pieces' list kept
// the handle of every piece merged away.
TEST(DropsOps, AnHourOfTheBotLeavesFewTweensAndOnlyLivePieceHandles) {
    DropsWorld w;
    ASSERT_TRUE(BotOp(w.app(), {{"seconds", 3600}, {"seed", 1}})["ok"].get<bool>());
    w.Seconds(2.5);  // one more production tick
    EXPECT_LT(w.scene().tweens().ActiveCount(), 40);
    std::size_t live = 0;
    // A handle whose piece has been destroyed tests false, so this counts those still pointing at
    // a piece. Up to two dead handles are tolerated below.
    for (const Ref<Minion>& ref : MinionsManager::Instance->Minions) live += ref ? 1 : 0;
    EXPECT_LE(MinionsManager::Instance->Minions.size(), live + 2);
}

// Both seeds are fixed, 5 for the app and 9 for the bot. The world is destroyed when the lambda
// returns, before the next is built, so the two runs do not share the global instances; the state
// JSON is returned by value and outlives it.
TEST(DropsOps, BotPlaysTheSameGameForTheSameSeeds) {
    auto play = [] {
        DropsWorld w({}, {}, 5);
        BotOp(w.app(), {{"seconds", 40}, {"seed", 9}});
        return w.State();
    };
    json a = play(), b = play();
    EXPECT_EQ(a["cells"], b["cells"]);
    EXPECT_EQ(a["TotalCoins"], b["TotalCoins"]);
}

}  // namespace
}  // namespace mf::test
