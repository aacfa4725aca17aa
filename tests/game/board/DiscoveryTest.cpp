/*
 * Follows a newly reached weapon tier from the merge through its panel, the hint to tap, the
 * closing and the analytics reports, then checks how a stored board and the tutorial step are
 * taken up. The panel is timed, so the tests move on by running frames and depend on the point at
 * which the closing tap starts to count. Some tests call the manager directly where no real merge
 * is needed. Draining the event log or the played sounds first separates what the closing does
 * from what the merge did.
 */
#include <gtest/gtest.h>

#include "engine/AnalyticsSdk.h"
#include "engine/KeyValueStore.h"
#include "engine/UI.h"
#include "game/board/GameMath.h"
#include "tests/game/board/BoardWorld.h"

namespace mf::test {
namespace {

// Reading the names empties the log, so a test gets them once. The channel goes in front because a
// discovery reports to both `app` and `ads`.
std::vector<std::string> EventNames(BoardWorld& w) {
    std::vector<std::string> names;
    for (auto& e : w.app().analyticsLog().Drain()) names.push_back(e.channel + ":" + e.name);
    return names;
}

bool PanelOpen(BoardWorld& w) {
    return w.mm().NewMinionDiscGO->activeSelf();
}

TEST(Discovery, MergeToANewTierOpensThePanelWithTheTranslatedName) {
    BoardWorld w;
    w.Spawn(1, 0);
    w.Spawn(1, 1);
    // Spawning does not raise the highest tier, so it is set by hand to make the merge into tier 2
    // a single step up.
    w.mm().LastUnlockedMinion = 1;
    double rate = w.gm().CoinsSec;
    ASSERT_TRUE(w.Drag(0, 1)["ok"].get<bool>());
    EXPECT_EQ(w.mm().LastUnlockedMinion, 2);
    EXPECT_TRUE(PanelOpen(w));
    // The panel counts tiers from one, so tier 2 reads as 3, while the sprite name keeps the
    // number from zero.
    EXPECT_EQ(w.mm().nameText->text, "3. 044 Magnum");
    EXPECT_EQ(w.app().sprites().Name(w.mm().minionImage->sprite), "Weapon_2");
    // Income per second is half of a production, as pieces pay every two seconds. Two tier 1
    // pieces take 11.2 away and one tier 2 piece brings 17.92, a gain of 6.72.
    EXPECT_DOUBLE_EQ(w.gm().CoinsSec - rate, -11.200000166893005 + 17.92000053405762);
}

TEST(Discovery, MergeBelowTheHighestTierOpensNoPanel) {
    BoardWorld w;
    w.Spawn(0, 0);
    w.Spawn(0, 1);
    w.mm().LastUnlockedMinion = 1;
    ASSERT_TRUE(w.Drag(0, 1)["ok"].get<bool>());
    EXPECT_EQ(w.mm().LastUnlockedMinion, 1);
    EXPECT_FALSE(PanelOpen(w));
}

TEST(Discovery, PanelClosesByItselfFiveSecondsAfterTheHint) {
    BoardWorld w;
    w.Spawn(0, 0);
    w.Spawn(0, 1);
    w.app().analyticsLog().Drain();
    ASSERT_TRUE(w.Drag(0, 1)["ok"].get<bool>());
    EXPECT_EQ(w.mm().LastUnlockedMinion, 1);
    ASSERT_TRUE(PanelOpen(w));
    EXPECT_EQ(w.State()["panels"], nlohmann::json::array({"NewMinionDiscGO"}));
    // Called before the hint shows, the handler must leave the panel open, or an early tap would
    // hide the new weapon.
    w.mm().OnClick_NewMinionDiscovered();
    EXPECT_TRUE(PanelOpen(w)) << "no closing tap before the hint shows";
    w.Seconds(1.5);
    EXPECT_TRUE(w.mm().CanTapToContinue());
    EXPECT_TRUE(w.mm().TapToContinueAnim->gameObject().activeSelf());
    // This reaches 6.4 s after the merge with the panel still open. At 6.6 s taps no longer count
    // and at 7.1 s the panel is gone, which puts the automatic close five seconds after the hint.
    w.Seconds(4.9);
    EXPECT_TRUE(PanelOpen(w));
    w.Seconds(0.2);
    EXPECT_FALSE(w.mm().CanTapToContinue());
    w.Seconds(0.5);
    EXPECT_FALSE(PanelOpen(w));
    EXPECT_EQ(w.State()["panels"], nlohmann::json::array());
    // The log was drained before the merge and not since, so these names cover the whole life of
    // the panel. Closing by itself sends the same reports as a tap.
    auto names = EventNames(w);
    EXPECT_NE(std::find(names.begin(), names.end(), "app:level_achieved"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "app:last_unlocked_minion"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "ads:skin_unlock"), names.end());
}

TEST(Discovery, ClosingTapReportsTheTierAndTheSkin) {
    BoardWorld w;
    w.Spawn(0, 0);
    w.Spawn(0, 1);
    ASSERT_TRUE(w.Drag(0, 1)["ok"].get<bool>());
    // Long enough for the hint to show, so the tap counts, and well before the panel would close
    // by itself.
    w.Seconds(1.6);
    w.app().analyticsLog().Drain();
    Button* close = nullptr;
    // The button is found by its action text and clicked like a player would, which also tests the
    // link from the button to the manager. `!close` keeps the first match.
    w.scene().ForEachComponent([&](Component& c) {
        if (auto* b = dynamic_cast<Button*>(&c);
            b && b->action == "MinionsManager.OnClick_NewMinionDiscovered" && b->IsClickable() && !close)
            close = b;
    });
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->Click());
    auto events = w.app().analyticsLog().Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "last_unlocked_minion");
    // The report carries the tier from zero and as text: "1" for the weapon that the panel numbers
    // 2.
    EXPECT_EQ(events[0].parameters, (AnalyticsParameters{{"index", std::string("1")}}));
    EXPECT_EQ(events[1].name, "skin_unlock");
    EXPECT_EQ(events[1].parameters, (AnalyticsParameters{{"skin_type", std::string("hero")},
                                                         {"skin_name", std::string("1_vorpin")},
                                                         {"skin_rarity", std::string("common")}}));
    w.Seconds(0.6);
    EXPECT_FALSE(PanelOpen(w));
    // The automatic close was still scheduled when the tap came, and the tap has to cancel it.
    EXPECT_FALSE(w.mm().IsInvoking("OnClick_NewMinionDiscovered"));
}

