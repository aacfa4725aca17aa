/*
 * Checks how much a piece produces, which multipliers raise it, when it is paid and how the wallet
 * shows it. Amounts come from a table by tier, pass through gold and boosts in `ProduceCoins`, and
 * end in the coin total, the cell's labels and the income per second. A spawn pays one production
 * by itself, so the tests read the total after spawning and compare differences, or count that
 * payment in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/board/GameMath.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/events/DiscoBombManager.h"
#include "game/events/RoundBoosterHandler.h"
#include "tests/game/board/BoardWorld.h"

namespace mf::test {
namespace {

using Engine::GameMath;

TEST(ProductionTable, HoldsTheTellingRowsAfterStart) {
    BoardWorld w;
    // Tiers 0 to 505 have an entry, one more than the top tier 504 that a board can hold.
    ASSERT_EQ(GameMath::minionsProduceList.size(), 506u);
    // Rows that are not `exact` are written with seven digits, so they are compared by ratio. An
    // absolute tolerance would mean nothing for values around 1e254.
    struct Row {
        int tier;
        double value;
        bool exact;
    };
    const Row rows[] = {
        {0, 3.5, true},
        {1, 11.200000166893005, true},
        {2, 35.84000106811524, true},
        {10, 394065.02611517825, true},
        {11, 630504.0511795275, true},
        {12, 2017612.9938392641, true},
        {100, 5.728442e50, false},
        {504, 6.896526e254, false},
        {505, 4.413777e255, false},
    };
    for (const Row& r : rows) {
        double got = GameMath::GetCoinsAmountMinionProduce(r.tier);
        if (r.exact)
            EXPECT_DOUBLE_EQ(got, r.value) << "tier " << r.tier;
        else
            EXPECT_NEAR(got / r.value, 1.0, 1e-6) << "tier " << r.tier;
    }
    // The top entry keeps its full value: 6.4 times the halved one below it.
    EXPECT_NEAR(GameMath::GetCoinsAmountMinionProduce(505) / GameMath::GetCoinsAmountMinionProduce(504), 6.4,
                1e-6);
}

TEST(ProductionTable, TierOutsideTheTableIsALoggedErrorAndProducesNothing) {
    BoardWorld w;
    // One below the table, the first index past its end and one far beyond it.
    for (int tier : {-1, 506, 1 << 30}) {
        // Each tier starts with an empty log, so the count of one shows that a bad tier logs
        // exactly one line.
        Log::Clear();
        EXPECT_EQ(GameMath::GetCoinsAmountMinionProduce(tier), 0.0);
        ASSERT_EQ(Log::Buffered().size(), 1u);
        EXPECT_NE(Log::Buffered()[0].find("out of range"), std::string::npos);
    }
    // A piece pushed past the table pays nothing and the game carries on.
    w.Spawn(0, 0);
    Minion* m = w.PieceOn(0);
    // Set directly on the piece, since the spawn cheat refuses tiers that the board does not know.
    m->Index = 600;
    double before = w.gm().TotalCoins;
    m->ProduceCoins();
    EXPECT_EQ(w.gm().TotalCoins, before);
}

TEST(Production, MultipliersApplyInTheirOrder) {
    // Each gold adds one percent, so 5 gold make 3.5 into 3.675, and both round boosters multiply
    // that by 20 to 73.5. With 100 gold and everything on, the result is 3.5 × 2 × 2 × 2 × 20 =
    // 560.
    struct Case {
        const char* name;
        int gold;
        bool doubled, disco, x2, x10;
        double expected;
    };
    const Case cases[] = {
        {"no gold, no boost", 0, false, false, false, false, 3.5},
        {"five gold is +5 %", 5, false, false, false, false, 3.675},
        {"gold then both round boosters", 5, false, false, true, true, 73.5},
        {"round x2 alone", 0, false, false, true, false, 7.0},
        {"double production", 0, true, false, false, false, 7.0},
        {"disco bomb profit factor", 0, false, true, false, false, 7.0},
        {"everything", 100, true, true, true, true, 3.5 * 2 * 2 * 2 * 20},
    };
    for (const Case& c : cases) {
        BoardWorld w;
        w.Spawn(0, 0);
        w.gm().TotalGold = c.gold;
        // The boosts are switched on through their flags alone and no frame runs afterwards, so no
        // timer can end one before the payment.
        DoubleCoinsProduction::Instance->isActivated = c.doubled;
        DiscoBombManager::Instance->EffectEnabled = c.disco;
        RoundBoosterHandler::Instance->CoinsBoosterActivated = c.x2;
        RoundBoosterHandler::Instance->CoinsBoosterX10Activated = c.x10;
        double before = w.gm().TotalCoins;
        Minion* m = w.PieceOn(0);
        m->ProduceCoins();
        // The same amount must show up in three places: the piece's own value, the growth of the
        // wallet and the figure the cell keeps for its labels.
        EXPECT_DOUBLE_EQ(m->GetProduceCoinsValue(), c.expected) << c.name;
        EXPECT_DOUBLE_EQ(w.gm().TotalCoins - before, c.expected) << c.name;
        EXPECT_DOUBLE_EQ(w.cell(0).produceCoinsValue, c.expected) << c.name;
    }
}

TEST(Production, EveryPiecePaysOnceEveryTwoSeconds) {
    BoardWorld w;
    w.Spawn(0, 0);
    w.Spawn(1, 1);
    // The spawns paid one production each.
    EXPECT_DOUBLE_EQ(w.gm().TotalCoins, 3.5 + 11.200000166893005);
    double afterSpawn = w.gm().TotalCoins;
    // Eighty frames hold exactly one payment for each piece, wherever in its cycle it started.
    // Four more seconds bring the count to three.
    w.Seconds(2.0);
    EXPECT_DOUBLE_EQ(w.gm().TotalCoins - afterSpawn, 3.5 + 11.200000166893005);
    w.Seconds(4.0);
    EXPECT_DOUBLE_EQ(w.gm().TotalCoins - afterSpawn, 3 * (3.5 + 11.200000166893005));
}

TEST(Production, CoinLabelShowsSuffixedAmountsAndThePopupShowsTheLastProduction) {
    BoardWorld w;
    // Tier 12 pays 2017612.99 on landing, and as that is the sole income so far, the total and
    // both cell labels show 2.02 M. The popup alone adds a plus sign.
    w.Spawn(12, 5);
    GameObject* label = w.scene().FindByName("TotalCoinsText");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Label>()->text, "2.02 M");
    EXPECT_EQ(w.cell(5).CoinsProduce->label->text, "+2.02 M");
    EXPECT_EQ(w.cell(5).StaticCoinsProduceText->text, "2.02 M");
}

TEST(Wallet, NanCoinTotalShowsZeroOnceThenRecovers) {
    BoardWorld w;
    w.gm().TotalCoins = std::numeric_limits<double>::quiet_NaN();
    // The broken total is shown as 0 and replaced by one million, without the 5 being added. The
    // label catches up at the next call, even one that adds nothing.
    w.gm().AddCoins(5);
    EXPECT_EQ(w.scene().FindByName("TotalCoinsText")->GetComponent<Label>()->text, "0");
    EXPECT_TRUE(w.Logged("Fixing NAN!"));
    EXPECT_EQ(w.gm().TotalCoins, 1000000.0);
    w.gm().AddCoins(0);
    EXPECT_EQ(w.scene().FindByName("TotalCoinsText")->GetComponent<Label>()->text, "1.00 M");
}

TEST(Wallet, CoinsSecFollowsSpawnMergeAndRemoval) {
    BoardWorld w;
    w.Spawn(0, 0);
    EXPECT_DOUBLE_EQ(w.gm().CoinsSec, 1.75);
    w.Spawn(0, 1);
    EXPECT_DOUBLE_EQ(w.gm().CoinsSec, 3.5);
    ASSERT_TRUE(w.Drag(0, 1)["ok"].get<bool>());
    // The merge swaps two incomes of 1.75 for half of a tier 1 production, 5.6.
    EXPECT_DOUBLE_EQ(w.gm().CoinsSec, 11.200000166893005 * 0.5);

    // A second piece that lands in an occupied cell is removed again, and so is its income. The
    // spawn entry keeps a cell with a piece on its way for that piece, so the second one comes
    // through the spawn routine itself, which a crate's opening uses.
    w.mm().SpawnMinionExecute(&w.cell(4), nullptr, 0, 0);
    w.mm().StartCoroutine(w.mm().SpawnMinion(&w.cell(4), nullptr, 2, 0, false));
    w.Frames(1);
    // Both pieces count while they are on their way: (11.2 + 3.5 + 35.84) / 2 = 25.27. Once the
    // tier 0 piece is removed, 23.52 is left.
    EXPECT_DOUBLE_EQ(w.gm().CoinsSec, (11.200000166893005 + 3.5 + 35.84000106811524) * 0.5);
    w.Seconds(2.5);
    EXPECT_EQ(w.PieceOn(4)->Index, 2);
    EXPECT_DOUBLE_EQ(w.gm().CoinsSec, (11.200000166893005 + 35.84000106811524) * 0.5);
}

}  // namespace
}  // namespace mf::test
