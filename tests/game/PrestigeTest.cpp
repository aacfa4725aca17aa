/*
 * Exercises three ways of trading progress for a lasting bonus: the upgrade prestige, which
 * multiplies income, the gold prestige, which pays gold for the tier reached, and the star
 * prestige, which spends gold on a tank. The tests store levels before the game starts, trigger
 * the prestige through a button or its handler, then step time through the wipe, checking the live
 * objects and the store. Timing matters throughout: some values change at the call, the pieces go
 * later, and the upgrade prestige is saved at the end of its wipe. The gold and tank tests need
 * the full version, which their world switches on.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/AdNetwork.h"
#include "engine/KeyValueStore.h"
#include "game/board/GameManager.h"
#include "game/board/GameMath.h"
#include "game/board/Minion.h"
#include "game/board/UIManager.h"
#include "game/config/SimpleVersion.h"
#include "game/events/Tickets.h"
#include "game/minigames/CardsEventManager.h"
#include "game/progression/GoldPrestige.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/PrestigeEffect.h"
#include "game/progression/StarsPrestige.h"
#include "game/progression/UpgradeBase.h"
#include "game/progression/UpgradePrestige.h"
#include "game/progression/UpgradeUIItem.h"
#include "game/progression/UpgradesManager.h"
#include "game/scene/PrestigeScene.h"
#include "tests/game/DropsWorld.h"
#include "tests/game/GameAppWorld.h"
#include "tests/game/SaveWorld.h"

namespace mf::test {
namespace {

using nlohmann::json;
using Prestige::GoldPrestige;
using Prestige::PrestigeEffect;
using Prestige::StarsPrestige;
using Upgrades::UpgradePrestige;
using M = UpgradesManager;

// Store keys, used both to set up the levels before a start and to read back what a prestige
// saved.
constexpr const char* kFaster = "UpgradeFasterBoxesLevel";
constexpr const char* kBetter = "UpgradeBetterBoxesLevel";
constexpr const char* kProfit = "UpgradeProfitLevel";
constexpr const char* kCounter = "UpgradePrestigesCounter";

// Fetched through Instance at each call, so the tests reach the new object after a restart instead
// of holding one from the previous run.
UpgradePrestige& prestige() {
    return *UpgradePrestige::Instance;
}
// Takes a position in the manager's list, such as M::kFasterBoxes, without a range check.
UpgradeBase& upgrade(int position) {
    return *UpgradesManager::Instance->Upgrades[static_cast<std::size_t>(position)];
}
// Clicks the button bound to an action, as a script's click does; false when none is clickable.
bool Click(Scene& scene, const char* action) {
    // Asks the scene for a clickable button, so a hidden or disabled one makes the click fail,
    // which calling the handler directly would not show.
    Button* b = scene.ClickableButton(action);
    return b && b->Click();
}
// Buys one level of an upgrade through its row, as a tap on its buy button does.
void Buy(int position) {
    // The price is added on top of the coins already there, so a lack of coins cannot decide the
    // outcome of a test.
    GameManager& gm = *GameManager::Instance;
    gm.AddCoins(upgrade(position).NextPrice());
    upgrade(position).UIItem->OnClick_Upgrade();
}

// The game with levels of the three main upgrades and a prestige count stored, as a player who got
// there would have them.
class PrestigeWorld : public DropsWorld {
  public:
    // The levels are handed to the base as stored values, so the game's own start reads them and
    // can already make the offer.
    PrestigeWorld(int faster, int better, int profit, int counter = 0)
        : DropsWorld({{kFaster, faster}, {kBetter, better}, {kProfit, profit}, {kCounter, counter}}) {
        // No drops, so only the pieces a test puts on the board are there.
        clicker().StopTimer();
    }
};

// The offer depends on the lowest of the three levels. With 3/4/4 and no prestige done, buying the
// speed upgrade gives 4/4/4 and the button appears; with 4/4/3 and one prestige done, the profit
// purchase also gives 4/4/4, but 14 is asked and nothing appears.
TEST(UpgradePrestige, TheOfferComesWithThePurchaseThatBringsAllThreeUpgradesToTheLevelAsked) {
    struct Case {
        int faster, better, profit, counter;
        bool atStart;  // stored levels that already qualify are offered at start
        int buy;       // list position bought
        bool shown;
    };
    const Case cases[] = {
        // The first prestige asks for level 4 of all three: the speed upgrade's fourth level does it.
        {3, 4, 4, 0, false, M::kFasterBoxes, true},
        {4, 4, 3, 0, false, M::kProfit, true},
        // One of them still short.
        {3, 4, 3, 0, false, M::kFasterBoxes, false},
        // Levels that qualify are offered at start; another upgrade's purchase keeps the offer.
        {4, 4, 4, 0, true, M::kDoubledBoxes, true},
        // The second prestige asks for 14.
        {13, 14, 14, 1, false, M::kFasterBoxes, true},
        {4, 4, 3, 1, false, M::kProfit, false},
        // After the fourth no prestige is offered.
        {59, 59, 58, 4, false, M::kProfit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.faster) + "/" + std::to_string(c.better) + "/" +
                     std::to_string(c.profit) + " counter " + std::to_string(c.counter));
        PrestigeWorld w(c.faster, c.better, c.profit, c.counter);
        // Checked before the purchase as well, so that an offer already made at the start is not
        // credited to the purchase.
        EXPECT_EQ(prestige().ButtonShown(), c.atStart);
        Buy(c.buy);
        EXPECT_EQ(prestige().ButtonShown(), c.shown);
    }
}

TEST(UpgradePrestige, TheButtonIsOfferedForTenMinutesOfRealTimeAndNotAgainInThisRun) {
    PrestigeWorld w(3, 4, 4);
    Buy(M::kFasterBoxes);
    ASSERT_TRUE(prestige().ButtonShown());
    EXPECT_EQ(prestige().buttonTimerText->text, "10:00");
    w.Seconds(1);
    EXPECT_EQ(prestige().buttonTimerText->text, "9:59");
    // Game time runs twice as fast; the offer still lasts ten minutes of real time.
    w.scene().time().timeScale = 2;
    // One second has passed, so this reaches 599.5 s. The label rounds the remaining half second
    // up to 0:01, and the next 0.6 s takes the offer past 600 s. A timer on the doubled game time
    // would have ended after about 300 s.
    w.Seconds(598.5);
    EXPECT_TRUE(prestige().ButtonShown());
    EXPECT_EQ(prestige().buttonTimerText->text, "0:01");
    w.Seconds(0.6);
    EXPECT_FALSE(prestige().ButtonShown());
    EXPECT_FALSE(prestige().canBeActivated);
    // The levels still qualify after this purchase, so the button stays away only because the
    // offer was already used in this run.
    Buy(M::kFasterBoxes);
    EXPECT_FALSE(prestige().ButtonShown());
    // A new run of the app offers it again after a purchase.
    w.app().Restart();
    w.Frames(1);
    Buy(M::kBetterBoxes);
    EXPECT_TRUE(prestige().ButtonShown());
}

TEST(UpgradePrestige, WithTheThreeUpgradesMaxedTheOfferComesAtEveryStart) {
    // No purchase is left to run the check, so the start runs it.
    PrestigeWorld w(59, 59, 59, 3);
    EXPECT_TRUE(prestige().ButtonShown());
    // With three prestiges done the next one asks for 39, which the stored 59s meet.
    EXPECT_EQ(prestige().NextLevelAsked(), 39);
    w.Seconds(600.1);
    EXPECT_FALSE(prestige().ButtonShown()) << "ten minutes, as after a purchase";
    w.app().Restart();
    w.Frames(1);
    EXPECT_TRUE(prestige().ButtonShown()) << "offered again in the next run of the app";
}

// A board, coins, gems and a gem upgrade, the three main upgrades at level 4 (the weapon tier
// raised the best tier to 4) and a crate.
class WipeWorld : public PrestigeWorld {
  public:
    // Spawned pieces do not raise the best tier, which is why a tier-6 piece can stand on the
    // board while the best tier stays 4. The coins, gems and gem upgrade give the wipe something
    // to clear and something to keep.
    WipeWorld() : PrestigeWorld(4, 4, 4) {
        Spawn(6, 0);
        Spawn(4, 1);
        crates().SpawnCrate(0, false);
        Seconds(1);
        // Adds the difference, whatever the start gave: from 10 gems it adds 15, so the total is
        // 25.
        GameManager::Instance->AddGems(25 - GameManager::Instance->TotalGems);
        // The game has already read its levels by now, so the stored value takes effect only once
        // the upgrade is told to reload.
        app().store().SetInt("MoreGold", 3);
        upgrade(M::kMoreGold).ReloadLevel();
        GameManager::Instance->AddCoins(12345);
    }
};

// Follows one wipe in order. Coins, income and the counter change at the call, the pieces go half
// a second later, and the store is read after 3.1 s, when the wipe is over. What must survive is
// recorded beforehand: the crate's cell and the player's level.
TEST(UpgradePrestige, TheWipeEmptiesTheBoardResetsTheCoinUpgradesAndKeepsGemsAndCrates) {
    WipeWorld w;
    ASSERT_EQ(MinionsManager::Instance->LastUnlockedMinion, 4);
    std::vector<int> crates = w.CrateCells();
    ASSERT_EQ(crates.size(), 1u);
    Levels::LevelsManager* levels = Levels::LevelsManager::Instance;
    int playerLevel = levels->GetCurrentLevel();
    w.Sounds();

    // Calls the reward handler directly, so no video is needed and the wipe's clock starts here.
    prestige().OnVideoWatched();
    EXPECT_EQ(GameManager::Instance->TotalCoins, 0);
    EXPECT_EQ(GameManager::Instance->CoinsSec, 0);
    EXPECT_EQ(prestige().prestigesCounter, 1);
    EXPECT_EQ(prestige().GetIncomeFactor(), 2);
    EXPECT_TRUE(prestige().WipeRunning());
    // The pieces go half a second later.
    EXPECT_EQ(w.PieceTiers().size(), 2u);
    w.Seconds(0.6);
    EXPECT_TRUE(w.PieceTiers().empty());
    w.Seconds(2.5);
    EXPECT_FALSE(prestige().WipeRunning());

    KeyValueStore& store = w.app().store();
    EXPECT_EQ(store.GetInt(kCounter), 1);
    // The highest tier ever reached is kept apart from LastUnlockedMinion, which the wipe sets
    // back to 0.
    EXPECT_EQ(store.GetInt("HighestMinionLevelEvenReached"), 4);
    for (const char* key : {kFaster, kBetter, kProfit, "UpgradeDoubledBoxesLevel"})
        EXPECT_EQ(store.GetInt(key), 0) << key;
    // The gem upgrade is checked in the store and in the live object, as either one could be reset
    // without the other.
    EXPECT_EQ(store.GetInt("MoreGold"), 3);
    EXPECT_EQ(upgrade(M::kMoreGold).CurrentLevel, 3);
    EXPECT_EQ(GameManager::Instance->TotalGems, 25);
    EXPECT_EQ(GameManager::Instance->TotalGold, 0) << "the profit upgrade's gold goes with its levels";
    EXPECT_EQ(MinionsManager::Instance->LastUnlockedMinion, 0);
    EXPECT_EQ(levels->GetCurrentLevel(), playerLevel);
    EXPECT_EQ(w.CrateCells(), crates);
    // The cells the pieces stood on must be free again, while the crate's cell must stay taken;
    // freeing it would let a piece spawn onto the crate.
    for (int i = 0; i < w.cellCount(); ++i) EXPECT_EQ(w.cell(i).IsEmpty, i != crates[0]) << "cell " << i;
    for (Label* label : {prestige().fasterBoxesText, prestige().betterBoxesText, prestige().profitText}) {
        ASSERT_NE(label, nullptr);
        // The labels count from one: level 0 is shown as LVL1.
        EXPECT_EQ(label->text, "LVL1");
    }
    EXPECT_EQ(prestige().fasterWeaponsLevel + prestige().betterWeaponsLevel + prestige().profitLevel, 0);
    EXPECT_EQ(UIManager::Instance->TotalCoinsText->text, "0");
    std::vector<std::string> sounds = w.Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SuccesfulPurchase"), sounds.end());
    // The celebration shows the factor won.
    ASSERT_TRUE(PrestigeEffect::Instance->IsShown());
    EXPECT_EQ(PrestigeEffect::Instance->descriptionText->text, "X2 INCOME!");
}

TEST(UpgradePrestige, AfterTheFirstPrestigeATierZeroTickPaysTwiceTheBaseAndThePanelOffersX3) {
    PrestigeWorld w(4, 4, 4);
    prestige().OnVideoWatched();
    // The wipe has to finish first, or it would take away the piece spawned next.
    w.Seconds(3.1);
    w.Spawn(0, 3);
    Minion* piece = w.PieceOn(3);
    ASSERT_NE(piece, nullptr);
    double before = GameManager::Instance->TotalCoins;
    // Production is called by hand with no frame in between, so exactly one payment is measured:
    // 3.5 for a tier-0 piece, times the factor 2, gives 7. The income rate of 1.75 is a quarter of
    // that.
    MinionsManager::Instance->ProduceCoins();
    EXPECT_EQ(piece->GetProduceCoinsValue(), 7.0);
    EXPECT_EQ(GameManager::Instance->TotalCoins - before, 7.0);
    EXPECT_EQ(GameManager::Instance->CoinsSec, 1.75);
    // One prestige is done, giving X2, so the panel must advertise the factor after the next one,
    // X3.
    prestige().OpenPanel();
    EXPECT_NE(prestige().description->text.find(">X3 INCOME!<"), std::string::npos)
        << prestige().description->text;
}

TEST(UpgradePrestige, TheWatchedVideoPaysThePrestigeAndAFreePrestigeNeedsNone) {
    {
        // The blocks keep the two worlds apart: the first game is destroyed before the second one
        // starts.
        PrestigeWorld w(3, 4, 4);
        Buy(M::kFasterBoxes);
        ASSERT_TRUE(Click(w.scene(), "Upgrades.UpgradePrestige.OpenPanel"));
        EXPECT_TRUE(prestige().panel->activeSelf());
        w.Seconds(2);  // a video loads
        ASSERT_TRUE(Click(w.scene(), "Upgrades.UpgradePrestige.OnClick_Prestige"));
        // Nothing changes before the reward.
        w.Seconds(3);
        // Three seconds into the video the counter is still 0, which shows that the click alone
        // grants nothing. Three seconds later the reward has arrived and the offer and its panel
        // are gone.
        EXPECT_EQ(prestige().prestigesCounter, 0);
        w.Seconds(3);
        EXPECT_EQ(prestige().prestigesCounter, 1);
        EXPECT_FALSE(prestige().ButtonShown());
        EXPECT_FALSE(prestige().panel->activeSelf());
    }
    {
        PrestigeWorld w(4, 4, 3);
        // The manager is created and published through Instance by hand to make the prestige free.
        // The handler must then prestige within the call itself, with no video started.
        auto* cards = w.scene().CreateObject("CardsEventManager")->AddComponent<CardsEventManager>();
        CardsEventManager::Instance = cards;
        cards->isPrestigeFree = true;
        Buy(M::kProfit);
        prestige().OpenPanel();
        prestige().OnClick_Prestige();
        EXPECT_EQ(prestige().prestigesCounter, 1);
        EXPECT_FALSE(w.app().ads().Showing());
        // The object belongs to this world's scene; clearing the pointer keeps later tests from
        // reaching it after the scene is gone.
        CardsEventManager::Instance = nullptr;
    }
}

// One second in, the wipe still has about two to run. Accepting another reward would count two
// prestiges for one cleared board.
TEST(UpgradePrestige, ASecondRewardWhileTheWipeRunsIsRefused) {
    PrestigeWorld w(4, 4, 4);
    prestige().OnVideoWatched();
    w.Seconds(1);
    prestige().OnVideoWatched();
    EXPECT_EQ(prestige().prestigesCounter, 1);
}

TEST(UpgradePrestige, AStoredCounterOutsideZeroToFourIsKeptInRangeWithALogLine) {
    struct Case {
        int stored, counter;
    };
    // The third case is the smallest int, written as a subtraction because 2147483648 does not fit
    // an int before the minus sign is applied. With INT_MAX it also covers a range check that
    // would overflow.
    for (const Case& c : {Case{2, 2}, Case{-1, 0}, Case{-2147483647 - 1, 0}, Case{5, 4}, Case{INT_MAX, 4}}) {
        SCOPED_TRACE(c.stored);
        PrestigeWorld w(0, 0, 0, c.stored);
        EXPECT_EQ(prestige().prestigesCounter, c.counter);
        EXPECT_EQ(prestige().GetIncomeFactor(), c.counter + 1);
        bool logged = false;
        for (const std::string& l : Log::Buffered())
            logged |= l.find("stored prestige count " + std::to_string(c.stored)) != std::string::npos;
        // A log line is expected exactly when the value was changed: 5 becomes 4 and is logged, 2
        // stays 2 and is not.
        EXPECT_EQ(logged, c.stored != c.counter);
        // A tier-0 piece pays the factor, nothing beyond it.
        w.Spawn(0, 0);
        // The corrected counter drives the income: a stored 5 gives factor 5 and 17.5 coins, a
        // stored -1 gives factor 1 and 3.5.
        EXPECT_EQ(w.PieceOn(0)->GetProduceCoinsValue(), 3.5 * (c.counter + 1));
    }
}

// The game on `store` with the three main upgrades at level 4 and a tier-5 piece on cell 0, past the
// first seconds in which no save is written.
void StartAtTheLevels(SaveWorld& w, MemoryStore& store) {
    // The levels go into the store before Start, which reads them. The piece is spawned after the
    // wait, so it is on the board when the caller saves.
    for (const char* key : {kFaster, kBetter, kProfit}) store.SetInt(key, 4);
    w.Start();
    w.Seconds(3.2);
    w.Spawn(5, 0);
}

// The whole prestige or none of it: the save of the run before, the prestige at the end of its wipe.
TEST(UpgradePrestige, AKillDuringTheWipeBringsBackTheRunBeforeAndOneAfterItTheWholePrestige) {
    // The times fall around the steps of the wipe: before the pieces go at 0.5 s, after they have
    // gone, just before the end, and just after it. Only the last may leave a prestige behind.
    for (double killAfter : {0.2, 0.7, 2.9, 3.1}) {
        SCOPED_TRACE(killAfter);
        MemoryStore store;
        // The store is owned by the test and outlives the crash, so it can be read directly
        // afterwards.
        SaveWorld w(&store);
        StartAtTheLevels(w, store);
        w.Spawn(2, 14);
        // Writes the save that an interrupted prestige must fall back to; the count of 2 confirms
        // that both pieces are in it.
        w.Background();
        ASSERT_EQ(store.GetInt("AllMinionsCount"), 2);
        prestige().OnVideoWatched();
        w.Seconds(killAfter);
        w.Crash();
        // Pieces on cells 12 and up land a second later and are raised to the weapon tier at 2 s.
        w.Seconds(2.5);
        bool whole = killAfter > 3;
        EXPECT_EQ(store.GetInt(kCounter), whole ? 1 : 0);
        EXPECT_EQ(prestige().prestigesCounter, whole ? 1 : 0);
        for (const char* key : {kFaster, kBetter, kProfit})
            EXPECT_EQ(store.GetInt(key), whole ? 0 : 4) << key;
        // An empty cell reads as -1, so the whole board is compared at once. In the restored run
        // the tier-5 piece keeps its tier, being above the weapon tier of 4, while the tier-2
        // piece on cell 14 is raised to 4.
        std::vector<int> expected(static_cast<std::size_t>(w.cellCount()), -1);
        if (!whole) {
            expected[0] = 5;
            expected[14] = 4;  // raised to the stored weapon tier
        }
        EXPECT_EQ(w.Tiers(), expected);
        // Tests both directions: stored coins of 0 after the whole prestige, and something other
        // than 0 when the earlier run came back.
        EXPECT_EQ(store.GetString("TotalCoins") == "0", whole);
    }
}

// The wipe is 0.2 s old, so the pieces have not gone yet. Going to the background must complete
// the remaining steps at once and write the result, since the app may get no more frames.
TEST(UpgradePrestige, GoingToTheBackgroundInTheMiddleOfTheWipeFinishesAndSavesIt) {
    MemoryStore store;
    SaveWorld w(&store);
    StartAtTheLevels(w, store);
    prestige().OnVideoWatched();
    w.Seconds(0.2);
    w.Background();
    EXPECT_FALSE(prestige().WipeRunning());
    EXPECT_EQ(store.GetInt(kCounter), 1);
    EXPECT_EQ(store.GetInt("AllMinionsCount"), 0);
    EXPECT_EQ(store.GetInt(kBetter), 0);
    // The crash makes the next start depend on the store alone, which must rebuild an empty board.
    w.Crash();
    EXPECT_EQ(w.Tiers(), std::vector<int>(static_cast<std::size_t>(w.cellCount()), -1));
}

TEST(PrestigeEffect, ClosesOnlyAfterASecondAndBringsTheHiddenElementBack) {
    PrestigeWorld w(0, 0, 0);
    PrestigeEffect& effect = *PrestigeEffect::Instance;
    ASSERT_NE(effect.autoHideWeaponsElement, nullptr);
    ASSERT_TRUE(effect.autoHideWeaponsElement->activeSelf());
    effect.ShowEffect(Prestige::PrestigeType::Guns, 1500);
    EXPECT_EQ(effect.nameText->text, "WEAPON DESTROYED!!");
    EXPECT_EQ(effect.descriptionText->text, "You got 1.50 K Gun Parts!");
    EXPECT_EQ(effect.prestigeTypeImage->sprite, effect.gunsSpr);
    EXPECT_FALSE(effect.autoHideWeaponsElement->activeSelf());
    // This close comes at once and must be ignored, not remembered: the effect is still shown 0.9
    // s later. After 1.1 s the second close is accepted, and the panel disappears once its closing
    // animation has had 0.6 s.
    effect.OnClick_Close();
    w.Seconds(0.9);
    EXPECT_TRUE(effect.IsShown()) << "a touch in the first second does not close it";
    w.Seconds(0.2);
    effect.OnClick_Close();
    EXPECT_EQ(effect.titleAnim->LastTrigger(), "Back");
    w.Seconds(0.6);
    EXPECT_FALSE(effect.IsShown());
    // The title goes back to the discovery wording after the close, so the prestige text does not
    // linger in the label.
    EXPECT_EQ(effect.nameText->text, "NEW WEAPON DISCOVERED");
    EXPECT_TRUE(effect.autoHideWeaponsElement->activeSelf());

    // The tank text does not use the amount: 0 is passed and it still says 1 new Tank.
    effect.ShowEffect(Prestige::PrestigeType::Tanks, 0);
    EXPECT_EQ(effect.nameText->text, "YOU BUILD A TANK!");
    EXPECT_EQ(effect.descriptionText->text, "You got 1 new Tank!");
    EXPECT_EQ(effect.prestigeTypeImage->sprite, effect.tankSpr);
}

// Nothing is paid below tier 7; from there the reward grows faster than the tier. The gold
// upgrades raise it, and the result is a whole number: tier 9 pays 6 plain and 7 with the
// multiplier near 1.2.
TEST(GoldPrestige, TheRewardGrowsWithTheTierReachedAndTheGoldUpgrades) {
    struct Case {
        int lastUnlocked;
        float multiplier;
        int percent;
        int gold;
    };
    const float moreGold4 = 1.1999998f;
    const Case cases[] = {
        {6, 1, 0, 0},
        {7, 1, 0, 1},
        {8, 1, 0, 3},
        {9, 1, 0, 6},
        {10, 1, 0, 10},
        {20, 1, 0, 120},
        {9, moreGold4, 0, 7},
        {30, 1, 10, 410},
        {30, moreGold4, 5, 454},
        // The top of the roster stays well inside the gold's range.
        {504, 1, 0, 743641},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Prestige::GoldForPrestige(c.lastUnlocked, c.multiplier, c.percent), c.gold)
            << "tier " << c.lastUnlocked << " x" << c.multiplier << " +" << c.percent << "%";
}

// The full version: the gold and tank prestiges.
class FullVersionWorld : public DropsWorld {
  public:
    // The flag is cleared after the base has built the game, so the start itself still ran in the
    // simple version.
    FullVersionWorld() {
        SimpleVersion::Instance->Enabled = false;
        clicker().StopTimer();
    }
    // Runs before the base's destructor and puts the flag back, so the full version does not leak
    // into tests that follow. The pointer is checked because the object may already be gone.
    ~FullVersionWorld() {
        if (SimpleVersion::Instance) SimpleVersion::Instance->Enabled = true;
    }
    GoldPrestige& gold() { return *GoldPrestige::Instance; }
    StarsPrestige& stars() { return *StarsPrestige::Instance; }
    // Reaches a tier by merging two pieces below it, and closes the discovery panel.
    void Reach(int tier) {
        // Merging, unlike spawning, is what counts as reaching a tier: Reach(10) puts two tier-9
        // pieces on cells 0 and 1 and drags one onto the other. Both cells must be free.
        Spawn(tier - 1, 0);
        Spawn(tier - 1, 1);
        DragOp(app(), {{"from", 0}, {"to", 1}});
        Seconds(2);
        MinionsManager::Instance->OnClick_NewMinionDiscovered();
        Seconds(1);
    }
};

// Covers a paid prestige and then a refused one in the same world. Opening the panel works out 10
// gold for tier 10, and the wipe adds it to the 5 already owned, giving 15.
TEST(GoldPrestige, TheRewardIsWorkedOutWhenThePanelOpensAndTheWipePaysIt) {
    FullVersionWorld w;
    EXPECT_FALSE(w.gold().prestigeButton->activeSelf());
    w.Reach(10);
    EXPECT_TRUE(w.gold().prestigeButton->activeSelf());
    EXPECT_TRUE(w.gold().exclamation->activeSelf());
    EXPECT_EQ(w.gold().goldAfterPrestige, 0) << "nothing works it out before the panel opens";
    w.gold().OnClick_OpenPrestigePanel();
    EXPECT_EQ(w.gold().goldAfterPrestige, 10);
    EXPECT_EQ(w.gold().rewardText->text, "10");
    GameManager::Instance->TotalGold = 5;

    w.gold().OnClick_OpenAreYouSurePanel();
    ASSERT_TRUE(w.gold().areYouSurePanel->activeSelf());
    w.gold().OnClick_Prestige();
    EXPECT_EQ(GameManager::Instance->TotalGold, 15);
    EXPECT_EQ(w.gold().lastPrestigeGoldAmount, 10);
    EXPECT_EQ(w.gold().goldAfterPrestige, 0) << "worked out again while locked";
    EXPECT_FALSE(w.gold().prestigePanel->activeSelf());
    EXPECT_FALSE(w.gold().areYouSurePanel->activeSelf());
    EXPECT_FALSE(w.gold().exclamation->activeSelf());
    EXPECT_EQ(PrestigeEffect::Instance->descriptionText->text, "You got 10 Gun Parts!");
    // Read before any time passes, so both values must have been stored by the call itself and not
    // at the end of the wipe.
    EXPECT_EQ(w.app().store().GetInt("GoldPrestigeWasActivated"), 1);
    EXPECT_EQ(w.app().store().GetInt("HighestMinionLevelEvenReached"), 10);
    w.Seconds(3.1);
    EXPECT_TRUE(w.PieceTiers().empty());
    EXPECT_EQ(GameManager::Instance->TotalCoins, 0);
    EXPECT_EQ(MinionsManager::Instance->LastUnlockedMinion, 0);
    // Locked for ten seconds; after that the button stays (a gold prestige was done) but pays nothing
    // below tier 7, so the wipe is not offered.
    w.Seconds(7);
    EXPECT_TRUE(w.gold().canClickPrestigeButtonFlag);
    w.gold().OnClick_OpenPrestigePanel();
    EXPECT_EQ(w.gold().goldAfterPrestige, 0);
    EXPECT_FALSE(w.gold().destroyButton->interactable);
    // Gives the refused prestige a piece it could destroy. The handler is called although the
    // button is disabled, so it has to check the reward itself; board and gold must be unchanged
    // after the time in which a wipe clears the pieces.
    w.Spawn(3, 4);
    std::vector<int> board = w.PieceTiers();
    w.gold().OnClick_Prestige();
    w.Seconds(1.1);
    EXPECT_EQ(w.PieceTiers(), board);
    EXPECT_EQ(GameManager::Instance->TotalGold, 15);
}

TEST(GoldPrestige, TheButtonIsBackAfterARestartWithTheTierReached) {
    // The full version is asked for in the options, before the game is built, because the restart
    // has to come up in it too.
    AppOptions options;
    options.fullVersion = true;
    mf::testing::GameAppWorld w(options);
    w.Discover(10, 0, 1);
    ASSERT_TRUE(GoldPrestige::Instance->prestigeButton->activeSelf());
    // Going to the background saves the tier reached; the restart then has to show the button from
    // the save.
    w.app().Background();
    w.app().Restart();
    w.Frames(1);
    // The button's own start sees the best tier the save's start reads.
    w.Seconds(0.2);
    EXPECT_EQ(MinionsManager::Instance->LastUnlockedMinion, 10);
    EXPECT_TRUE(GoldPrestige::Instance->prestigeButton->activeSelf());
}

TEST(GoldPrestige, TheTicketVariantNeedsFiftyTicketsAtTheClickAndWipesNothing) {
    FullVersionWorld w;
    w.Reach(10);
    // The tickets object is made by hand and wired to the prestige, which lets the test set the
    // balance directly.
    auto* tickets = w.scene().CreateObject("Tickets")->AddComponent<Tickets>();
    w.gold().tickets = tickets;
    tickets->ticketsCount = 60;
    w.gold().OnClick_OpenPrestigePanel();
    w.gold().OnClick_OpenPremiumPrestigePanel();
    Button* spend = w.gold().spentTicketsBtnImage->gameObject().GetComponent<Button>();
    EXPECT_TRUE(spend->interactable);
    EXPECT_EQ(w.gold().spentTicketsBtnImage->sprite, w.gold().spentTicketsActiveSpr);
    // Spent elsewhere while the panel is open.
    tickets->ticketsCount = 49;
    // The panel opened with 60 tickets and its button is still enabled, so the count has to be
    // checked again at the click. 49 is one short and must pay nothing; 50 is just enough.
    w.gold().OnClick_PremiumPrestige();
    EXPECT_EQ(GameManager::Instance->TotalGold, 0);
    EXPECT_FALSE(w.gold().successPremiumPrestigePanel->activeSelf());
    tickets->ticketsCount = 50;
    w.gold().OnClick_PremiumPrestige();
    EXPECT_EQ(GameManager::Instance->TotalGold, 10);
    EXPECT_TRUE(w.gold().successPremiumPrestigePanel->activeSelf());
    EXPECT_EQ(w.gold().successPremiumPrestigeGunsPartsText->text, "YOUR GUNS PARTS: \n 10");
    // The tier-10 piece from the merge is still there: tickets buy the gold without giving up the
    // board.
    EXPECT_EQ(w.PieceTiers(), std::vector<int>{10});
    w.gold().OnClick_SuccessPremiumPrestige();
    EXPECT_FALSE(w.gold().prestigePanel->activeSelf());
    // Short of tickets, the button is off when the panel opens.
    tickets->ticketsCount = 10;
    w.gold().OnClick_OpenPremiumPrestigePanel();
    EXPECT_FALSE(spend->interactable);
    EXPECT_EQ(w.gold().spentTicketsBtnImage->sprite, w.gold().spentTicketsUnactiveSpr);
}

// The number of stars picks the tank, counting from one: 1 star reads the first entry, 2 the
// second. Larger numbers stay on the last entry, and INT_MAX must not overflow on the way. Zero or
// fewer stars give factor 1 and cost 0, and an empty list gives factor 1 whatever the stars.
TEST(StarsPrestige, TheStarFactorReadsTheTanksOwnedAndTheLastTankServesPastTheList) {
    FullVersionWorld w;
    StarsPrestige& s = w.stars();
    s.tankPrestigesList = {{50, 2}, {150, 3.5}};
    struct Case {
        int stars;
        double factor, cost;
    };
    for (const Case& c : {Case{0, 1, 0}, Case{-3, 1, 0}, Case{1, 2, 50}, Case{2, 3.5, 150}, Case{3, 3.5, 150},
                          Case{INT_MAX, 3.5, 150}}) {
        GameManager::Instance->TotalStars = c.stars;
        EXPECT_EQ(s.GetXFactor(), c.factor) << c.stars;
        EXPECT_EQ(s.GetGunsPartsCost(), c.cost) << c.stars;
    }
    s.tankPrestigesList.clear();
    GameManager::Instance->TotalStars = 4;
    EXPECT_EQ(s.GetXFactor(), 1);
}

// Goes through the three states of the build button: one gold short, exactly enough, and no tank
// left to build.
TEST(StarsPrestige, ATankIsBuiltOnlyForTheGoldItCostsAndMultipliesProduction) {
    FullVersionWorld w;
    StarsPrestige& s = w.stars();
    s.tankPrestigesList = {{50, 2}, {150, 3}};
    GameManager& gm = *GameManager::Instance;
    gm.TotalGold = 49;
    w.Spawn(2, 0);
    s.UpdateUI();
    EXPECT_FALSE(s.buildButton->interactable);
    // Called past the disabled button, so the handler's own check of the gold is what keeps the
    // star count and the board as they were.
    s.OnClick_CompletelyRestartGame();
    EXPECT_EQ(gm.TotalStars, 0);
    EXPECT_EQ(w.PieceTiers(), std::vector<int>{2});

    gm.TotalGold = 50;
    s.UpdateUI();
    EXPECT_TRUE(s.buildButton->interactable);
    EXPECT_EQ(s.costText->text, "50");
    EXPECT_EQ(s.factorText->text, "X2");
    // The gold of the last save must not come back: the prestige's save writes the 0.
    w.Seconds(3.1);
    w.app().Background();
    w.app().Foreground();
    ASSERT_EQ(w.app().store().GetInt("TotalGold"), 50);
    s.OnClick_CompletelyRestartGame();
    EXPECT_EQ(gm.TotalStars, 1);
    EXPECT_EQ(gm.TotalGold, 0);
    EXPECT_EQ(gm.CoinsSec, 0);
    EXPECT_EQ(PrestigeEffect::Instance->nameText->text, "YOU BUILD A TANK!");
    w.Seconds(1.1);
    EXPECT_TRUE(w.PieceTiers().empty());
    EXPECT_FALSE(s.WipeRunning());
    EXPECT_EQ(w.app().store().GetInt("TotalStars"), 1);
    // The type check proves that a 0 was really written; a missing key could otherwise pass for
    // one.
    EXPECT_EQ(w.app().store().TypeOf("TotalGold"), KeyValueStore::Type::Int);
    EXPECT_EQ(w.app().store().GetInt("TotalGold"), 0);
    w.Spawn(0, 5);
    // One star brings the first tank's factor of 2, so a tier-0 piece makes 3.5 * 2 = 7.
    EXPECT_EQ(w.PieceOn(5)->GetProduceCoinsValue(), 7.0);

    // The last tank of the list: nothing more to build, whatever the gold.
    gm.TotalStars = 2;
    gm.TotalGold = 100000;
    w.Seconds(2.1);
    s.UpdateUI();
    EXPECT_FALSE(s.buildButton->interactable);
    EXPECT_EQ(s.factorText->text, "MAX");
    s.OnClick_CompletelyRestartGame();
    EXPECT_EQ(gm.TotalStars, 2);
    EXPECT_EQ(gm.TotalGold, 100000);
}

// A valid list replaces the built-in one, even with a single entry. One that is empty, is not a
// list, or has a negative cost, a zero factor or a missing factor is rejected in favour of the
// built-in one.
TEST(PrestigeContent, TheTankListIsReadOrTheBuiltInOneServes) {
    std::vector<Prestige::TankPrestige> read =
        ReadTankPrestiges(json::parse(R"({"tankPrestigesList":[{"GunsPartCost":7,"Xfactor":1.5}]})"));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].GunsPartCost, 7);
    EXPECT_EQ(read[0].Xfactor, 1.5);
    // The built-in size is measured from content without the key, not written as a number. It must
    // exceed 1 so that a fallback cannot be mistaken for the one-entry lists below.
    std::size_t builtIn = ReadTankPrestiges(json::object()).size();
    EXPECT_GT(builtIn, 1u);
    for (const char* bad :
         {R"({"tankPrestigesList":[]})", R"({"tankPrestigesList":[{"GunsPartCost":-1,"Xfactor":2}]})",
          R"({"tankPrestigesList":[{"GunsPartCost":5,"Xfactor":0}]})",
          R"({"tankPrestigesList":[{"GunsPartCost":5}]})", R"({"tankPrestigesList":"x"})"})
        EXPECT_EQ(ReadTankPrestiges(json::parse(bad)).size(), builtIn) << bad;
}

}  // namespace
}  // namespace mf::test