TEST(Discovery, KnownWeaponsAreSkippedUntilPastTheHighestEverReached) {
    struct Case {
        int reachedTier;
        bool panel;
    };
    // With 10 as the highest tier ever reached, 5 and 9 stay silent and 10 itself opens the panel,
    // so the limit is inclusive.
    for (Case c : {Case{5, false}, Case{9, false}, Case{10, true}}) {
        BoardWorld w;
        w.app().store().SetInt("HideKnownWeapon", 1);
        w.app().store().SetInt("HighestMinionLevelEvenReached", 10);
        // Two pieces one tier below the wanted one merge into it, and the highest tier is set to
        // match, so each case is a new tier for this game.
        w.Spawn(c.reachedTier - 1, 0);
        w.Spawn(c.reachedTier - 1, 1);
        w.mm().LastUnlockedMinion = c.reachedTier - 1;
        ASSERT_TRUE(w.Drag(0, 1)["ok"].get<bool>());
        EXPECT_EQ(w.mm().LastUnlockedMinion, c.reachedTier);
        EXPECT_EQ(PanelOpen(w), c.panel) << "tier " << c.reachedTier;
        // Covers the opening, the wait and the automatic close. Shown or skipped, a discovery must
        // leave the manager ready for the next one.
        w.Seconds(7.0);
        EXPECT_FALSE(PanelOpen(w));
        EXPECT_TRUE(w.mm().CanStartDiscoveredEffect());
    }
}

