/*
 * Builds small game worlds with a shop scene in them and checks what the shop does to coins,
 * board, sounds, log and panels. The price tests work on settings and single rows. The purchase,
 * panel and video tests share a fixture: they set the best tier, open the shop, set the coins or
 * fill the board, tap a row, then read the result. The order matters, because opening refreshes
 * the rows from the best tier, and the recorded sounds are emptied before the tap under test. The
 * last test drives the complete game with a text script and reads its JSON replies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/headless/HeadlessMain.h"
#include "game/ads/AdsManager.h"
#include "game/board/Crate.h"
#include "game/board/GameMath.h"
#include "game/progression/MinionItem.h"
#include "game/progression/Shop.h"
#include "game/progression/WatchToGetMinionFromShop.h"
#include "game/scene/ShopScene.h"
#include "game/shell/TutorialManager.h"
#include "tests/game/ShopLevelsWorld.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

using testing::ShopLevelsWorld;

// Exact, case-sensitive match over the recorded names; an empty list gives false.
bool Contains(const std::vector<std::string>& v, std::string_view s) {
    for (const auto& e : v)
        if (e == s) return true;
    return false;
}

// The shop is built from an empty JSON object, so these tests run on the default settings and not
// on the content files. The sounds of building it are thrown away.
struct ShopWorld : ShopLevelsWorld {
    ShopObjects shop;
    explicit ShopWorld(int cells = 4) : ShopLevelsWorld(cells) {
        shop = BuildShopScene(*scene, canvas, nlohmann::json::object());
        Frames(1);
        TakeSounds();
    }
    // Tiers count from 1 and the list from 0, so Row(3) is element 2. A tier of 0 would wrap round
    // to a huge index.
    MinionItem* Row(int tier) { return shop.shop->MinionItemsLst[static_cast<std::size_t>(tier - 1)]; }
    // The best tier must be set before the click, since opening is what decides which rows are
    // unlocked and listed. Taking the sounds afterwards leaves a later check with the tap's own
    // sounds.
    void OpenShopWithBest(int best) {
        mm->LastUnlockedMinion = best;
        shop.shop->OnClick_Shop();
        TakeSounds();
    }
};

TEST(ShopPrices, RowPriceGrowsBySinglePrecisionFifteenPercentPerPurchaseCountedFromOne) {
    // The growth factor is the float nearest to 1.15, about 1.149999976. From a base of 100 one
    // purchase gives 114.9999976 and two give 132.2499945. Computing with a double 1.15 would give
    // 115 and fail the comparison. A negative count acts like 0.
    struct Case {
        int howManyBought;
        double expected;
    } cases[] = {
        {0, 100},  // a count of 0 leaves the base price
        {1, 114.99999761581421},
        {2, 132.24999451637274},
        {-3, 100},
    };
    ShopLevelsWorld world;
    auto* item = world.scene->CreateObject("row")->AddComponent<MinionItem>();
    for (const Case& c : cases) {
        item->HowManyBought = c.howManyBought;
        item->UpdatePrice(100);
        EXPECT_DOUBLE_EQ(item->Price(), c.expected) << "count " << c.howManyBought;
    }
}

// A bought tier t stands for the 2^t tier-0 drops that merge into it, 7.9 s of drop timer each. The
// row opens once the board holds tier t + 1, whose board earns about 1.1 times that piece's
// production. The base price is 1.25 times what such a board earns while the drops come, at every
// tier, halving of the production included, until the amount no longer fits a double.
TEST(ShopPrices, EveryBasePriceIsAQuarterMoreThanTheCoinsEarnedWhileItsDropsCome) {
    // The rule must hold for the built-in defaults as well as for the content folder, so both go
    // through the same loop.
    for (const nlohmann::json& content :
         {nlohmann::json::object(), LoadShopContent(MF_SOURCE_DIR "/content")}) {
        std::vector<double> prices = ShopBasePrices(ReadShopSettings(content));
        // The loop below reads up to element 502, so a shorter list has to stop the test here.
        ASSERT_EQ(prices.size(), 503u);
        // The production tables belong to the class and outlive a test. They are emptied before
        // filling, and again at the end of the pass, so nothing carries over.
        Engine::GameMath::Clear();
        Engine::GameMath::FillList();
        for (int tier = 1; tier <= 503; ++tier) {
            double price = prices[static_cast<std::size_t>(tier - 1)];
            // Tier 1 stands for 2 drops, 15.8 s of income from a tier 2 board; tier 3 stands for 8
            // drops, 63.2 s.
            double earned =
                1.1 * Engine::GameMath::GetCoinsAmountMinionProduce(tier + 1) / 2 * std::pow(2.0, tier) * 7.9;
            // Below half of the largest double, 1.25 times the amount still fits, at most 0.625 of
            // that limit. The earned amount itself may already be infinite at high tiers, hence
            // the finite check.
            if (std::isfinite(earned) && earned < std::numeric_limits<double>::max() / 2) {
                EXPECT_NEAR(price / earned, 1.25, 0.005) << "tier " << tier;
            } else {
                // A price that no longer fits is held at the largest finite double and does not
                // become infinity.
                EXPECT_EQ(price, std::numeric_limits<double>::max()) << "tier " << tier;
            }
            if (tier > 1) {
                // Equal neighbours are allowed because the capped prices at the top are all the
                // same number.
                EXPECT_GE(price, prices[static_cast<std::size_t>(tier - 2)]) << "tier " << tier;
            }
        }
        Engine::GameMath::Clear();
    }
}

TEST(ShopPrices, MalformedContentIsLoggedAndKeepsTheDefaults) {
    ShopLevelsWorld world;
    // Three kinds of bad value: text where a number belongs, a negative price and a negative tier
    // distance. Each one falls back to its own default.
    ShopSettings s =
        ReadShopSettings(nlohmann::json{{"rows", "many"}, {"firstPrice", -5}, {"unlockBelowBest", -2}});
    ShopSettings defaults;
    EXPECT_EQ(s.rows, defaults.rows);
    EXPECT_EQ(s.firstPrice, defaults.firstPrice);
    EXPECT_EQ(s.unlockBelowBest, defaults.unlockBelowBest);
    EXPECT_TRUE(world.Logged("shop content: \"rows\" is not a number"));
    // Content that is not a JSON object at all is accepted too and gives the default row count.
    EXPECT_EQ(ReadShopSettings(nlohmann::json::array()).rows, defaults.rows);
}

TEST(ShopPrices, DecreaseAllPricesHalvesTheBasesAndARowFollowsOnlyWhenRecomputed) {
    ShopWorld world;
    world.OpenShopWithBest(5);
    MinionItem* row = world.Row(3);
    double before = row->Price();
    // Element 2 is the base price of tier 3, before any growth for purchases.
    double base = world.shop.shop->Prices[2];
    world.shop.shop->DecreaseAllPrices();
    EXPECT_DOUBLE_EQ(world.shop.shop->Prices[2], base / 2);
    EXPECT_DOUBLE_EQ(row->Price(), before) << "the shown price stays until the next recompute";

    // The old price is still the one charged, so the coins are set to exactly that. The purchase
    // raises the count from 1 to 2 and recomputes from the halved base. With a base of 100 the row
    // shows about 115, stays there after the halving, and shows about 66.1 after the buy.
    world.SetCoins(before);
    row->OnClick_Buy();
    EXPECT_DOUBLE_EQ(row->Price(), base / 2 * MinionItem::kPriceGrowth * MinionItem::kPriceGrowth);
    world.shop.shop->DecreaseAllPrices();
    EXPECT_DOUBLE_EQ(world.shop.shop->Prices[2], base / 4) << "each call halves again";
}

TEST(ShopPurchase, BuyingWithExactlyThePriceLeavesZeroCoinsAndDropsOneCrate) {
    ShopWorld world;
    world.OpenShopWithBest(5);
    MinionItem* row = world.Row(3);
    double price = row->Price();
    // A fresh row already has a count of 1, so its first price is one growth step above the base.
    ASSERT_DOUBLE_EQ(price, world.shop.shop->Prices[2] * MinionItem::kPriceGrowth);
    // Having exactly the price is enough; the comparison includes equality.
    world.SetCoins(price);
    int freeBefore = world.FreeCells();

    row->OnClick_Buy();

    EXPECT_EQ(world.gm->TotalCoins, 0);
    EXPECT_EQ(world.FreeCells(), freeBefore - 1);
    EXPECT_TRUE(world.Logged("spawn crate"));
    Crate* crate = world.scene->Root().GetComponentInChildren<Crate>();
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(crate->fromShop);
    EXPECT_EQ(crate->TierToOpenInto(), 3) << "the crate holds the tier the row sells";
    // The count goes from 1 to 2, which is why the next price is one more growth step up.
    EXPECT_EQ(row->HowManyBought, 2);
    EXPECT_DOUBLE_EQ(row->Price(), price * MinionItem::kPriceGrowth);
    EXPECT_TRUE(Contains(world.TakeSounds(), "OnMinionBuy"));
    EXPECT_EQ(row->rowAnimation->LastTrigger(), "Start");
}

// Neither coins nor count may change when a buy fails, or the row would grow dearer without a
// sale. The feedback differs by cause: the coins indicator belongs to a shortage of coins, and in
// the tutorial's buying step a full board makes no sound.
TEST(ShopPurchase, FailedPurchasesChargeNothing) {
    struct Case {
        const char* what;
        bool boardFull;
        double coinsShort;
        TutorialStep step;
        bool expectNotEnoughCue;
        bool expectNotEnoughCoinsShown;
    } cases[] = {
        {"one coin short", false, 1, TutorialStep::Finished, true, true},
        {"no free cell", true, 0, TutorialStep::Finished, true, false},
        {"no free cell in the tutorial's buying step", true, 0, TutorialStep::UseYourCoins, false, false},
    };
    for (const Case& c : cases) {
        ShopWorld world;
        auto* tutorial = world.scene->CreateObject("TutorialManager")->AddComponent<TutorialManager>();
        tutorial->currentStep = c.step;
        world.OpenShopWithBest(5);
        MinionItem* row = world.Row(2);
        // A shortfall of 0 gives exactly the price, so in the two full-board cases the missing
        // cell is the sole obstacle.
        double coins = row->Price() - c.coinsShort;
        world.SetCoins(coins);
        if (c.boardFull) world.FillBoard();

        row->OnClick_Buy();

        EXPECT_EQ(world.gm->TotalCoins, coins) << c.what;
        EXPECT_EQ(row->HowManyBought, 1) << c.what;
        EXPECT_FALSE(world.Logged("spawn crate")) << c.what;
        // Kept in a variable because taking the sounds empties the record, and two checks need the
        // same list.
        std::vector<std::string> sounds = world.TakeSounds();
        EXPECT_EQ(Contains(sounds, "NotEnough"), c.expectNotEnoughCue) << c.what;
        EXPECT_FALSE(Contains(sounds, "OnMinionBuy")) << c.what;
        // The tap says why it bought nothing.
        ASSERT_NE(world.shop.shop->NotEnoughCoinsIndicator, nullptr);
        EXPECT_EQ(world.shop.shop->NotEnoughCoinsIndicator->activeSelf(), c.expectNotEnoughCoinsShown)
            << c.what;
    }
}

TEST(ShopPurchase, ACrateThatCannotBeDroppedGivesThePriceBackAndSaysTheBoardIsFull) {
    ShopWorld world;
    world.OpenShopWithBest(5);
    MinionItem* row = world.Row(2);
    world.SetCoins(row->Price());
    // Coins suffice and cells are free, so the missing template is what stops this purchase. It
    // reaches the failure that a full board cannot show.
    world.crates->crateTemplate = nullptr;
    row->OnClick_Buy();
    // The count did not move, so the row's current price is still the amount the world started
    // with.
    EXPECT_EQ(world.gm->TotalCoins, row->Price());
    EXPECT_EQ(row->HowManyBought, 1);
    EXPECT_TRUE(world.shop.shop->FullIndicator->activeSelf());
}

TEST(ShopPurchase, AFullBoardSaysSoForTwoSecondsOnABuyOrAVideoOffer) {
    struct Case {
        const char* what;
        // A plain function pointer works here because the lambdas capture nothing.
        void (*tap)(ShopWorld&);
    } cases[] = {
        {"buy", [](ShopWorld& w) { w.Row(2)->OnClick_Buy(); }},
        {"video offer", [](ShopWorld& w) { w.Row(3)->OnClick_WatchVideo(); }},
    };
    for (const Case& c : cases) {
        ShopWorld world;
        world.OpenShopWithBest(8);
        // Ample coins, so that the full board is the reason for the refusal.
        world.SetCoins(1e9);
        EXPECT_FALSE(world.shop.shop->FullIndicator->activeSelf()) << c.what;
        world.FillBoard();
        c.tap(world);
        EXPECT_TRUE(world.shop.shop->FullIndicator->activeSelf()) << c.what;
        EXPECT_TRUE(Contains(world.TakeSounds(), "NotEnough")) << c.what;
        // The two waits bracket the two seconds: still shown at 1.9 s, gone by 2.1 s.
        world.Run(1.9f);
        EXPECT_TRUE(world.shop.shop->FullIndicator->activeSelf()) << c.what;
        world.Run(0.2f);
        EXPECT_FALSE(world.shop.shop->FullIndicator->activeSelf()) << c.what;
    }
}

// With a best tier of 9, rows 1 to 8 are open. Coins equal to row 5's price pick row 5, since
// equality counts as covered. No coins at all still yield row 1 and not null.
TEST(ShopPanel, OpensAtTheDearestRowWithinTheCoinsOrElseTheCheapest) {
    struct Case {
        double coinsForRow;  // coins: that row's price (0: none)
        int expectedBest;
    } cases[] = {{5, 5}, {1, 1}, {8, 8}, {0, 1}};
    for (const Case& c : cases) {
        ShopWorld world;
        world.OpenShopWithBest(9);
        world.SetCoins(c.coinsForRow > 0 ? world.Row(static_cast<int>(c.coinsForRow))->Price() : 0);
        // The prices are read with the shop open, then it is closed and reopened so that opening
        // chooses the row with the new coins. Scrolling back to 0 in between proves that the
        // position comes from the second opening.
        world.shop.shop->OnClick_Back();
        world.Run(0.6f);
        world.shop.shop->ContentTransform->rect.anchoredPosition.y = 0;
        world.shop.shop->OnClick_Shop();
        Shop* shop = world.shop.shop;
        MinionItem* best = shop->BestRowToBuy();
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->Index, c.expectedBest);
        // The best row is the first one in view, as far as the list scrolls.
        float top = -best->gameObject().rect.anchoredPosition.y - best->gameObject().rect.sizeDelta.y / 2;
        // The list can scroll no further than the part that sticks out of the view, so a row near
        // the end stops short of the top. std::clamp needs this value to be at least 0.
        float overflow = shop->ContentTransform->WorldRect().h - shop->scroller->gameObject().WorldRect().h;
        EXPECT_FLOAT_EQ(shop->ContentTransform->rect.anchoredPosition.y, std::clamp(top, 0.0f, overflow))
            << "best " << c.expectedBest;
    }
}

TEST(ShopPanel, ListsTheOpenRowsAndThreeLockedOnesThenSumsUpTheRest) {
    ShopWorld world;
    world.OpenShopWithBest(9);
    Shop* shop = world.shop.shop;
    // A best tier of 9 opens rows 1 to 8; the three locked ones after them are 9 to 11, and from
    // 12 on rows are hidden.
    for (int tier = 1; tier <= 15; ++tier)
        EXPECT_EQ(world.Row(tier)->gameObject().activeSelf(), tier <= 11) << "tier " << tier;
    ASSERT_TRUE(shop->LockedSummaryGO->activeSelf());
    int rows = static_cast<int>(shop->MinionItemsLst.size());
    // Appended piece by piece: a text put in front of a temporary trips g++ 12's -Wrestrict at -O3.
    auto summary = [](int more) {
        std::string text = "+";
        text += std::to_string(more);
        text += " more weapons to discover";
        return text;
    };
    EXPECT_EQ(shop->LockedSummaryText->text, summary(rows - 11));
    // One under another, the summary in the twelfth slot and the list just as long.
    for (int tier = 1; tier <= 11; ++tier)
        EXPECT_FLOAT_EQ(-world.Row(tier)->gameObject().rect.anchoredPosition.y,
                        (tier - 1) * shop->RowPitch + world.Row(tier)->gameObject().rect.sizeDelta.y / 2);
    // Eleven rows plus the summary make twelve slots.
    EXPECT_FLOAT_EQ(shop->ContentTransform->rect.sizeDelta.y, 12 * shop->RowPitch);

    // A new best tier opens the next row and lists one more locked one.
    world.shop.shop->OnClick_Back();
    world.Run(0.6f);
    world.OpenShopWithBest(10);
    EXPECT_TRUE(world.Row(12)->gameObject().activeSelf());
    EXPECT_FALSE(world.Row(13)->gameObject().activeSelf());
    EXPECT_EQ(shop->LockedSummaryText->text, summary(rows - 12));

    // With every row open there is nothing to sum up.
    world.shop.shop->OnClick_Back();
    world.Run(0.6f);
    // Rows open up to one below the best tier, so it takes a best tier one past the last row to
    // open them all.
    world.OpenShopWithBest(rows + 1);
    EXPECT_FALSE(shop->LockedSummaryGO->activeSelf());
}

TEST(ShopPanel, OpeningUnlocksTheRowsBelowTheBestTierAndListsThePanel) {
    ShopWorld world;
    world.OpenShopWithBest(5);
    EXPECT_TRUE(world.shop.shop->ShopHUD->activeSelf());
    EXPECT_FALSE(world.ui->AllPanelsClosed());
    for (int tier = 1; tier <= 6; ++tier) {
        MinionItem* row = world.Row(tier);
        // A row opens once the best tier is above its own: with 5 as the best, row 4 is open and
        // row 5 is locked.
        bool open = tier <= 4;
        EXPECT_EQ(!row->Locked, open) << "tier " << tier;
        EXPECT_EQ(row->BuyBtnGO->activeSelf(), open) << "tier " << tier;
        EXPECT_EQ(row->LockedBtnGO->activeSelf(), !open) << "tier " << tier;
    }
    EXPECT_EQ(world.Row(4)->MinionNameText->text, "weapon 4");
    // The sprites are indexed by the tier itself, unlike the list of rows, which starts at tier 1.
    EXPECT_EQ(world.Row(4)->MinionImage->sprite, world.mm->Sprites[4]);
    EXPECT_NE(world.Row(5)->MinionImage->sprite, world.mm->Sprites[5]) << "a locked row hides its tier";

    world.shop.shop->OnClick_Back();
    // The panel stays active while it closes, for more than 0.4 s and less than 0.6 s. That is why
    // tests that reopen the shop wait 0.6 s first.
    world.Run(0.4f);
    EXPECT_TRUE(world.shop.shop->ShopHUD->activeSelf());
    world.Run(0.2f);
    EXPECT_FALSE(world.shop.shop->ShopHUD->activeSelf());
}

// A row the coins do not cover is grey, not a darker green.
TEST(ShopPanel, RowsShowGreyUntilTheirPriceIsWithinTheCoins) {
    ShopWorld world;
    world.OpenShopWithBest(4);
    double price = world.Row(2)->Price();
    // The amount is passed in directly and the world's coins play no part. It equals row 2's
    // price, so rows 1 and 2 count as covered and row 3 does not.
    world.shop.shop->CheckBuyButtonsTransparancy(price);
    for (int tier : {1, 2})
        EXPECT_EQ(world.Row(tier)->BuyBtnGO->GetComponent<Image>()->color, world.Row(tier)->affordableColor);
    Color grey = world.Row(3)->BuyBtnGO->GetComponent<Image>()->color;
    EXPECT_EQ(grey, world.Row(3)->unaffordableColor);
    // Full opacity: the row is marked by its colour, not by fading.
    EXPECT_EQ(grey.a, 1.0f);
}

TEST(ShopPanel, AnyMinionIsAffordableOnlyAboveABasePrice) {
    ShopWorld world;
    // Base prices never fall from one tier to the next, so the first is the lowest. This check
    // compares with the base and needs strictly more, whereas a buy compares with the row's grown
    // price and accepts equality.
    double cheapest = world.shop.shop->Prices[0];
    world.SetCoins(cheapest);
    EXPECT_FALSE(world.shop.shop->IsEnoughCoinsToBuyAnyMinion());
    world.SetCoins(cheapest + 1);
    EXPECT_TRUE(world.shop.shop->IsEnoughCoinsToBuyAnyMinion());
}

TEST(ShopVideoOffer, OnlyTheRowFiveTiersBelowTheBestOffersAVideoWhileACellIsFree) {
    // The offered row is the best tier minus 4: 5 gives row 1 and 9 gives row 5, while 4 gives 0,
    // which is no row.
    struct Case {
        int best;
        bool boardFull;
        int offeredTier;  // 0: none
    } cases[] = {{4, false, 0}, {5, false, 1}, {9, false, 5}, {9, true, 0}};
    for (const Case& c : cases) {
        ShopWorld world;
        // The board is filled before the shop opens, so the rows are refreshed with no cell free.
        if (c.boardFull) world.FillBoard();
        world.OpenShopWithBest(c.best);
        for (int tier = 1; tier <= 10; ++tier)
            EXPECT_EQ(world.Row(tier)->WatchBtnGO->activeSelf(), tier == c.offeredTier)
                << "best " << c.best << " tier " << tier;
    }
}

TEST(ShopVideoOffer, AWatchedVideoPaysThroughTheAdServiceWithACrateAndThePanel) {
    ShopWorld world;
    world.OpenShopWithBest(8);
    // Without a registered payer the reward below would have nobody to deliver the crate.
    ASSERT_TRUE(world.ads->HasPayer(VideoType::GetMinionFromShop));
    world.Row(3)->OnClick_WatchVideo();
    EXPECT_EQ(world.shop.watch->MinionIndex(), 3);
    EXPECT_EQ(world.ads->currVideoType, VideoType::GetMinionFromShop);
    // Counted after the tap and before the reward, so the one cell used is the reward's doing.
    int freeBefore = world.FreeCells();

    // Takes the place of a finished video. The shop's watcher remembered tier 3 from the tap, and
    // now drops the crate and opens the panel for that tier.
    world.ads->GiveReward();

    EXPECT_EQ(world.FreeCells(), freeBefore - 1);
    EXPECT_TRUE(world.shop.watch->SuccessPanel->activeSelf());
    EXPECT_EQ(world.shop.watch->DescriptionText->text, "You just received your free weapon 3");
    EXPECT_EQ(world.shop.watch->MinionImage->sprite, world.mm->Sprites[3]);
    EXPECT_TRUE(Contains(world.TakeSounds(), "OpenPanel"));
    world.shop.watch->OnClick_Close();
    EXPECT_FALSE(world.shop.watch->SuccessPanel->activeSelf());
}

TEST(ShopVideoOffer, NoFreeCellMeansNoVideoAndNoPanel) {
    ShopWorld world;
    world.OpenShopWithBest(8);
    world.FillBoard();
    // A different video type is put in first as a marker; a request from the shop would overwrite
    // it.
    world.ads->currVideoType = VideoType::DoubleCoinsProduction;
    world.shop.watch->WatchVideoForMinion(3);
    EXPECT_EQ(world.ads->currVideoType, VideoType::DoubleCoinsProduction) << "no video asked";
    EXPECT_TRUE(Contains(world.TakeSounds(), "NotEnough"));

    // Called directly, as if the board had filled up while a video played. The free cell has to be
    // checked again at this point, not just when the video is asked for.
    world.shop.watch->VideoWatchedCallback();
    EXPECT_FALSE(world.shop.watch->SuccessPanel->activeSelf());
    EXPECT_FALSE(world.Logged("spawn crate"));
}

}  // namespace
}  // namespace mf

namespace mf {
namespace {

// The real game through the scripting protocol: the shop and level buttons are reached by their
// bound actions, and `state` shows the level and the open panels.
TEST(ShopProtocol, ButtonsAnswerToTheirActionNamesAndStateShowsLevelAndPanels) {
    // Ten commands give ten replies, so a reply's index is its command's position counted from 0:
    // 2, 7 and 9 are the state queries. The three seconds let the shop panel finish closing and
    // the spawned tier 9 piece take effect before the level-up tap.
    std::istringstream in(
        "{\"op\":\"frames\",\"count\":40}\n"
        "{\"op\":\"click\",\"action\":\"Shop.OnClick_Shop\"}\n"
        "{\"op\":\"state\"}\n"
        "{\"op\":\"click\",\"action\":\"Shop.OnClick_Back\"}\n"
        "{\"op\":\"cheat\",\"spawn\":{\"tier\":9,\"cell\":0}}\n"
        "{\"op\":\"advance\",\"seconds\":3}\n"
        "{\"op\":\"click\",\"action\":\"Levels.LevelsManager.OnClick_TapToLevelUp\"}\n"
        "{\"op\":\"state\"}\n"
        "{\"op\":\"click\",\"action\":\"Levels.LevelsManager.OnClick_Collect\"}\n"
        "{\"op\":\"state\"}\n");
    std::ostringstream out;
    Log::SetEcho(false);
    ASSERT_EQ(RunHeadlessScript(FinishedGame(), in, out), 0);
    std::vector<nlohmann::json> replies;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) replies.push_back(nlohmann::json::parse(line));
    // The checks below index up to 9, so a missing reply must end the test here.
    ASSERT_EQ(replies.size(), 10u);
    for (const auto& r : replies) EXPECT_TRUE(r["ok"].get<bool>()) << r.dump();
    EXPECT_EQ(replies[2]["state"]["panels"], nlohmann::json::array({"ShopHUD"}));
    EXPECT_EQ(replies[7]["state"]["panels"], nlohmann::json::array({"levelUpPanel"}));
    // The tap only opens the panel; the level stays at 0 until Collect is clicked.
    EXPECT_EQ(replies[7]["state"]["currentLevel"], 0);
    EXPECT_GT(replies[7]["state"]["currentPoints"].get<double>(), 5000);
    EXPECT_EQ(replies[9]["state"]["currentLevel"], 1);
    // Points restart from zero on the new level, with no surplus carried over.
    EXPECT_EQ(replies[9]["state"]["currentPoints"], 0);
    EXPECT_EQ(replies[9]["state"]["panels"], nlohmann::json::array());
}

}  // namespace
}  // namespace mf
