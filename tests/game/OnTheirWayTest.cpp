// Pieces and rewards between being paid for and arriving: a crate just opened, a drop in its delay,
// a coin in the air. Neither the cell repair nor the app going away may lose them.
#include <gtest/gtest.h>

#include "game/board/Crate.h"
#include "game/board/CratesManager.h"
#include "game/progression/LevelsManager.h"
#include "game/shell/RewardEffect.h"
#include "tests/game/SaveWorld.h"

namespace mf::test {
namespace {

constexpr int kCell = 6;
constexpr int kTier = 2;

enum class Arrival { CrateOpened, DropInItsDelay };

// Starts a piece of kTier on its way to kCell and lets the frame end (an opened crate is gone then).
void SendPiece(SaveWorld& w, Arrival how) {
    Cell& cell = w.cell(kCell);
    if (how == Arrival::CrateOpened) {
        // The drop tier is what the crate opens into.
        GameObject* o = w.scene().CreateObject("Crate", &cell.gameObject());
        auto* crate = o->AddComponent<Crate>();
        o->SetSiblingIndex(Cell::kOccupantSlot);
        cell.IsEmpty = false;
        crate->OnClick_Unbox();
    } else {
        w.mm().SpawnMinionExecute(&cell, nullptr, kTier, 0.25f);
    }
    w.Frames(1);
}

struct Case {
    Arrival how;
    const char* what;
};
const Case kCases[] = {{Arrival::CrateOpened, "a crate opened"},
                       {Arrival::DropInItsDelay, "a drop in its delay"}};

// The 2 s repair finds the cell without an occupant while its piece is on its way; freeing it then
// would let a second piece land there and one of the two be destroyed.
TEST(PiecesOnTheirWay, TheCellStaysReservedThroughTheRepairAndGetsExactlyItsPiece) {
    for (const Case& c : kCases) {
        SaveWorld w;
        w.store().SetInt("UpgradeBetterBoxesLevel", kTier);
        w.Start();
        SendPiece(w, c.how);
        Cell& cell = w.cell(kCell);
        ASSERT_FALSE(cell.HasOccupant()) << c.what;
        EXPECT_TRUE(cell.Reserved()) << c.what;
        cell.FixEmptyCell();
        EXPECT_FALSE(cell.IsEmpty) << c.what;
        EXPECT_FALSE(cell.IsReallyEmpty()) << c.what << ": no other spawn may take the cell";
        // A drop aimed at the cell meanwhile (the refill, the drop timer) finds it taken.
        w.mm().SpawnMinionExecute(&cell, nullptr, 0, 0);
        w.Seconds(1);
        EXPECT_EQ(w.Tiers()[kCell], kTier) << c.what;
        EXPECT_FALSE(cell.Reserved()) << c.what;
        EXPECT_DOUBLE_EQ(w.gm().CoinsSec, w.BaseRateOfBoard()) << c.what << ": no piece was destroyed";
    }
}

// The app goes to the background (and the system kills it) while the piece is on its way: the crate
// is gone and the piece not yet made, so the save has to count the piece.
TEST(PiecesOnTheirWay, ASaveWhileThePieceIsOnItsWayKeepsIt) {
    for (const Case& c : kCases) {
        SaveWorld w;
        w.store().SetInt("UpgradeBetterBoxesLevel", kTier);
        w.Start();
        w.Seconds(4);
        SendPiece(w, c.how);
        w.Restart();
        w.Frames(1);  // a stored piece is rebuilt through the spawn, a frame later
        EXPECT_EQ(w.Tiers()[kCell], kTier) << c.what;
    }
}

// A reward whose coin is still in the air when the app goes is saved as the player's, and the app
// that comes back pays it once, not twice.
TEST(PayOutsOnTheirWay, ASaveCountsTheCoinInTheAirAndThePlayerIsPaidOnce) {
    for (bool killed : {true, false}) {
        SaveWorld w;
        w.Start();
        w.Seconds(4);
        w.gm().TotalCoins = 1000;
        Levels::LevelsManager::Instance->coinsRewardEffect->PlayRewardEffect(500);
        w.Seconds(0.5);
        if (killed) {
            w.Restart();
            EXPECT_EQ(w.gm().TotalCoins, 1500);
            continue;
        }
        w.Background();
        w.scene().ApplicationPause(false);
        w.Seconds(3);
        EXPECT_EQ(w.gm().TotalCoins, 1500);
        w.Background();
        EXPECT_EQ(w.store().GetString("TotalCoins"), "1500");
    }
}

}  // namespace
}  // namespace mf::test