TEST(Discovery, ADiscoveryWhileThePanelOpensIsDroppedButTheTierRises) {
    BoardWorld w;
    w.Spawn(0, 0);
    w.Spawn(0, 1);
    ASSERT_TRUE(w.Drag(0, 1)["ok"].get<bool>());
    ASSERT_TRUE(PanelOpen(w));
    // Tier 4 arrives while the panel is busy with tier 1. The tier is recorded at once, but the
    // panel is neither changed nor queued for later.
    w.mm().OnMinionsUpgraded(4);
    EXPECT_EQ(w.mm().LastUnlockedMinion, 4);
    EXPECT_EQ(w.mm().nameText->text, "2. Revolver") << "the open panel keeps its weapon";
    // Forgets the sound of the first discovery; if it were heard again after the close, the
    // dropped discovery would have been shown after all.
    w.app().nullAudio()->TakePlayed();
    w.Seconds(1.6);
    w.mm().OnClick_NewMinionDiscovered();
    w.Seconds(1.0);
    EXPECT_FALSE(PanelOpen(w));
    for (auto& s : w.app().nullAudio()->TakePlayed()) EXPECT_NE(s, "NewMinionDiscovered");
}

TEST(Discovery, RatingPromptWaitsForTheTiersBeforeAnyGoldPrestige) {
    // The rating box itself is not built; the closing tap still runs for every tier.
    for (int tier : {5, 6}) {
        BoardWorld w;
        w.mm().OnMinionsUpgraded(tier);
        w.Seconds(1.6);
        w.app().analyticsLog().Drain();
        w.mm().OnClick_NewMinionDiscovered();
        auto events = w.app().analyticsLog().Drain();
        ASSERT_FALSE(events.empty());
        // The first event after the tap carries the tier as text in its first parameter, "5" and
        // then "6".
        EXPECT_EQ(events[0].parameters[0].second, AnalyticsValue(std::to_string(tier)));
    }
}

TEST(StoredBoard, PiecesFromCellTwelveOnArriveASecondLater) {
    BoardWorld w;
    // The two lists pair up by position: tier 2 on cell 3, 5 on 14, 1 on 12 and 7 on 99. The bad
    // cell costs just its own piece.
    w.mm().LoadMinionsOnStart({2, 5, 1, 7}, {3, 14, 12, 99});
    EXPECT_TRUE(w.Logged("MinionsManager: stored piece on cell 99 which the board does not have; skipped"));
    w.Frames(1);
    EXPECT_EQ(w.Tiers()[3], 2);
    EXPECT_EQ(w.Tiers()[14], -1);
    EXPECT_EQ(w.Tiers()[12], -1);
    // With the frame above this makes 39 frames, or 0.975 s, just short of the delay. The next 0.1
    // s adds four frames and passes it.
    w.Seconds(0.95);
    EXPECT_EQ(w.Tiers()[14], -1);
    w.Seconds(0.1);
    EXPECT_EQ(w.Tiers()[14], 5);
    EXPECT_EQ(w.Tiers()[12], 1);
    // Every rebuilt piece paid one production.
    EXPECT_DOUBLE_EQ(w.gm().TotalCoins, 35.84000106811524 + 11.200000166893005 +
                                            Engine::GameMath::GetCoinsAmountMinionProduce(5));
}

TEST(StoredBoard, ACellThatIsTakenGetsNothing) {
    BoardWorld w;
    w.Spawn(0, 3);
    w.mm().LoadMinionsOnStart({4}, {3});
    w.Frames(2);
    EXPECT_EQ(w.Tiers()[3], 0);
}

TEST(Tutorial, AFinishedGameStartsAtStepNineAndTheCheatSetsAnyStep) {
    BoardWorld w;
    EXPECT_EQ(w.State()["TutorialStep"], 9);
    // The cheat has to change the running game and the store alike, so that a restart would find
    // the same step.
    ASSERT_TRUE(CheatOp(w.app(), {{"tutorial", 1}})["ok"].get<bool>());
    EXPECT_EQ(w.State()["TutorialStep"], 1);
    EXPECT_EQ(w.app().store().GetInt("TutorialStep"), 1);
    // During the tutorial every cell counts as free for a spawn, and the new piece cannot be dragged.
    w.Spawn(0, 2);
    EXPECT_TRUE(w.cell(2).IsReallyEmpty());
    EXPECT_FALSE(w.PieceOn(2)->CanDrag);
    EXPECT_FALSE(CheatOp(w.app(), {{"tutorial", 10}})["ok"].get<bool>());
}

}  // namespace
}  // namespace mf::test
