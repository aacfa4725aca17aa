/*
 * Checks three things the player meets on the board: shortened amounts, the gem label and the back
 * key. The first test calls the text functions directly, the next two use the smaller
 * ShopLevelsWorld, and the last runs the whole game, where a back press goes through GameApp to
 * the panel on top. That last test is one long sequence, and its later steps rely on the level-up
 * left waiting by the earlier ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/AdNetwork.h"
#include "game/board/UIManager.h"
#include "game/core/ShortAmount.h"
#include "game/core/Utilities.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/Shop.h"
#include "game/progression/WelcomeBack.h"
#include "game/shell/QuitBackButton.h"
#include "tests/game/DropsWorld.h"
#include "tests/game/ShopLevelsWorld.h"

namespace mf {
namespace {

using testing::ShopLevelsWorld;

// --- the short amounts of the board's cells --------------------------------------------------

std::string Shortened(std::string text) {
    // ShortenAmount edits the buffer in place and returns the new length; the resize drops the
    // leftover tail.
    text.resize(ShortenAmount(text.data(), text.size()));
    return text;
}

// Digits are cut, not rounded: 999.99 gives 999. Whole digits stay even past three, as in 1,000 K,
// and either a comma or a point may be the decimal mark. Text without a number in front comes back
// unchanged.
TEST(ShortAmount, KeepsThreeSignificantDigitsWhateverTheMarks) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"123.45 K", "123 K"},
        {"12.34 K", "12.3 K"},
        {"1.23 K", "1.23 K"},
        {"999.99 dt", "999 dt"},
        {"1,000.00 K", "1,000 K"},
        {"12,34 aa", "12,3 aa"},
        {"1.000,00 K", "1.000 K"},
        {"999", "999"},
        {"0", "0"},
        {"", ""},
        {"12 K", "12 K"},
        {"ab.cd K", "ab.cd K"},
    };
    for (const Case& c : cases) EXPECT_EQ(Shortened(c.in), c.out) << c.in;
    char text[Utilities::kNiceCurrencyCapacity];
    EXPECT_EQ(ShortAmountText(123456, text, sizeof text), "123 K");
    EXPECT_EQ(ShortAmountText(1.7976931348623157e308, text, sizeof text), "179 dt");
}

// --- the gem label -----------------------------------------------------------------------------

TEST(GemLabel, ShowsTheGemsAtEveryChange) {
    // The changes add up: 12 + 1488 = 1500, shown as 1.50 K, and taking 1500 away returns the
    // label to 0.
    ShopLevelsWorld world;
    world.gm->AddGems(12);
    EXPECT_EQ(world.ui->TotalGemsText->text, "12");
    world.gm->AddGems(1488);
    EXPECT_EQ(world.ui->TotalGemsText->text, "1.50 K");
    world.gm->AddGems(-1500);
    EXPECT_EQ(world.ui->TotalGemsText->text, "0");
}

// --- the back key ------------------------------------------------------------------------------

TEST(BackKey, ClosesTheOpenPanelDrawnOnTopThroughItsBackAction) {
    // Drawing goes depth first: Lower, Holder, Nested, Upper, Silent. The panels are registered as
    // Lower, Upper, Nested, so a back key that followed the list's order would close Nested before
    // Upper and fail here.
    ShopLevelsWorld world;
    UIManager& ui = *world.ui;
    GameObject* lower = world.scene->CreateObject("Lower", world.canvas);
    GameObject* upper = world.scene->CreateObject("Upper", world.canvas);
    GameObject* nested = world.scene->CreateObject("Nested", world.scene->CreateObject("Holder", lower));
    GameObject* silent = world.scene->CreateObject("Silent", world.canvas);
    std::string closed;
    for (GameObject* p : {lower, upper, nested}) {
        ui.allPanels.push_back(p);
        // The panel pointer is captured by value because the loop variable changes on the next
        // pass, while closed is shared by the three actions.
        ui.SetBackAction(p, [p, &closed] {
            closed = p->name;
            p->SetActive(false);
        });
    }
    ui.allPanels.push_back(silent);
    silent->SetActive(false);

    EXPECT_TRUE(ui.OnBackKey());
    EXPECT_EQ(closed, "Upper") << "the last drawn of the open panels";
    EXPECT_TRUE(ui.OnBackKey());
    EXPECT_EQ(closed, "Nested") << "a panel inside an earlier one is drawn after it";
    EXPECT_TRUE(ui.OnBackKey());
    EXPECT_EQ(closed, "Lower");
    EXPECT_FALSE(ui.OnBackKey()) << "no panel open: the main screen's back";

    // A panel without a back action keeps the key: back never reaches the main screen under it.
    silent->SetActive(true);
    closed.clear();
    // True means the key was consumed, not that something closed.
    EXPECT_TRUE(ui.OnBackKey());
    EXPECT_TRUE(silent->activeSelf());
    EXPECT_TRUE(world.Logged("back key: Silent has no back action"));
}

TEST(BackKey, InTheGameClosesEachPanelAsItsOwnCloseDoes) {
    test::DropsWorld w;
    GameApp& app = w.app();
    // On the main screen the back key asks before quitting; back again closes the prompt.
    EXPECT_TRUE(app.Back()) << "the main screen";
    ASSERT_TRUE(Features::QuitBackButton::Instance->Shown());
    EXPECT_TRUE(app.Back());
    EXPECT_FALSE(Features::QuitBackButton::Instance->Shown());

    Shop::Instance->OnClick_Shop();
    EXPECT_TRUE(app.Back());
    w.Seconds(0.6);
    EXPECT_FALSE(Shop::Instance->ShopHUD->activeSelf());

    Levels::LevelsManager& levels = *Levels::LevelsManager::Instance;
    // Enough points for a level-up to be waiting; closing the panel must leave it waiting, since
    // the video step below opens it again.
    levels.AddPoints(6000);
    levels.OnClick_TapToLevelUp();
    ASSERT_TRUE(levels.levelUpPanel->activeSelf());
    EXPECT_TRUE(app.Back());
    EXPECT_FALSE(levels.levelUpPanel->activeSelf());
    EXPECT_TRUE(levels.allowLevelUp) << "the level-up still waits";

    // The doubled welcome-back panel: back collects, nothing is thrown away.
    WelcomeBack& wb = *WelcomeBack::Instance;
    // 500 coins times 3 makes the 1500 expected below. The check is a lower bound because the
    // board may earn during the three seconds given for the payment.
    wb.earnedCoins = 500;
    wb.coinsMultiplier = 3;
    wb.DoubledPanel->SetActive(true);
    wb.OnVideoWatched();
    double before = GameManager::Instance->TotalCoins;
    EXPECT_TRUE(app.Back());
    EXPECT_FALSE(wb.DoubledPanel->activeSelf());
    w.Seconds(3);
    EXPECT_GE(GameManager::Instance->TotalCoins, before + 1500);

    // While a video plays, back does nothing: the video ends or is closed by its own button.
    Levels::LevelsManager::Instance->OnClick_TapToLevelUp();
    w.Seconds(1.5);
    levels.OnClick_Watch();
    // With the arrow, the video starts a second after the tap.
    w.Seconds(1.2);
    ASSERT_TRUE(app.ads().Showing());
    // The key is reported as handled although nothing closes, so it does not fall through to the
    // level-up panel beneath the video.
    EXPECT_TRUE(app.Back());
    w.Seconds(0.2);
    EXPECT_TRUE(app.ads().Showing());
    EXPECT_TRUE(levels.levelUpPanel->activeSelf());
}

}  // namespace
}  // namespace mf
