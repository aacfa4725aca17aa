/*
 * Checks the upgrade shop end to end: prices, single and held purchases, level caps, what levels
 * do to boxes, gold and storms, rewarded videos, the panel's labels and the cheat command. A
 * typical test starts a fresh UpgradesWorld, sets prices, then coins, opens the panel, presses a
 * button and lets frames pass, then compares level, wallet, store, labels and the JSON state. Some
 * tests call a row or an upgrade directly to get past the button. The managers are reached through
 * static Instance pointers, so a test needs its world constructed before it touches them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/AdNetwork.h"
#include "engine/Random.h"
#include "game/ads/AdsManager.h"
#include "game/board/GameManager.h"
#include "game/board/GameMath.h"
#include "game/board/UIManager.h"
#include "game/core/Utilities.h"
#include "game/progression/BetterBoxes.h"
#include "game/progression/BuyingFactor.h"
#include "game/progression/ClickOnHold.h"
#include "game/progression/DoubledBoxes.h"
#include "game/progression/ExtraTierBox.h"
#include "game/progression/FasterBoxes.h"
#include "game/progression/For_Coins/MoreGems.h"
#include "game/progression/For_Coins/Profit.h"
#include "game/progression/For_Gems/MoreGems.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/MoreGold.h"
#include "game/progression/MoreStorms.h"
#include "game/progression/OfflineProductionCurrentPercents.h"
#include "game/progression/SuperUpgrade.h"
#include "game/progression/SwitcherUI.h"
#include "game/progression/UpgradeForVideoIfNotEnoughCoins.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/progression/UpgradeWeaponsFingerHelper.h"
#include "game/progression/UpgradesManager.h"
#include "tests/game/DropsWorld.h"
#include "tests/game/GameAppWorld.h"

namespace mf::test {
namespace {

using nlohmann::json;
using M = UpgradesManager;

// Counts whole-string matches, so a longer sound name that merely contains s does not add to the
// result.
int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
}

// The main scene with its upgrades; taps on buy buttons are real pointer events.
class UpgradesWorld : public DropsWorld {
  public:
    using DropsWorld::DropsWorld;

    UpgradesManager& manager() { return *UpgradesManager::Instance; }
    // The position is the index into the manager's Upgrades, and the same index selects the entry
    // in the state's "upgrades" list. It is not range-checked here.
    UpgradeBase& upgrade(int position) { return *manager().Upgrades[static_cast<std::size_t>(position)]; }
    // UIItem is null for an upgrade the running version does not sell, so call this, and buy()
    // which builds on it, for sold positions. upgrade() works for the others too.
    UpgradeUIItem& row(int position) { return *upgrade(position).UIItem; }
    GameObject& buy(int position) { return row(position).buyButton->gameObject(); }
    GameObject& shortcut(int index) { return UpgradesShortcut(index); }
    GameManager& wallet() { return *GameManager::Instance; }

    // Scene values chosen for readable prices; the rows show them at once.
    void Configure(int position, double basePrice, double multiplier, int maxLevel) {
        // CurrentLevel is left as it was, so the first price shown depends on the stored level.
        // With base 100 and multiplier 2 the prices run 100, 200, 400 and so on; a maxLevel of 10
        // leaves nine levels to buy, because the last reachable level is maxLevel - 1.
        UpgradeBase& u = upgrade(position);
        u.BasePrice = basePrice;
        u.PriceMultiplier = multiplier;
        u.MaxLevel = maxLevel;
        manager().UpdateUpgradesUI();
    }
    // The difference goes through AddCoins instead of a plain write to TotalCoins, so labels that
    // follow the wallet change along with it. Going from 6000 to 700 adds -5300.
    void SetCoins(double coins) { wallet().AddCoins(coins - wallet().TotalCoins); }
    void OpenPanel() {
        manager().OnClick_OpenUpgradesPanel();
        Frames(1);
    }
    // Index 1 selects Max; any other factor passed in selects index 0, the single purchase.
    void SetBuyFactor(BuyFactor f) { manager().BuyingFactor->OnClick_Switch(f == BuyFactor::Max ? 1 : 0); }

    // The finger lands on the centre of a button; the button must be what it hits.
    void Down(GameObject& button) {
        Vec2 at = button.WorldRect().Center();
        // A child counts as a hit as well, since a label or picture lying on the button can be
        // what the ray meets first. A failed ASSERT leaves this helper alone, without sending the
        // press; the calling test goes on and is marked as failed.
        GameObject* hit = scene().events().Raycast(at);
        ASSERT_TRUE(hit && (hit == &button || hit->IsChildOf(&button)))
            << (hit ? hit->Path() : std::string("nothing")) << " instead of " << button.Path();
        scene().events().PointerDown(0, at);
    }
    // No raycast check here: the release is sent to the button's centre whatever covers it by
    // then.
    void Up(GameObject& button) { scene().events().PointerUp(0, button.WorldRect().Center()); }
    void Tap(GameObject& button) {
        Down(button);
        // The frame between press and release is far shorter than the half second after which a
        // hold starts to repeat, so a tap stays one purchase at the single factor.
        Frames(1);
        Up(button);
        Frames(1);
    }
    int PlusOnes() {
        int n = 0;
        scene().ForEachComponent([&](Component& c) {
            // An object marked for destruction can still be met in this walk, so it is left out of
            // the count.
            if (c.gameObject().name == "PlusOne" && !c.gameObject().destroyPending()) ++n;
        });
        return n;
    }

  private:
    GameObject& UpgradesShortcut(int index) {
        // The order fixes what shortcut(index) means: 0 is speed, 1 the weapon tier, 2 profit. The
        // index must stay within 0 to 2.
        const char* names[] = {"fasterBoxesLevelButton", "upgradeWeaponLevelButton", "profitLevelButton"};
        return *scene().FindByName(names[index]);
    }
};

// --- prices, purchases and holds ----------------------------------------------------------------

TEST(UpgradePurchase, ATapBuysOnceOnReleaseAtTheExactPrice) {
    UpgradesWorld w;
    w.Configure(M::kFasterBoxes, 100, 2, 10);
    w.SetCoins(1000);
    w.OpenPanel();
    // The result is dropped so that the count further down concerns the sounds of the purchase
    // itself.
    w.Sounds();
    w.Down(w.buy(M::kFasterBoxes));
    // Ten frames of 1/40 s are 0.25 s, half of the delay before a hold starts repeating, so a
    // level gained here could only come from the press itself.
    w.Frames(10);
    EXPECT_EQ(w.upgrade(M::kFasterBoxes).CurrentLevel, 0) << "nothing is bought while the finger is down";
    w.Up(w.buy(M::kFasterBoxes));
    w.Frames(1);
    EXPECT_EQ(w.upgrade(M::kFasterBoxes).CurrentLevel, 1);
    EXPECT_EQ(w.wallet().TotalCoins, 900);
    EXPECT_EQ(w.app().store().GetInt("UpgradeFasterBoxesLevel"), 1);
    EXPECT_EQ(w.clicker().Period(), 7.8000002f) << "one level: 0.1 s shorter than level 0's 7.9";
    EXPECT_EQ(Count(w.Sounds(), "OnMinionBuy"), 1);
    EXPECT_EQ(w.PlusOnes(), 1);
    // The next price is 100 * 2 = 200, and the label shows the level plus one, so level 1 reads
    // LVL2.
    EXPECT_EQ(w.row(M::kFasterBoxes).priceText->text, "200");
    EXPECT_EQ(w.row(M::kFasterBoxes).levelText->text, "LVL2");
    // The main screen carries a second level label for the same upgrade, which has to change with
    // the row.
    EXPECT_EQ(w.scene()
                  .FindByName("fasterWeaponsDetailsRT")
                  ->Find("simpleVersionLevelText")
                  ->GetComponent<Label>()
                  ->text,
              "LVL2");
    w.Seconds(1);
    EXPECT_EQ(w.PlusOnes(), 0) << "the flyer is gone 0.85 s after it appeared";
}

TEST(UpgradePurchase, APurchaseStoresItsLevelAndTheWalletThatPaidTogether) {
    // What the store holds right after the tap is what a kill leaves: the level and the wallet of
    // the same moment, for coins and for gems.
    UpgradesWorld w;
    w.Configure(M::kFasterBoxes, 100, 2, 10);
    w.SetCoins(1000);
    // Written straight into the wallet, not stored by the test. Finding 50 in the store later
    // shows that a coin purchase saves the gems along with the coins.
    w.wallet().TotalGems = 50;
    w.OpenPanel();
    w.Down(w.buy(M::kFasterBoxes));
    w.Up(w.buy(M::kFasterBoxes));
    w.Frames(1);
    KeyValueStore& store = w.app().store();
    EXPECT_EQ(store.GetInt("UpgradeFasterBoxesLevel"), 1);
    // The coins are stored as text and the gems as an integer, hence the two different getters.
    EXPECT_EQ(store.GetString("TotalCoins"), "900");
    EXPECT_EQ(store.GetInt("TotalGems"), 50);
}

TEST(UpgradePurchase, MaxBuysEveryLevelTheWalletPaysDownToExactlyZero) {
    UpgradesWorld w;
    w.Configure(M::kFasterBoxes, 100, 2, 10);
    // 100 + 200 + 400: a price equal to the wallet is affordable.
    w.SetCoins(700);
    w.OpenPanel();
    w.SetBuyFactor(BuyFactor::Max);
    w.Sounds();
    w.Tap(w.buy(M::kFasterBoxes));
    EXPECT_EQ(w.upgrade(M::kFasterBoxes).CurrentLevel, 3);
    EXPECT_EQ(w.wallet().TotalCoins, 0);
    // A Max tap goes through the levels one by one, so three levels give three sounds and three
    // flyers.
    EXPECT_EQ(Count(w.Sounds(), "OnMinionBuy"), 3);
    EXPECT_EQ(w.PlusOnes(), 3);
    EXPECT_EQ(w.State()["upgrades"]["buyingFactor"], "Max");
    // With an empty wallet Max has nothing to add up, so the price shown is that of the next
    // level: 100 * 2 * 2 * 2 = 800.
    EXPECT_EQ(w.State()["upgrades"]["list"][0]["price"], 800);
}

TEST(UpgradePurchase, HoldingRepeatsAfterHalfASecondAndThenEveryTenthWhileTheWalletPays) {
    UpgradesWorld w;
    // A multiplier of 1 keeps the price at one coin, so the coins spent equal the levels bought.
    w.Configure(M::kFasterBoxes, 1, 1, 100);
    w.SetCoins(1000);
    w.OpenPanel();
    GameObject& button = w.buy(M::kFasterBoxes);
    w.Down(button);
    std::vector<int> boughtAtFrame;
    for (int frame = 1; frame <= 80; ++frame) {
        // Comparing the level around a single frame gives the frame of the purchase. Two purchases
        // within one frame would be listed once, but the final level of 16 would then not add up.
        int before = w.upgrade(M::kFasterBoxes).CurrentLevel;
        w.Frames(1);
        if (w.upgrade(M::kFasterBoxes).CurrentLevel != before) boughtAtFrame.push_back(frame);
    }
    ASSERT_FALSE(boughtAtFrame.empty());
    // The first repeat comes 0.5 s after the press plus one more interval (about 0.6 s), then one
    // purchase each time more than 0.095 s has gathered: every fourth frame of 1/40 s.
    EXPECT_EQ(boughtAtFrame.front(), 24);
    for (std::size_t i = 1; i < boughtAtFrame.size(); ++i)
        EXPECT_EQ(boughtAtFrame[i] - boughtAtFrame[i - 1], 4);
    // Frames 24, 28 and so on up to 80 make (80 - 24) / 4 + 1 = 15 purchases, and the release
    // brings the sixteenth.
    EXPECT_EQ(boughtAtFrame.size(), 15u);
    EXPECT_EQ(button.GetComponent<Image>()->sprite, w.manager().CoinsGreenDarkBuyBtn) << "the held look";
    w.Up(button);
    w.Frames(1);
    EXPECT_EQ(w.upgrade(M::kFasterBoxes).CurrentLevel, 16) << "the release is one more purchase";
    EXPECT_EQ(w.wallet().TotalCoins, 1000 - 16);
    EXPECT_EQ(button.GetComponent<Image>()->sprite, w.manager().CoinsGreenBuyBtn);
}

TEST(UpgradePurchase, HoldingAnUnaffordableButtonShowsThePressedGrayAndBuysNothing) {
    UpgradesWorld w;
    w.Configure(M::kFasterBoxes, 100, 2, 10);
    // One coin short of the price, the closest whole amount that must still be refused.
    w.SetCoins(99);
    w.OpenPanel();
    GameObject& button = w.buy(M::kFasterBoxes);
    w.Down(button);
    // Two seconds is well past the point where an affordable hold would have started repeating.
    w.Seconds(2);
    EXPECT_EQ(button.GetComponent<Image>()->sprite, w.manager().CoinsGrayPressedBtn);
    w.Up(button);
    w.Frames(1);
    EXPECT_EQ(w.upgrade(M::kFasterBoxes).CurrentLevel, 0);
    EXPECT_EQ(w.wallet().TotalCoins, 99);
    EXPECT_EQ(button.GetComponent<Image>()->sprite, w.manager().CoinsGrayBuyBtn);
}

TEST(UpgradePurchase, AHoldWhoseFingerLiftsElsewhereEndsWithOneMorePurchaseAttempt) {
    UpgradesWorld w;
    w.Configure(M::kFasterBoxes, 1, 1, 100);
    w.SetCoins(1000);
    // The hold started (its finger's release will not reach the button), and a finger is on the board.
    auto* hold = w.shortcut(0).GetComponent<ClickOnHold>();
    // Called on the component directly, so the event system knows of no finger on this button and
    // will send it no release.
    hold->OnPointerDown();
    Vec2 board = w.cell(0).gameObject().WorldRect().Center();
    // Finger 1 goes down on a board cell, so its release belongs to the cell. The hold has to
    // notice for itself that the finger was lifted.
    w.scene().events().PointerDown(1, board);
    w.Frames(2);
    w.scene().events().PointerUp(1, board);
    w.Frames(1);
    EXPECT_FALSE(hold->pointerDown);
    // Three frames are 0.075 s, too short for the repeat, so this single level comes from the way
    // the hold ends.
    EXPECT_EQ(w.upgrade(M::kFasterBoxes).CurrentLevel, 1);
}

TEST(UpgradePurchase, TheMainScreenShortcutsBuyTheirUpgradesAndShowTheirMarkers) {
    UpgradesWorld w;
    w.Configure(M::kFasterBoxes, 100, 2, 10);
    w.Configure(M::kBetterBoxes, 1000, 5, 10);
    w.Configure(M::kProfit, 500, 2, 10);
    // 599 covers the speed price of 100 and the profit price of 500 but not the weapon price of
    // 1000, so two markers show and one does not.
    w.SetCoins(599);
    EXPECT_TRUE(w.scene().FindByName("speedNotification")->activeSelf());
    EXPECT_TRUE(w.scene().FindByName("profitNotification")->activeSelf());
    EXPECT_FALSE(w.scene().FindByName("weaponNotification")->activeSelf());
    EXPECT_EQ(w.shortcut(1).GetComponent<Image>()->sprite, w.manager().CoinsGrayBuyBtn);
    w.Tap(w.shortcut(2));
    EXPECT_EQ(w.upgrade(M::kProfit).CurrentLevel, 1);
    // Profit gives 20 gold per level. The 500 coins it cost leave 99, one short of the speed
    // upgrade, whose marker and colour must change although another button was tapped.
    EXPECT_EQ(w.wallet().TotalGold, 20);
    EXPECT_EQ(w.wallet().TotalCoins, 99);
    EXPECT_FALSE(w.scene().FindByName("speedNotification")->activeSelf()) << "99 coins pay no speed level";
    EXPECT_EQ(w.shortcut(0).GetComponent<Image>()->sprite, w.manager().CoinsGrayBuyBtn);
}

// --- the cap, MAX and damaged levels ------------------------------------------------------------

TEST(UpgradeCap, NineOfTenLevelsCanBeBoughtThenTheRowShowsMaxAndTakesNoTouches) {
    UpgradesWorld w;
    w.Configure(M::kDoubledBoxes, 1, 1, 10);
    w.SetCoins(100);
    w.OpenPanel();
    w.SetBuyFactor(BuyFactor::Max);
    w.Tap(w.buy(M::kDoubledBoxes));
    // MaxLevel counts level 0, so 10 means levels 0 to 9: nine purchases at one coin each leave 91
    // of 100.
    EXPECT_EQ(w.upgrade(M::kDoubledBoxes).CurrentLevel, 9);
    EXPECT_EQ(w.wallet().TotalCoins, 91);
    UpgradeUIItem& row = w.row(M::kDoubledBoxes);
    EXPECT_EQ(row.priceText->text, "MAX");
    EXPECT_FALSE(row.buyButton->interactable);
    // With the raycast target off, a touch at this place no longer meets the button's image. A tap
    // could not test the refusal, so the upgrade is called directly below.
    EXPECT_FALSE(row.buyButtonImg->raycastTarget);
    EXPECT_EQ(row.buyButtonImg->sprite, w.manager().CoinsGrayBuyBtn);
    EXPECT_FALSE(row.superUpgradeButton->activeSelf());
    json entry = w.State()["upgrades"]["list"][M::kDoubledBoxes];
    EXPECT_TRUE(entry["maxed"].get<bool>());
    EXPECT_FALSE(entry["affordable"].get<bool>());
    row.OnClick_Upgrade();
    EXPECT_EQ(w.upgrade(M::kDoubledBoxes).CurrentLevel, 9) << "a maxed upgrade buys nothing";
    EXPECT_EQ(w.wallet().TotalCoins, 91);
}

TEST(UpgradeCap, AResetOfTheCoinUpgradesOpensAMaxedRowAgainAndKeepsTheGemUpgrades) {
    UpgradesWorld w;
    // A cap of 3 leaves two levels to buy, so the tap spends 2 of the 10 coins and the row is
    // maxed while 8 remain. Those 8 pay for the second round after the reset.
    w.Configure(M::kDoubledBoxes, 1, 1, 3);
    w.SetCoins(10);
    w.OpenPanel();
    w.SetBuyFactor(BuyFactor::Max);
    w.Tap(w.buy(M::kDoubledBoxes));
    ASSERT_EQ(w.row(M::kDoubledBoxes).priceText->text, "MAX");
    // Gold is a gem upgrade; its level is set by hand to show that the reset passes it by.
    w.upgrade(M::kMoreGold).CurrentLevel = 4;

    w.manager().ResetAllCoinsUpgrades();
    EXPECT_EQ(w.upgrade(M::kDoubledBoxes).CurrentLevel, 0);
    // The default of -1 tells a stored zero from a missing key: the reset must write 0, not just
    // drop the entry.
    EXPECT_EQ(w.app().store().GetInt("UpgradeDoubledBoxesLevel", -1), 0);
    EXPECT_EQ(w.row(M::kDoubledBoxes).priceText->text, "2") << "with Max, the two levels a tap buys";
    EXPECT_TRUE(w.row(M::kDoubledBoxes).buyButton->interactable);
    w.Tap(w.buy(M::kDoubledBoxes));
    EXPECT_EQ(w.upgrade(M::kDoubledBoxes).CurrentLevel, 2) << "the row buys again";
    EXPECT_EQ(w.upgrade(M::kMoreGold).CurrentLevel, 4);
}

// loaded is stored held between 0 and MaxLevel - 1: -5 becomes 0, 500 becomes 59, and 59 stays as
// it is.
struct DamagedLevel {
    int stored;
    int loaded;  // with MaxLevel 60 (the speed upgrade's)
};

// The fixture holds no world, because the stored level has to be in place before the world starts
// and reads it. Each test body builds its own from the parameter.
class DamagedStoredLevel : public ::testing::TestWithParam<DamagedLevel> {};

TEST_P(DamagedStoredLevel, IsKeptWithinTheCapInMemoryWithALogLineAndTheStoreUntouched) {
    UpgradesWorld w({{"UpgradeFasterBoxesLevel", GetParam().stored}});
    UpgradeBase& u = w.upgrade(M::kFasterBoxes);
    ASSERT_EQ(u.MaxLevel, 60) << "the content's cap";
    EXPECT_EQ(u.CurrentLevel, GetParam().loaded);
    EXPECT_EQ(w.app().store().GetInt("UpgradeFasterBoxesLevel"), GetParam().stored);
    // The price grows with a power of the level, so a level such as INT_MAX taken over unchecked
    // could push it out of the range of a double.
    EXPECT_TRUE(std::isfinite(u.NextPrice()));
    // The world's start cleared the log: the load once more says what it did.
    u.ReloadLevel();
    // A level already in range needs no correction, so that case looks for no log line.
    if (GetParam().stored != GetParam().loaded) {
        EXPECT_EQ(w.CountLogged("upgrade level under UpgradeFasterBoxesLevel is " +
                                std::to_string(GetParam().stored) + "; read as " +
                                std::to_string(GetParam().loaded)),
                  1);
    }
    // A "Max" purchase with every coin there is stops at the cap.
    w.SetCoins(1e300);
    w.SetBuyFactor(BuyFactor::Max);
    // From a loaded 0 this buys 59 levels, from 59 it buys none; both must end at the same cap.
    // The row is called directly, so no panel has to be open.
    w.row(M::kFasterBoxes).OnClick_Upgrade();
    EXPECT_EQ(u.CurrentLevel, 59);
}

// The values lie below the range, exactly on the cap, above it, and at both ends of int, where
// careless arithmetic on the level would overflow.
INSTANTIATE_TEST_SUITE_P(UpgradeCap, DamagedStoredLevel,
                         ::testing::Values(DamagedLevel{-5, 0}, DamagedLevel{59, 59}, DamagedLevel{500, 59},
                                           DamagedLevel{INT_MAX, 59}, DamagedLevel{INT_MIN, 0}));

TEST(UpgradeCap, APriceThatIsNoFiniteNumberIsNeverPaid) {
    UpgradesWorld w;
    w.Configure(M::kExtraTierBox, 1e300, 1e6, 100);
    // At level 5 the price would be 1e300 * 1e6^5 = 1e330. A double ends near 1.8e308, so it
    // becomes infinity.
    w.upgrade(M::kExtraTierBox).CurrentLevel = 5;
    ASSERT_TRUE(std::isinf(w.upgrade(M::kExtraTierBox).NextPrice()));
    // An infinite wallet makes the plain comparison pass, since infinity >= infinity is true, and
    // paying would compute infinity - infinity, which is NaN. The refusal therefore has to look at
    // the price being finite, not just at the wallet.
    w.wallet().TotalCoins = std::numeric_limits<double>::infinity();
    w.row(M::kExtraTierBox).OnClick_Upgrade();
    EXPECT_EQ(w.upgrade(M::kExtraTierBox).CurrentLevel, 5);
    EXPECT_TRUE(std::isinf(w.wallet().TotalCoins)) << "the wallet did not turn into NaN";
    EXPECT_FALSE(w.row(M::kExtraTierBox).EnoughCoinsToMakeUpgrade());
}

TEST(UpgradeCap, ThePrestigeLevelsOfTheThreeMainUpgradesCanBeReached) {
    UpgradesWorld w;
    // The highest level to buy is MaxLevel - 1, so a MaxLevel of 40 is the least that lets the
    // fourth prestige be reached.
    for (int position : {M::kFasterBoxes, M::kBetterBoxes, M::kProfit})
        EXPECT_GE(w.upgrade(position).MaxLevel - 1, 39) << "the fourth prestige asks for level 39";
    // The speed upgrade is bounded from above too: the clicker has a highest level of its own, and
    // the shop must not sell past it.
    EXPECT_LE(w.upgrade(M::kFasterBoxes).MaxLevel - 1, Clicker::kMaxFasterBoxesLevel);
}

// --- what the levels do -------------------------------------------------------------------------

int PassesPerMille(const std::function<bool()>& test) {
    // 20000 draws divided by 20 give passes per thousand; the integer division drops the rest. The
    // test runs on every pass of the loop and must be a callable that is not empty.
    int passed = 0;
    for (int i = 0; i < 20000; ++i) passed += test() ? 1 : 0;
    return passed / 20;
}

TEST(UpgradeEffects, ChanceTestsAtTheirEdgeLevels) {
    UpgradesWorld w;
    // These casts are unchecked, so the type must really be the one stored at that position.
    // Reordering the manager's list means changing them as well.
    auto* doubled = static_cast<DoubledBoxes*>(&w.upgrade(M::kDoubledBoxes));
    auto* extra = static_cast<ExtraTierBox*>(&w.upgrade(M::kExtraTierBox));
    auto* coinGems = static_cast<Upgrades::For_Coins::MoreGems*>(&w.upgrade(M::kCoinsMoreGems));
    auto* gemGems = static_cast<Upgrades::For_Gems::MoreGems*>(&w.upgrade(9));
    // The expected rates fit a whole number drawn from 0 to 99 that passes when it is at most p:
    // for p = 5 the numbers 0 to 5 pass, six of a hundred, or 60 per thousand.
    struct Case {
        const char* what;
        UpgradeBase* upgrade;
        int level;
        std::function<bool()> test;
        int perMille;
    } cases[] = {
        {"doubled boxes, level 0: p = 5 passes 6 of 100", doubled, 0,
         [&] { return doubled->CanSpawnDoubleBox(); }, 60},
        {"doubled boxes, level 10: p = 10", doubled, 10, [&] { return doubled->CanSpawnDoubleBox(); }, 110},
        {"extra tier, level 95: every draw", extra, 95, [&] { return extra->CanSpawnExtraTierBox(); }, 1000},
        {"gem hunter, level 0: p = 5", gemGems, 0, [&] { return gemGems->CanSpawnRandomGem(); }, 60},
        {"coin gems in the simple version: never", coinGems, 20,
         [&] { return coinGems->CanSpawnRandomGem(); }, 0},
    };
    for (Case& c : cases) {
        // The level must be set before the draws, because the lambdas hold pointers to the live
        // upgrades and not a copy of their level.
        c.upgrade->CurrentLevel = c.level;
        // For 20000 independent draws at 60 per thousand the standard deviation is about 1.7 per
        // thousand, and about 2.2 at 110, so a tolerance of 6 leaves room for chance and still
        // catches an off-by-one in the comparison, which would shift the rate by 10.
        EXPECT_NEAR(PassesPerMille(c.test), c.perMille, 6) << c.what;
    }
}

TEST(UpgradeEffects, MultipliersAndTheGemRainWaitWithItsFloor) {
    UpgradesWorld w;
    auto& gold = static_cast<MoreGold&>(w.upgrade(M::kMoreGold));
    gold.CurrentLevel = 4;
    // Compared exactly: a single multiplication, 1 + 4 * 0.05, may round to a different float than
    // the repeated addition.
    EXPECT_EQ(gold.GetGoldPrestigeMultiplier(), 1.1999998f) << "0.05 added four times in single precision";

    auto& storms = static_cast<MoreStorms&>(w.upgrade(M::kMoreStorms));
    struct Case {
        int level, passed;
        float wait;
    };
    // The rows with a count of zero or more fit 180 s plus 60 s for each rain seen, less 6 s per
    // level, and no less than 30 s. Level 10 after two rains gives 300 - 60 = 240; level 25 lands
    // on 30 exactly; level 30 would give 0 and is held at 30. A negative count gives the floor as
    // well.
    for (Case c : {Case{5, 0, 150}, Case{0, 1, 240}, Case{10, 2, 240}, Case{25, 0, 30}, Case{30, 0, 30},
                   Case{31, 0, 30}, Case{0, -1, 30}}) {
        storms.CurrentLevel = c.level;
        storms.passedStormsCount = c.passed;
        EXPECT_EQ(storms.GetTimeBetweenStorms(), c.wait) << "level " << c.level << ", rains " << c.passed;
    }
}

TEST(UpgradeEffects, StormsSeenAreStoredAndLoadWithTheLevel) {
    UpgradesWorld w({{"PassedStormsCount", 2}, {"UpgradeMoreStormsLevel", 1}});
    auto& storms = static_cast<MoreStorms&>(w.upgrade(M::kMoreStorms));
    // Both stored values matter here: two rains seen give 300 s, and level 1 takes off 6.
    EXPECT_EQ(storms.GetTimeBetweenStorms(), 294);
    storms.OnStormEnded();
    EXPECT_EQ(w.app().store().GetInt("PassedStormsCount"), 3);
}

TEST(UpgradeEffects, ProfitSetsTheGoldAndItsResetTakesBackOnlyItsOwnBonus) {
    UpgradesWorld w({{"UpgradeProfitLevel", 3}});
    EXPECT_EQ(w.wallet().TotalGold, 60) << "level 3 sets the gold, whatever the wallet held";
    auto& profit = w.upgrade(M::kProfit);
    // Called without a payment, this raises the level from 3 to 4, and the gold is set anew to 4 *
    // 20 = 80.
    profit.OnUpgradeBought();
    EXPECT_EQ(w.wallet().TotalGold, 80);
    // Gold from elsewhere (a gold prestige) stays; the profit bonus goes with the level.
    w.wallet().TotalGold += 7;
    profit.ResetUpgrade();
    // The reset subtracts the bonus of level 4 from the total, 87 - 80 = 7. Setting the gold to
    // zero would also wipe out what came from elsewhere.
    EXPECT_EQ(w.wallet().TotalGold, 7);
    EXPECT_EQ(w.app().store().GetInt("UpgradeProfitLevel", -1), 0);
    EXPECT_EQ(
        w.scene().FindByName("profitDetailsRT")->Find("simpleVersionLevelText")->GetComponent<Label>()->text,
        "LVL1");
}

TEST(UpgradeEffects, TheOfflineRowShowsItsPercentage) {
    UpgradesWorld w({{"UpgradeOfflineProductionLevel", 2}});
    w.OpenPanel();
    Label* percents = w.row(M::kCoinsOfflineProduction).offlinePercents->percentsText;
    // The two readings in this test fit 10 percent plus the level: 12 at level 2 and 13 at level
    // 3.
    EXPECT_EQ(percents->text, "Currently 12%");
    w.Configure(M::kCoinsOfflineProduction, 1, 1, 10);
    w.SetCoins(5);
    w.row(M::kCoinsOfflineProduction).OnClick_Upgrade();
    EXPECT_EQ(percents->text, "Currently 13%");
}

double BoardCoinsSec() {
    // Works out the expected income from the pieces on the board, apart from the wallet's running
    // CoinsSec, so a raise that forgets to update the wallet shows up as a difference. Empty
    // references and pieces about to be destroyed do not count, and half of each piece's amount is
    // its income per second.
    double sum = 0;
    for (const Ref<Minion>& ref : MinionsManager::Instance->Minions)
        if (Minion* m = ref.Get(); m && !m->gameObject().destroyPending())
            sum += Engine::GameMath::GetCoinsAmountMinionProduce(m->Index);
    return sum / 2;
}

TEST(WeaponTier, BuyingItRaisesWeakerPiecesAndCoinsSecFollowsEveryRaise) {
    UpgradesWorld w;
    w.clicker().StopTimer();
    MinionsManager::Instance->LastUnlockedMinion = 6;
    // Tiers 0, 1, 3, 3 and 6 lie on cells 0 to 4. The new weapon tier will be 4, so four pieces
    // must rise and the last must stay.
    for (auto [tier, cell] : {std::pair{0, 0}, {1, 1}, {3, 2}, {3, 3}, {6, 4}}) w.Spawn(tier, cell);
    w.Seconds(0.2);
    ASSERT_DOUBLE_EQ(w.wallet().CoinsSec, BoardCoinsSec());
    w.Configure(M::kBetterBoxes, 100, 2, 60);
    // At level 3 the price is 100 * 2 * 2 * 2 = 800, exactly the wallet set below.
    w.upgrade(M::kBetterBoxes).CurrentLevel = 3;
    w.SetCoins(800);
    w.OpenPanel();
    w.Tap(w.buy(M::kBetterBoxes));
    ASSERT_EQ(w.upgrade(M::kBetterBoxes).CurrentLevel, 4);
    EXPECT_EQ(w.PieceTiers(), (std::vector<int>{4, 4, 4, 4, 6}));
    EXPECT_EQ(w.cell(0).MinionIndex, 4) << "the cell shows the new tier";
    EXPECT_DOUBLE_EQ(w.wallet().CoinsSec, BoardCoinsSec());
    // A piece that lands between the purchase and 2 s later is raised too.
    w.Spawn(1, 5);
    w.Seconds(2);
    EXPECT_EQ(w.PieceOn(5)->Index, 4);
    EXPECT_DOUBLE_EQ(w.wallet().CoinsSec, BoardCoinsSec());
    // Crates open into the new tier.
    w.manager().OnClick_CloseUpgradesPanel();
    w.crates().SpawnCrate(0, false);
    int crate = w.CrateCells().at(0);
    w.Seconds(0.6);
    ASSERT_TRUE(w.TapCell(crate)["ok"].get<bool>());
    w.Seconds(0.4);
    EXPECT_GE(w.PieceOn(crate)->Index, 4);
}

TEST(WeaponTier, ALevelPastTheRosterRaisesPiecesToTheTopTier) {
    UpgradesWorld w;
    w.Spawn(2, 0);
    auto& better = static_cast<BetterBoxes&>(w.upgrade(M::kBetterBoxes));
    // The level is set past the last tier by hand, and the raise is called directly because no
    // purchase triggers it. Without a limit, the level used as a tier would point beyond the last
    // sprite.
    better.CurrentLevel = 700;
    better.SetMinimumMinionLevel();
    EXPECT_EQ(w.PieceOn(0)->Index, 504);
    EXPECT_EQ(w.PieceOn(0)->picture->sprite, MinionsManager::Instance->Sprites.back());
    EXPECT_DOUBLE_EQ(w.wallet().CoinsSec, BoardCoinsSec());
}

TEST(WeaponTier, TheLevelUpPanelOffersThirtyPercentOfTheNewPrice) {
    UpgradesWorld w;
    w.Configure(M::kBetterBoxes, 1000, 3.4, 60);
    w.SetCoins(1000);
    w.OpenPanel();
    w.Tap(w.buy(M::kBetterBoxes));
    ASSERT_EQ(w.upgrade(M::kBetterBoxes).CurrentLevel, 1);
    Levels::LevelsManager* levels = Levels::LevelsManager::Instance;
    // Adds exactly the first entry of the points table, which is enough for the level-up that
    // follows.
    levels->AddPoints(levels->points[0]);
    levels->OnClick_TapToLevelUp();
    // After the purchase the weapon tier costs 1000 * 3.4 = 3400, so the offer is 1020. Working
    // from the price just paid would give 300.
    EXPECT_DOUBLE_EQ(levels->rewardCoins, 3400.0 / 100 * 30);
}

// --- the super upgrade --------------------------------------------------------------------------

struct SuperCase {
    int level, maxLevel, power, granted;
};

class SuperUpgradeCount : public ::testing::TestWithParam<SuperCase> {};

TEST_P(SuperUpgradeCount, GrantsPowerLevelsOrWhatIsLeftBelowTheMaximumAndNeverLessThanNone) {
    UpgradesWorld w;
    const SuperCase& c = GetParam();
    w.Configure(M::kExtraTierBox, 1, 1, c.maxLevel);
    w.upgrade(M::kExtraTierBox).CurrentLevel = c.level;
    SuperUpgrade::Instance->Power = c.power;
    int playerLevel = Levels::LevelsManager::Instance->currentLevel;
    // Stands in for the end of a video, so no advertisement has to load or play.
    w.row(M::kExtraTierBox).OnVideoWatched();
    EXPECT_EQ(SuperUpgrade::Instance->rewardText->text, std::string("+").append(std::to_string(c.granted)));
    EXPECT_EQ(w.upgrade(M::kExtraTierBox).CurrentLevel, c.level + c.granted);
    // The player's level rises by half the power whatever the upgrade could still take: by 5 even
    // where 0 levels are granted.
    EXPECT_EQ(Levels::LevelsManager::Instance->currentLevel, playerLevel + c.power / 2);
    EXPECT_TRUE(SuperUpgrade::Instance->reward->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(SuperUpgrade, SuperUpgradeCount,
                         ::testing::Values(SuperCase{7, 10, 10, 2}, SuperCase{0, 60, 10, 10},
                                           SuperCase{8, 10, 10, 1}, SuperCase{9, 10, 10, 0},
                                           SuperCase{10, 10, 10, 0}, SuperCase{49, 60, 10, 10},
                                           SuperCase{50, 60, 10, 9}));

TEST(SuperUpgrade, AWatchedVideoFromTheRowsButtonPaysThatRow) {
    UpgradesWorld w;
    // Without a load delay, the second that follows is enough for a video to be ready when the
    // button is clicked.
    w.app().ads().SetLoadDelay(0);
    w.Seconds(1);
    w.OpenPanel();
    Button* super = w.row(M::kDoubledBoxes).superUpgradeButton->GetComponent<Button>();
    ASSERT_TRUE(super->Click());
    // Long enough for the video to run to its end; the reward comes after that, not with the
    // click.
    w.Seconds(7);
    EXPECT_EQ(w.upgrade(M::kDoubledBoxes).CurrentLevel, 10);
    EXPECT_EQ(SuperUpgrade::Instance->rewardText->text, "+10");
    w.scene().FindByName("GetRewardButton")->GetComponent<Button>()->Click();
    EXPECT_FALSE(SuperUpgrade::Instance->reward->activeSelf());
}

// --- the short-of-coins offer -------------------------------------------------------------------

TEST(ShortOfCoinsOffer, OffersTheWeaponTierPriceAtMostOnceAMinuteAndItsVideoPaysIt) {
    UpgradesWorld w({{"UpgradeDoubledBoxesLevel", 1}});
    // No drops, so the wallet moves only by purchases and the offer.
    w.clicker().StopTimer();
    w.app().ads().SetLoadDelay(0);
    w.Seconds(1);
    w.Configure(M::kBetterBoxes, 1000, 3.4, 60);
    w.SetCoins(10);
    w.OpenPanel();
    UpgradeForVideoIfNotEnoughCoins& offer = *w.manager().UpgradeForVideoIfNotEnoughCoins;
    // A coin upgrade other than the weapon tier, bought once already, with too few coins.
    w.Tap(w.buy(M::kDoubledBoxes));
    ASSERT_TRUE(offer.IsPanelActive());
    // The sum comes from the weapon tier at level 0, not from the row that was tapped.
    EXPECT_EQ(offer.reward, 1000) << "the weapon-tier upgrade's next price";
    EXPECT_EQ(offer.description->text,
              "<color=#FFCE44>OUT OF MONEY?</color> GET INSTANT <color=#FFCE44>1000</color> FOR A VIDEO");
    EXPECT_EQ(w.State()["panels"].back(), "UpgradeForVideoPanel");
    // The back key closes the offer as its close button does, and the upgrade panel stays.
    ASSERT_TRUE(UIManager::Instance->OnBackKey());
    EXPECT_FALSE(offer.IsPanelActive());
    EXPECT_TRUE(w.manager().upgradesPanel->activeSelf());

    // The taps add a few frames of their own: 59 s and a little is still inside the minute, and
    // another 1.1 s takes it past 60.
    w.Seconds(59);
    w.Tap(w.buy(M::kDoubledBoxes));
    EXPECT_FALSE(offer.IsPanelActive()) << "the offer rests 60 s";
    w.Seconds(1.1);
    w.Tap(w.buy(M::kDoubledBoxes));
    ASSERT_TRUE(offer.IsPanelActive());

    w.scene().FindByName("UpgradeForVideoPanel")->Find("Box/WatchButton")->GetComponent<Button>()->Click();
    w.Seconds(8);
    EXPECT_FALSE(offer.IsPanelActive());
    // The video pays coins and buys nothing: the wallet gains the 1000 on top of the 10, which the
    // refused taps never touched.
    EXPECT_EQ(w.wallet().TotalCoins, 10 + 1000);
}

TEST(ShortOfCoinsOffer, NoOfferAtLevelZeroForGemRowsOrWithoutAVideo) {
    UpgradesWorld w;
    // With no advertisement to deliver, a video never becomes ready, however long the world runs.
    w.app().ads().SetFill(false);
    w.Seconds(1);
    w.SetCoins(0);
    w.OpenPanel();
    UpgradeForVideoIfNotEnoughCoins& offer = *w.manager().UpgradeForVideoIfNotEnoughCoins;
    w.Tap(w.buy(M::kDoubledBoxes));
    EXPECT_FALSE(offer.IsPanelActive()) << "level 0";
    w.upgrade(M::kDoubledBoxes).CurrentLevel = 1;
    w.Tap(w.buy(M::kDoubledBoxes));
    EXPECT_FALSE(offer.IsPanelActive()) << "no video";
    // An offer that could not be shown must not start the 60 s rest, or the next one would be held
    // back for nothing.
    EXPECT_TRUE(offer.readyToShow);
    // A gem row asked for its coin price: logged, and no offer comes of it.
    EXPECT_EQ(w.row(M::kMoreStorms).CoinsToNextUpgrade(), 0);
    EXPECT_EQ(w.CountLogged("coins to make upgrade: wrong format"), 1);
}

// --- the panel ----------------------------------------------------------------------------------

TEST(UpgradePanel, TabsShowOneCurrencyAndTheStateNamesTheOpenTab) {
    UpgradesWorld w;
    w.OpenPanel();
    // A snapshot: later changes do not reach s, so the state is asked for again after the tab is
    // switched.
    json s = w.State();
    EXPECT_TRUE(s["upgrades"]["panelOpen"].get<bool>());
    EXPECT_EQ(s["upgrades"]["tab"], "Coins");
    EXPECT_EQ(s["panels"].back(), "UpgradesPanel");
    auto* tabs = w.manager().upgradesPanel->GetComponent<SwitcherUI>();
    tabs->OnClick_Switch(SwitcherUI::UpgradeSwithState::Gems);
    EXPECT_FALSE(tabs->coinsUpgradesView->activeSelf());
    EXPECT_TRUE(w.row(M::kMoreStorms).gameObject().activeInHierarchy());
    EXPECT_EQ(w.State()["upgrades"]["tab"], "Gems");
    json entry = w.State()["upgrades"]["list"][M::kMoreStorms];
    EXPECT_EQ(entry["currency"], "Gems");
    EXPECT_EQ(entry["key"], "UpgradeMoreStormsLevel");
    // The path in the state must lead back to the very same button object, so that whoever reads
    // the state can find and press it.
    EXPECT_EQ(w.scene().FindByPath(entry["buttonPath"].get<std::string>()), &w.buy(M::kMoreStorms));
    w.manager().OnClick_CloseUpgradesPanel();
    EXPECT_FALSE(w.State()["upgrades"]["panelOpen"].get<bool>());
}

TEST(UpgradePanel, AnOpenPanelsBuyButtonsTurnGreenAsCoinsArrive) {
    UpgradesWorld w;
    w.Configure(M::kExtraTierBox, 100, 2, 10);
    w.SetCoins(0);
    w.OpenPanel();
    EXPECT_EQ(w.row(M::kExtraTierBox).buyButtonImg->sprite, w.manager().CoinsGrayBuyBtn);
    w.SetCoins(100);
    // The colour gets a little over a second to follow the wallet; no tap or other call refreshes
    // the row in between.
    w.Seconds(1.1);
    EXPECT_EQ(w.row(M::kExtraTierBox).buyButtonImg->sprite, w.manager().CoinsGreenBuyBtn);
}

TEST(UpgradePanel, TheWeaponHintShowsThirtySecondsAfterTheUpgradeIsAffordableAndGoesWithAPurchase) {
    UpgradesWorld w;
    w.Configure(M::kBetterBoxes, 100, 2, 60);
    // 150 covers the price of 100, so the thirty seconds start to count here. The checks at 29 s
    // and 30.1 s enclose the moment the finger appears.
    w.SetCoins(150);
    GameObject* finger = w.manager().upgradeWeaponsFingerHelper->finger;
    w.Seconds(29);
    EXPECT_FALSE(finger->activeSelf());
    w.Seconds(1.1);
    EXPECT_TRUE(finger->activeSelf());
    w.Tap(w.shortcut(1));
    EXPECT_FALSE(finger->activeSelf());
}

TEST(UpgradePanel, TheMaxFactorsButtonsShowWhatATapCharges) {
    UpgradesWorld w;
    // With the timer stopped there are no drops to move the wallet while exact sums are compared.
    w.clicker().StopTimer();
    // 1000, 4000, 16000: with 6000 coins a Max tap buys two levels for 5000.
    w.Configure(M::kDoubledBoxes, 1000, 4, 10);
    w.SetCoins(6000);
    w.OpenPanel();
    UpgradeUIItem& row = w.row(M::kDoubledBoxes);
    EXPECT_EQ(row.priceText->text, "1000");
    w.SetBuyFactor(BuyFactor::Max);
    EXPECT_EQ(row.priceText->text, Utilities::NiceCurrencyFormat(5000, 2));
    // Coins that arrive change what a tap buys, and the label follows them.
    w.SetCoins(21000);
    // Now all three prices fit: 1000 + 4000 + 16000 = 21000, spent to the last coin.
    EXPECT_EQ(row.priceText->text, Utilities::NiceCurrencyFormat(21000, 2));
    w.SetCoins(6000);
    ASSERT_EQ(row.priceText->text, Utilities::NiceCurrencyFormat(5000, 2));
    w.Tap(w.buy(M::kDoubledBoxes));
    EXPECT_EQ(w.upgrade(M::kDoubledBoxes).CurrentLevel, 2);
    EXPECT_EQ(w.wallet().TotalCoins, 1000) << "charged what the button read";
    // Nothing affordable: the next level's price, on a gray button.
    EXPECT_EQ(row.priceText->text, Utilities::NiceCurrencyFormat(16000, 2));
    // The main-screen shortcuts buy by the same factor and read the same way.
    UpgradeUIItem* speed = w.manager().extraItems[0];
    w.Configure(M::kFasterBoxes, 100, 2, 10);
    w.SetCoins(700);
    EXPECT_EQ(speed->priceText->text, "700") << "100 + 200 + 400";
    w.SetBuyFactor(BuyFactor::x1);
    EXPECT_EQ(speed->priceText->text, "100");
    // The row reads the same under both factors, since 700 coins pay for none of its levels and
    // Max then falls back to the next price.
    EXPECT_EQ(row.priceText->text, Utilities::NiceCurrencyFormat(16000, 2));
}

TEST(SuperUpgrade, TheButtonReadsTheLevelsAVideoGrantsNow) {
    UpgradesWorld w;
    w.Configure(M::kExtraTierBox, 1, 1, 20);
    UpgradeUIItem& row = w.row(M::kExtraTierBox);
    EXPECT_EQ(row.superUpgradePowerText->text, "VIDEO +10");
    // A direct write to the level redraws nothing, hence the explicit update. What is left is 20 -
    // 1 - 17 = 2, less than the power of 10.
    w.upgrade(M::kExtraTierBox).CurrentLevel = 17;
    w.manager().UpdateUpgradesUI();
    EXPECT_EQ(row.superUpgradePowerText->text, "VIDEO +2") << "what is left below the maximum";
    row.OnVideoWatched();
    EXPECT_EQ(SuperUpgrade::Instance->rewardText->text, "+2") << "it grants what it read";
    EXPECT_EQ(w.upgrade(M::kExtraTierBox).CurrentLevel, 19);
    EXPECT_FALSE(row.superUpgradeButton->activeSelf()) << "maxed: no button";
    w.manager().ResetAllCoinsUpgrades();
    EXPECT_EQ(row.superUpgradePowerText->text, "VIDEO +10");
}

// Which rows each version sells: only upgrades whose level something in that version reads. The
// levels of the others stay stored.
TEST(UpgradePanel, EachVersionSellsOnlyTheUpgradesItsGameReads) {
    struct Case {
        bool fullVersion;
        // Positions in the manager's list; a position that is not named here must have no row, no
        // offer in the state and no button path.
        std::vector<int> sold;
    };
    const Case cases[] = {
        {false,
         {M::kFasterBoxes, M::kBetterBoxes, M::kDoubledBoxes, M::kExtraTierBox, M::kCoinsOfflineProduction,
          M::kMoreStorms, M::kProfit}},
        // The full version's gold is the gold prestige's gun parts, which Profit would overwrite.
        {true,
         {M::kFasterBoxes, M::kBetterBoxes, M::kDoubledBoxes, M::kExtraTierBox, M::kCoinsOfflineProduction,
          M::kGoldPrestigePercent, M::kMoreGold, M::kMoreStorms}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullVersion ? "full version" : "simple version");
        AppOptions options;
        options.fullVersion = c.fullVersion;
        mf::testing::GameAppWorld w(options);
        // Gives a level to an upgrade that neither version sells, at position 9, to see below
        // whether it survives a restart.
        ASSERT_TRUE(
            w.Cheat({{"upgrade", {{"key", "GemUpgradeMoreVCoinsLevel"}, {"level", 3}}}})["ok"].get<bool>());
        json list = w.State()["upgrades"]["list"];
        for (int position = 0; position < static_cast<int>(list.size()); ++position) {
            SCOPED_TRACE(position);
            bool sold = std::find(c.sold.begin(), c.sold.end(), position) != c.sold.end();
            UpgradeBase& u = *UpgradesManager::Instance->Upgrades[static_cast<std::size_t>(position)];
            EXPECT_EQ(u.UIItem != nullptr, sold);
            EXPECT_EQ(list[position]["offered"].get<bool>(), sold);
            EXPECT_EQ(list[position]["buttonPath"].is_string(), sold);
        }
        GameObject* profit = w.app().scene().FindByName("profitLevelButton");
        EXPECT_EQ(profit->activeInHierarchy(), !c.fullVersion) << "the profit shortcut goes with its row";
        w.app().Restart();
        w.Frames(1);
        // Instance is read afresh, because a pointer kept from before the restart might refer to
        // the earlier run. The 3 can only have come back through the store.
        EXPECT_EQ(UpgradesManager::Instance->Upgrades[9]->CurrentLevel, 3) << "a level not sold stays stored";
    }
}

// A full board of twenty different tiers has no pair and no room for a drop; buying the weapon tier
// raises its lowest piece onto the next one. That way out is never maxed while a board can be full of
// different tiers: the weapon tier reaches the roster's top tier, at a price that stays a number.
TEST(WeaponTier, AFullBoardOfDifferentTiersAlwaysHasAWeaponTierLevelLeftThatMakesAPair) {
    UpgradesWorld w;
    w.clicker().StopTimer();
    UpgradeBase& better = w.upgrade(M::kBetterBoxes);
    EXPECT_GE(better.MaxLevel - 1, 504) << "the roster's top tier";
    // The last purchase goes from MaxLevel - 2 to MaxLevel - 1, so that is the highest level whose
    // price is ever asked.
    for (int level = 0; level <= better.MaxLevel - 2; ++level)
        ASSERT_TRUE(std::isfinite(better.PriceAtLevel(level))) << level;
    // The board the bot stopped at: tiers 59 to 78 with the weapon tier at 59.
    ASSERT_TRUE(CheatOp(w.app(), {{"upgrade", {{"key", "UpgradeBetterBoxesLevel"}, {"level", 59}}}})["ok"]
                    .get<bool>());
    MinionsManager::Instance->LastUnlockedMinion = 78;
    // Twenty cells take the tiers 59 + 0 to 59 + 19 = 78, which is the last unlocked tier set
    // above. The cell count is asserted next, because the numbers hold for that size alone.
    for (int cell = 0; cell < w.cellCount(); ++cell) w.Spawn(59 + cell, cell);
    ASSERT_EQ(w.cellCount(), 20);
    ASSERT_TRUE(better.CanBuyMore());
    w.SetCoins(better.NextPrice());
    w.OpenPanel();
    w.Tap(w.buy(M::kBetterBoxes));
    EXPECT_EQ(better.CurrentLevel, 60);
    std::vector<int> tiers = w.PieceTiers();
    // adjacent_find compares neighbours, so equal tiers have to be brought together first. Level
    // 60 lifts the piece of tier 59 onto 60, where another one already stands.
    std::sort(tiers.begin(), tiers.end());
    EXPECT_NE(std::adjacent_find(tiers.begin(), tiers.end()), tiers.end()) << "a pair to merge";
}

// --- the developer panel ------------------------------------------------------------------------

TEST(UpgradeCheat, SetsALevelThroughTheLoadAndRefusesUnknownKeys) {
    UpgradesWorld w;
    json r = CheatOp(w.app(), {{"upgrade", {{"key", "UpgradeProfitLevel"}, {"level", 3}}}});
    ASSERT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_EQ(w.upgrade(M::kProfit).CurrentLevel, 3);
    // The level goes through the normal load, so its effect comes with it: 3 * 20 = 60 gold,
    // without a purchase.
    EXPECT_EQ(w.wallet().TotalGold, 60);
    EXPECT_EQ(w.app().store().GetInt("UpgradeProfitLevel"), 3);
    r = CheatOp(w.app(), {{"upgrade", {{"key", "UpgradeFasterBoxesLevel"}, {"level", 1000}}}});
    ASSERT_TRUE(r["ok"].get<bool>());
    EXPECT_EQ(w.upgrade(M::kFasterBoxes).CurrentLevel, 59) << "the load's cap";
    // 59 steps of 0.1 s off 7.9 s leave 2.0 s; the odd last digits are what single precision makes
    // of it, and the comparison is exact.
    EXPECT_EQ(w.clicker().Period(), 2.0000057f);
    // One command with two parts, a bad key and a valid coin amount. It has to be refused as a
    // whole, before the coins are applied.
    r = CheatOp(w.app(), {{"upgrade", {{"key", "NoSuchLevel"}, {"level", 1}}}, {"coins", 5}});
    EXPECT_FALSE(r["ok"].get<bool>());
    EXPECT_NE(w.wallet().TotalCoins, 5) << "a bad key changes nothing";
}

}  // namespace
}  // namespace mf::test
