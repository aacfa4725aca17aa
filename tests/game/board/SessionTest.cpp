/*
 * Plays one continuous session through the cheat, drag and state ops, reading results mainly from
 * the JSON state as a remote client would. Later steps build on the board that earlier ones left,
 * so their order matters.
 */
#include <gtest/gtest.h>

#include "tests/game/board/BoardWorld.h"

namespace mf::test {
namespace {

using nlohmann::json;

// A new player's first minute, played through the protocol's game ops only.
TEST(Session, SpawnDragMergeDiscoverAndEarnThroughTheProtocol) {
    BoardWorld w;
    json s = w.State();
    ASSERT_EQ(s["cells"].size(), 20u);
    EXPECT_EQ(s["TotalCoins"], 0.0);
    // A finished tutorial starts the drop timer.
    EXPECT_EQ(s["dropTimer"]["running"], true);

    // One call can carry several cheats, and `spawn` takes either a list of pieces, as here, or a
    // single object, as further down.
    json r = CheatOp(
        w.app(),
        {{"spawn",
          json::array({{{"tier", 0}, {"cell", 0}}, {{"tier", 0}, {"cell", 5}}, {{"tier", 3}, {"cell", 19}}})},
         {"gems", 12},
         {"gold", 2}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    // The ops do not advance time; without this frame the pieces would not have landed.
    w.Frames(1);
    s = w.State();
    EXPECT_EQ(s["cells"][0]["item"], (json{{"kind", "piece"}, {"tier", 0}}));
    EXPECT_EQ(s["cells"][19]["item"], (json{{"kind", "piece"}, {"tier", 3}}));
    EXPECT_EQ(s["cells"][0]["IsEmpty"], false);
    EXPECT_EQ(s["TotalGems"], 12.0);
    EXPECT_EQ(s["TotalGold"], 2);

    ASSERT_TRUE(w.Drag(0, 5)["ok"].get<bool>());
    s = w.State();
    EXPECT_EQ(s["cells"][5]["item"]["tier"], 1);
    EXPECT_EQ(s["cells"][0]["item"], nullptr);
    EXPECT_EQ(s["cells"][0]["IsEmpty"], true);
    EXPECT_EQ(s["LastUnlockedMinion"], 1);
    EXPECT_EQ(s["panels"], json::array({"NewMinionDiscGO"}));
    EXPECT_TRUE(w.cell(5).FusionGO->activeSelf()) << "the merge flash shows";

    // Ten seconds let the discovery panel close by itself and the drop timer deliver a piece.
    w.Seconds(10);
    s = w.State();
    EXPECT_EQ(s["panels"], json::array());
    EXPECT_GT(s["TotalCoins"].get<double>(), 0.0);
    // Coins read back exactly.
    EXPECT_EQ(s["TotalCoins"].get<double>(), w.gm().TotalCoins);
    // Three pieces are left: the merged tier 1, the tier 3 at 3.5 × 3.2³ = 114.69 and the dropped
    // tier 0. Half of their sum is about 64.69.
    EXPECT_DOUBLE_EQ(
        s["CoinsSec"].get<double>(),
        // The drop timer's tier-0 piece landed at 7.9 s.
        (11.200000166893005 + 3.5 * 3.2000000476837158 * 3.2000000476837158 * 3.2000000476837158 + 3.5) *
            0.5);

    // The cheat sets the total instead of adding to it; the coins earned so far would otherwise
    // show in the label.
    ASSERT_TRUE(CheatOp(w.app(), {{"coins", 1500}})["ok"].get<bool>());
    EXPECT_EQ(w.scene().FindByName("TotalCoinsText")->GetComponent<Label>()->text, "1.50 K");
    // Three refusals: a cell that is taken, a tier above 504 and an amount that is not a number.
    EXPECT_FALSE(CheatOp(w.app(), {{"spawn", {{"tier", 0}, {"cell", 5}}}})["ok"].get<bool>());
    EXPECT_FALSE(CheatOp(w.app(), {{"spawn", {{"tier", 505}, {"cell", 1}}}})["ok"].get<bool>());
    EXPECT_FALSE(CheatOp(w.app(), {{"coins", "lots"}})["ok"].get<bool>());
}

}  // namespace
}  // namespace mf::test
