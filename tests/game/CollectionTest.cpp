/*
 * Runs the card album inside a whole game and checks it through the JSON state, the key-value
 * store, the log and the live objects. Clicks go in by handler name, and what they did is read
 * back from State()["collection"]. The usual order is to set a stored best tier and a last
 * unlocked tier, then open the album, because opening it is what makes the cards. Tiers count from
 * 0 while the collected text counts cards, so a best tier of 20 reads as 21.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/KeyValueStore.h"
#include "game/board/GameMath.h"
#include "game/board/MinionsManager.h"
#include "game/boosts/DoubleCoinsProduction.h"
#include "game/core/Utilities.h"
#include "game/progression/MinionsCollection.h"
#include "game/progression/UpgradePrestige.h"
#include "tests/game/GameAppWorld.h"

namespace mf {
namespace {

using testing::GameAppWorld;
namespace album = MinionsCollection;

// Dereferences Instance as it stands, so a GameAppWorld has to be alive before the call.
album::ItemsCollection& Album() {
    return *album::ItemsCollection::Instance;
}

// A run at `current` after a best run at `best` (the prestige stored it), then the album opened.
nlohmann::json OpenAlbumAfterPrestige(GameAppWorld& w, int best, int current) {
    // Both values have to be in place before the click, since the cards are made from them as the
    // panel opens.
    w.app().store().SetInt(album::ItemsCollection::kHighestKey, best);
    MinionsManager::Instance->LastUnlockedMinion = current;
    EXPECT_TRUE(w.Click("MinionsCollection.ItemsCollection.OnClick_CollectionPanel"));
    w.Seconds(1.1);
    return w.State()["collection"];
}

TEST(Collection, AfterAPrestigeTheAlbumShowsTheBestRunsCardsCountsThemAndScrollsToTheNewest) {
    GameAppWorld w;
    // Cards are made as they are needed: none before the album first opens.
    EXPECT_TRUE(Album().normalItems.empty());
    nlohmann::json state = OpenAlbumAfterPrestige(w, 20, 5);
    EXPECT_TRUE(state["panelOpen"].get<bool>());
    // Best tier 20 fills cards 0 to 20, which is 21; the current tier of 5 would have given only
    // 6.
    EXPECT_EQ(state["filled"], 21);
    EXPECT_EQ(state["collectedText"], "21/505");
    // Cards 19 to 21 sit in the seventh row: five rows scrolled.
    EXPECT_FLOAT_EQ(state["scrollY"].get<float>(), 5 * album::AutoScroll::kRowHeight);

    // The details view steps up to card 21 and no further.
    ASSERT_TRUE(w.Click("MinionsCollection.Item.OnClick_DetailsView"));
    state = w.State()["collection"]["details"];
    // The click names a handler and not a card, and it lands on the first card, so nothing stands
    // before it.
    EXPECT_EQ(state["index"], 0);
    EXPECT_FALSE(state["previousShown"].get<bool>());
    EXPECT_TRUE(state["nextShown"].get<bool>());
    // Twenty clicks go from index 0 to 20. The last five find Next hidden and must change nothing,
    // so the result of Click is not asserted.
    for (int i = 0; i < 25; ++i) w.Click("MinionsCollection.DetailsView.OnClick_Next");
    state = w.State()["collection"]["details"];
    EXPECT_EQ(state["index"], 20);
    EXPECT_FALSE(state["nextShown"].get<bool>());
    EXPECT_TRUE(state["previousShown"].get<bool>());
    ASSERT_TRUE(w.Click("MinionsCollection.DetailsView.OnClick_Previous"));
    EXPECT_EQ(w.State()["collection"]["details"]["index"], 19);

    // Opening again fills no card twice.
    w.app().Back();
    // Two layers are open, the details view over the album, so Back is needed twice.
    w.app().Back();
    EXPECT_FALSE(w.State()["collection"]["panelOpen"].get<bool>());
    ASSERT_TRUE(w.Click("MinionsCollection.ItemsCollection.OnClick_CollectionPanel"));
    // The list and the children under content are both counted, so a second card object that was
    // never listed would show up too.
    EXPECT_EQ(Album().normalItems.size(), 21u);
    EXPECT_EQ(Album().content->childCount(), 21);
}

TEST(Collection, TheAutoScrollStepsARowEveryThreeCardsPastTheSixthAndStopsAtTheLastFullRow) {
    // The expected rows fit ceil(index / 3) - 2, held between 0 and ceil(tiers / 3) - 3. Index 7
    // gives 3 - 2 = 1 and index 10 gives 4 - 2 = 2. Index 20 would give 5, but 12 tiers make 4
    // rows, so it is held at 1.
    struct Case {
        int index, tiers;
        float rows;
    } cases[] = {{0, 505, 0},  {6, 505, 0},  {7, 505, 1},     {9, 505, 1}, {10, 505, 2},
                 {12, 505, 2}, {20, 505, 5}, {504, 505, 166}, {20, 12, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(album::AutoScroll::HeightFor(c.index, c.tiers),
                        c.rows * album::AutoScroll::kRowHeight)
            << c.index << " of " << c.tiers;
}

TEST(Collection, TheCurrentProductionIsWhatThePieceEarnsWithGoldBoostsAndTheIncomeFactor) {
    GameAppWorld w;
    ASSERT_TRUE(w.Cheat({{"gold", 50}})["ok"].get<bool>());
    DoubleCoinsProduction::Instance->DoubleProductionStart();
    OpenAlbumAfterPrestige(w, 6, 6);
    ASSERT_TRUE(w.Click("MinionsCollection.Item.OnClick_DetailsView"));
    for (int i = 0; i < 3; ++i) w.Click("MinionsCollection.DetailsView.OnClick_Next");
    nlohmann::json details = w.State()["collection"]["details"];
    ASSERT_EQ(details["index"], 3);
    const double base = Engine::GameMath::GetCoinsAmountMinionProduce(3);
    EXPECT_DOUBLE_EQ(details["base"].get<double>(), base);
    // The boost and the 50 gold together make a factor of 3. The tolerance scales with the base
    // because a product of several factors may differ in its last digits.
    EXPECT_NEAR(details["current"].get<double>(), 3 * base, 1e-9 * base);
    // After a prestige the simple version doubles every production; the view shows it too.
    Upgrades::UpgradePrestige::Instance->prestigesCounter = 1;
    w.Click("MinionsCollection.DetailsView.OnClick_Previous");
    // Stepping off card 3 and back makes the view fill itself again with the new prestige count,
    // and it ends on the same card, so `base` still applies.
    w.Click("MinionsCollection.DetailsView.OnClick_Next");
    details = w.State()["collection"]["details"];
    EXPECT_NEAR(details["current"].get<double>(), 6 * base, 1e-9 * base);
    EXPECT_EQ(details["currentText"], Utilities::NiceCurrencyFormat(details["current"].get<double>(), 2));
}

TEST(Collection, AStoredBestPastTheRosterIsClampedAndAMissingCardIsLoggedNotThrown) {
    GameAppWorld w;
    nlohmann::json state = OpenAlbumAfterPrestige(w, 100000, 2);
    EXPECT_TRUE(w.Logged("ItemsCollection: stored best tier 100000 is outside the roster of 505"));
    EXPECT_EQ(state["filled"], 505);
    EXPECT_EQ(state["collectedText"], "505/505");
    album::Item* last = Album().GetItem(504);
    ASSERT_NE(last, nullptr);
    last->OnClick_DetailsView();
    EXPECT_FALSE(w.State()["collection"]["details"]["nextShown"].get<bool>());
    // Called directly because the button is hidden at the last card; the handler itself has to
    // stay at 504.
    Album().details->OnClick_Next();
    EXPECT_EQ(w.State()["collection"]["details"]["index"], 504);
    EXPECT_EQ(Album().GetItem(505), nullptr);
    EXPECT_EQ(Album().GetItem(-1), nullptr);
    EXPECT_TRUE(w.Logged("ItemsCollection::GetItem:: wrong index 505"));
}

TEST(Collection, ANewWeaponRaisesTheMarkerWhichGoesWhenTheAlbumOpens) {
    GameAppWorld w;
    w.Discover(5, 0, 1);
    w.Seconds(2.1);
    EXPECT_TRUE(w.State()["collection"]["markerShown"].get<bool>());
    ASSERT_TRUE(w.Click("MinionsCollection.ItemsCollection.OnClick_CollectionPanel"));
    EXPECT_FALSE(w.State()["collection"]["markerShown"].get<bool>());
    EXPECT_EQ(w.State()["collection"]["filled"], 6);
}

TEST(Collection, ANewGameStoresTheCardAlbumAndAnOlderAlbumKindIsLoggedAndGetsTheCardAlbum) {
    {
        // The inner block ends this world before the second one is built, so two games never share
        // the static instances.
        GameAppWorld w;
        EXPECT_EQ(w.app().store().GetInt(album::ItemsCollection::kKindKey), 0);
        w.Seconds(1.1);
        EXPECT_EQ(w.app().store().GetInt(album::ItemsCollection::kKindKey), 2);
    }
    GameAppWorld w;
    w.app().store().SetInt(album::ItemsCollection::kKindKey, 1);
    w.app().Restart();
    w.Seconds(1.1);
    EXPECT_TRUE(w.Logged("ItemsCollection: stored album kind 1 is the older album; the card album is shown"));
    // The older kind stays in the store as it was; only the album that is shown differs.
    EXPECT_EQ(w.app().store().GetInt(album::ItemsCollection::kKindKey), 1);
    ASSERT_TRUE(w.Click("MinionsCollection.ItemsCollection.OnClick_CollectionPanel"));
    EXPECT_TRUE(w.State()["collection"]["panelOpen"].get<bool>());
}

}  // namespace
}  // namespace mf
