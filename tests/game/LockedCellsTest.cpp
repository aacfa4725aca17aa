/*
 * Checks four board cells that open after 1, 2, 5 and 10 rewarded videos, driving the whole game
 * through ScreenBonusesWorld. Each watched video raises the counters of the cells still locked; a
 * counter that reaches its need removes the cover and frees the cell. The counts and the flag that
 * turns the feature on live in the store, so several tests write the store, restart and compare
 * what comes back. A cell that is locked or off the board is marked not empty, which keeps drops
 * away from it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UI.h"
#include "game/board/Cell.h"
#include "game/board/Clicker.h"
#include "game/board/CratesManager.h"
#include "game/board/GameManager.h"
#include "game/board/Map.h"
#include "game/board/Minion.h"
#include "game/board/MinionsManager.h"
#include "game/boosts/UnlockCellForVideo.h"
#include "game/config/SimpleVersion.h"
#include "game/shell/TutorialManager.h"
#include "tests/game/ScreenBonusesWorld.h"

namespace mf {
namespace {

using Features::UnlockCellForVideo;
using testing::ScreenBonusesWorld;

// Two numberings are in use: fields 0 to 3 for covers, counters and store keys, and board cells 16
// to 19. Field i covers board cell kFirstLocked + i.
constexpr int kFirstLocked = 16;
const std::vector<std::string> kTablet = {"--device", "tablet"};

// Looks the instance up on every call, since tests restart the game in between and a reference
// kept from before could dangle.
UnlockCellForVideo& Unlock() {
    return *UnlockCellForVideo::Instance;
}
Cell& BoardCell(int i) {
    return *Map::Instance->Cells[static_cast<std::size_t>(i)];
}
// "watched/need" of each locked cell, as its counter shows it.
std::vector<std::string> Counters() {
    std::vector<std::string> out;
    for (Label* label : Unlock().videosText) out.push_back(label->text);
    return out;
}
std::vector<bool> Locked() {
    std::vector<bool> out;
    for (int i = 0; i < UnlockCellForVideo::kCells; ++i) out.push_back(Unlock().IsLocked(i));
    return out;
}
bool CoverShown(int field) {
    // Asks for visibility in the hierarchy, so a cover under a hidden parent counts as not shown.
    return Unlock().lockedCells[static_cast<std::size_t>(field)]->activeInHierarchy();
}

// The needs are totals, not steps in a queue: ten videos open all four cells, not 1 + 2 + 5 + 10 =
// 18.
TEST(LockedCells, OneVideoOpensTheFirstCellAndEveryVideoCountsForAllCellsStillLocked) {
    ScreenBonusesWorld w;
    EXPECT_EQ(Counters(), (std::vector<std::string>{"0/1", "0/2", "0/5", "0/10"}));
    EXPECT_EQ(Locked(), (std::vector<bool>{true, true, true, true}));
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(BoardCell(kFirstLocked + i).IsEmpty);
        EXPECT_TRUE(CoverShown(i));
    }
    // The cover lies over its cell.
    Rect cover = Unlock().lockedCells[1]->WorldRect(), cell = BoardCell(17).gameObject().WorldRect();
    EXPECT_NEAR(cover.x, cell.x, 0.01);
    EXPECT_NEAR(cover.w, cell.w, 0.01);

    // The second cell's own button: the video counts for every locked cell and the first opens.
    w.Steps();
    w.WatchThrough("Features.UnlockCellForVideo.OnClick_Watch1");
    // The button pressed decides only which count the confirmation shows: field 1 reads 1/2,
    // although it is field 0 that opens.
    EXPECT_EQ(Unlock().fieldNumber, 1);
    EXPECT_EQ(w.ConfirmationText(), "SUCCESS\n1/2");
    std::vector<std::string> steps = w.Steps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "rewarded_shown_cell"), steps.end());
    EXPECT_EQ(Counters(), (std::vector<std::string>{"1/1", "1/2", "1/5", "1/10"}));
    EXPECT_EQ(Locked(), (std::vector<bool>{false, true, true, true}));
    EXPECT_TRUE(BoardCell(kFirstLocked).IsEmpty);
    EXPECT_FALSE(CoverShown(0));
    // Progress is stored for the cells still locked too, here the first of ten videos for the last
    // field.
    EXPECT_EQ(w.app().store().GetInt("LockedCell_3_Videos"), 1);
    w.CloseConfirmation();

    // Any other video counts too: the boost's opens the second cell.
    ASSERT_TRUE(w.Click("DoubleCoinsProduction.OnClick_OpenHUD"));
    w.WatchThrough("DoubleCoinsProduction.OnClick_Watch");
    EXPECT_EQ(Locked(), (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(Counters(), (std::vector<std::string>{"1/1", "2/2", "2/5", "2/10"}));
    // Counts stop at the need; the fourth cell takes ten videos in all.
    for (int videos = 3; videos <= 10; ++videos) {
        w.WatchThrough("DoubleCoinsProduction.OnClick_Watch");
        EXPECT_EQ(Unlock().IsLocked(2), videos < 5) << videos;
        EXPECT_EQ(Unlock().IsLocked(3), videos < 10) << videos;
    }
    EXPECT_EQ(Counters(), (std::vector<std::string>{"1/1", "2/2", "5/5", "10/10"}));
    EXPECT_EQ(w.State()["lockedCells"],
              nlohmann::json::parse(R"([{"cell":16,"watched":1,"need":1,"locked":false},
                                        {"cell":17,"watched":2,"need":2,"locked":false},
                                        {"cell":18,"watched":5,"need":5,"locked":false},
                                        {"cell":19,"watched":10,"need":10,"locked":false}])"));
}

// The cheat adds ten videos at once, enough for every need, yet on a tablet field 3 must stay
// locked.
TEST(LockedCells, OnATabletTheFourthCellStaysOffTheBoardAfterTenVideos) {
    ScreenBonusesWorld w(kTablet);
    ASSERT_TRUE(w.Cheat({{"lockedCellVideos", 10}})["ok"].get<bool>());
    EXPECT_EQ(Locked(), (std::vector<bool>{false, false, false, true}));
    // Leaves time for any later update to bring the cell back by mistake.
    w.Seconds(3);
    EXPECT_FALSE(BoardCell(19).gameObject().activeSelf());
    EXPECT_FALSE(BoardCell(19).IsEmpty);
    EXPECT_FALSE(CoverShown(3));
    // The sixteenth cell is back instead, and the covers' contents are smaller.
    EXPECT_TRUE(BoardCell(15).gameObject().activeSelf());
    EXPECT_EQ(Unlock().lockedCells[3]->child(0)->rect.scale, (Vec2{0.8f, 0.8f}));
}

// Cells off the board take nothing, however long the drops run: the repair leaves them alone.
TEST(LockedCells, TheRepairNeverFreesALockedOrHiddenCell) {
    struct Case {
        const char* name;
        // Empty means the default device.
        std::vector<std::string> device;
        bool simpleVersion;
        int cell;
    };
    for (const Case& c :
         {Case{"locked cell", {}, true, 17}, Case{"tablet's fourth locked cell", kTablet, true, 19},
          Case{"tablet's sixteenth cell, full version", kTablet, false, 15}}) {
        ScreenBonusesWorld w(c.device);
        SimpleVersion::Instance->Enabled = c.simpleVersion;
        // Long enough for drops and the repair to run several times over the cell.
        w.Seconds(12);
        EXPECT_FALSE(BoardCell(c.cell).IsEmpty) << c.name;
        EXPECT_FALSE(BoardCell(c.cell).HasOccupant()) << c.name;
        // Every other cell filled: a crate finds no place.
        for (Cell* cell : Map::Instance->Cells) cell->IsEmpty = cell->IsEmpty && cell->CellIndex == c.cell;
        CratesManager::Instance->SpawnCrate(0, false);
        w.Seconds(1);
        EXPECT_FALSE(BoardCell(c.cell).HasOccupant()) << c.name;
    }
}

// Saves a piece of index 5 on cell 17, which is still locked after loading. The piece must survive
// both the lock and the opening, and the cell must never count as free in between.
TEST(LockedCells, ARestoredPieceOnALockedCellIsKeptWholeAndStaysWhenTheCellOpens) {
    ScreenBonusesWorld w;
    w.StoreAndRestart({{"UnlockCellsEnable", 1},
                       {"VaultrySaveExist", 1},
                       {"AllMinionsCount", 1},
                       {"AllMinionsIndexes0", 5},
                       {"AllMinionsCellsIndexes0", 17}},
                      {{"TotalCoins", "100"}});
    w.Seconds(1.1);
    Cell& cell = BoardCell(17);
    ASSERT_TRUE(Unlock().IsLocked(1));
    ASSERT_NE(cell.Item(), nullptr) << "the stored piece is back, under the cover";
    EXPECT_EQ(cell.Item()->GetComponent<Minion>()->Index, 5);
    EXPECT_FALSE(cell.IsEmpty);
    // Noted before the opening and compared with >= at the end, because pieces arriving elsewhere
    // may raise the income but losing this one must not lower it.
    double rate = GameManager::Instance->CoinsSec;

    // Two videos open the cell: the piece is still there, alone, and the cell is not free.
    ASSERT_TRUE(w.Cheat({{"lockedCellVideos", 2}})["ok"].get<bool>());
    EXPECT_FALSE(Unlock().IsLocked(1));
    EXPECT_FALSE(cell.IsEmpty);
    // Filling the board and waiting puts pressure on cell 17: if opening it had marked it empty,
    // something would now land on top of the piece.
    CratesManager::Instance->FillEmptyCells();
    w.Seconds(20);
    ASSERT_NE(cell.Item(), nullptr);
    EXPECT_EQ(cell.Item()->GetComponent<Minion>()->Index, 5);
    EXPECT_FALSE(w.State()["cells"][17].contains("pieces"));
    int pieces = 0;
    for (const auto& ref : MinionsManager::Instance->Minions)
        pieces += ref && ref->GetCell() == &cell ? 1 : 0;
    EXPECT_EQ(pieces, 1);
    EXPECT_GE(GameManager::Instance->CoinsSec, rate);
}

// A stored wallet alone makes a save look like an older game, whose cells stay open. The choice is
// therefore written at creation, before the first save, and the restart has to follow it.
TEST(LockedCells, ANewGameIsDecidedAtCreationAndKeepsItsCellsLockedAfterATripToTheBackground) {
    ScreenBonusesWorld w;
    EXPECT_EQ(w.store().GetInt("UnlockCellsEnable"), 1) << "decided at once";
    // A new player in the tutorial: the save writes the wallet when the app goes.
    w.store().SetInt("TutorialStep", static_cast<int>(TutorialStep::IdenticalCanBeMerged));
    w.Seconds(4);
    w.app().Background();
    // Without a stored wallet the restart would prove nothing, so the test stops here if none was
    // written.
    ASSERT_FALSE(w.store().GetString("TotalCoins").empty());
    w.app().Restart();
    w.Frames(1);
    EXPECT_EQ(Locked(), (std::vector<bool>{true, true, true, true}));
    // During the tutorial the locked cells are off the board; the hand-over shows them.
    EXPECT_FALSE(BoardCell(kFirstLocked).gameObject().activeSelf());
    EXPECT_FALSE(CoverShown(0));
    // Stands in for the tutorial's hand-over, which puts the cells on the board still locked.
    Unlock().ShowCells();
    w.Frames(1);
    EXPECT_TRUE(BoardCell(kFirstLocked).gameObject().activeSelf());
    EXPECT_FALSE(BoardCell(kFirstLocked).IsEmpty);
    EXPECT_TRUE(CoverShown(0));
}

TEST(LockedCells, TheCellsComeOnTheBoardTheFrameTheTutorialIsOverWhoeverEndsIt) {
    ScreenBonusesWorld w;
    // The step is stored before the restart, so the game comes up in the middle of the tutorial
    // with the cells hidden.
    w.store().SetInt("TutorialStep", static_cast<int>(TutorialStep::OpenTheShop));
    w.app().Restart();
    w.Frames(1);
    ASSERT_FALSE(BoardCell(kFirstLocked).gameObject().activeSelf());
    // The step moves to Finished without the hand-over calling ShowCells.
    TutorialManager::Instance->SetStep(TutorialStep::Finished);
    // A single frame has to be enough, so the cells must notice the finished step by themselves.
    w.Frames(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(BoardCell(kFirstLocked + i).gameObject().activeSelf()) << i;
        EXPECT_TRUE(CoverShown(i)) << i;
        EXPECT_FALSE(BoardCell(kFirstLocked + i).IsEmpty) << i;
    }
}

TEST(LockedCells, AGameSavedBeforeTheFeatureKeepsEveryCell) {
    ScreenBonusesWorld w;
    // The fixture's new game has already stored this flag as 1. It must be missing, not 0, to look
    // like a save made before the feature.
    w.store().DeleteKey("UnlockCellsEnable");
    w.StoreAndRestart({{"VaultrySaveExist", 1}}, {{"TotalCoins", "5000"}});
    EXPECT_EQ(Locked(), (std::vector<bool>{false, false, false, false}));
    // Open cells show full counters even though no video was watched.
    EXPECT_EQ(Counters(), (std::vector<std::string>{"1/1", "2/2", "5/5", "10/10"}));
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(BoardCell(kFirstLocked + i).IsEmpty);
}

// Stored counts are clamped to 0 and the need: -5 becomes 0, 2147483647 becomes 2, 3 of 5 is kept
// and a missing count reads 0. Adding a video to the unclamped maximum would overflow an int.
TEST(LockedCells, DamagedCountsAreKeptWithinTheirNeedsAndUnknownCellsAreRefused) {
    ScreenBonusesWorld w;
    w.StoreAndRestart({{"UnlockCellsEnable", 1},
                       {"LockedCell_0_Videos", -5},
                       {"LockedCell_1_Videos", 2147483647},
                       {"LockedCell_2_Videos", 3}},
                      {{"TotalCoins", "100"}});
    EXPECT_TRUE(w.Logged("UnlockCellForVideo: stored count -5 of cell 0"));
    EXPECT_EQ(Counters(), (std::vector<std::string>{"0/1", "2/2", "3/5", "0/10"}));
    EXPECT_EQ(Locked(), (std::vector<bool>{true, false, true, true}));
    // A video must be ready first, otherwise nothing would show for a valid field either and the
    // refusals below would prove nothing.
    w.WaitForVideo();
    // Valid fields are 0 to 3, so this tries both sides of the range and a value far outside it.
    for (int field : {-1, 4, 1000}) {
        Unlock().OnClick_Watch(field);
        EXPECT_FALSE(w.ads().Showing()) << field;
    }
    EXPECT_TRUE(w.Logged("UnlockCellForVideo: no locked cell 4; no video asked for"));
    // The cheat refuses a count of zero and a value that is not a number, and does not treat them
    // as no videos.
    EXPECT_FALSE(w.Cheat({{"lockedCellVideos", 0}})["ok"].get<bool>());
    EXPECT_FALSE(w.Cheat({{"lockedCellVideos", "ten"}})["ok"].get<bool>());
}

}  // namespace
}  // namespace mf
