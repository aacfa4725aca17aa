// What the player sees of the panels, the clocks and the labels, checked through the game as the
// app builds it (the pictures themselves are checked by tests/desktop/player_sees_screens.sh).
#include <gtest/gtest.h>

#include <string>

#include "game/ads/VideoWatchedEffect.h"
#include "game/events/DropWeaponBox.h"
#include "game/events/FastForwardTime.h"
#include "game/events/MagnetMerge.h"
#include "game/events/Tickets.h"
#include "game/progression/GoldPrestige.h"
#include "game/progression/MinionItem.h"
#include "game/progression/PrestigeEffect.h"
#include "game/progression/Shop.h"
#include "game/progression/UpgradePrestige.h"
#include "game/protocol/ProtocolOps.h"
#include "game/shell/TutorialAnimationPanel.h"
#include "game/shell/TutorialManager.h"
#include "tests/game/GameAppWorld.h"

namespace mf {
namespace {

using testing::GameAppWorld;

bool Listed(const nlohmann::json& panels, const std::string& name) {
    for (const auto& p : panels)
        if (p == name) return true;
    return false;
}

// The reward confirmation covers the screen: it is one of the open panels while it shows, and the
// back key closes it once its close is allowed (0.5 s), paying what it holds.
TEST(RewardConfirmation, IsListedAmongThePanelsWhileItCoversTheScreen) {
    GameAppWorld w;
    auto* effect = Features::VideoWatchedEffect::Instance;
    ASSERT_NE(effect, nullptr);
    bool closed = false;
    effect->ShowEffect("MAGNET IS WORKING", 0, [&closed] { closed = true; });
    w.Frames(1);
    EXPECT_TRUE(Listed(w.State()["panels"], "VideoWatchedEffect"));

    nlohmann::json early = BackOp(w.app(), {});
    EXPECT_FALSE(early["ok"].get<bool>()) << "in its first 0.5 s the panel takes no close";
    EXPECT_TRUE(effect->panel->activeSelf());

    w.Seconds(0.6);
    nlohmann::json back = BackOp(w.app(), {});
    EXPECT_TRUE(back["ok"].get<bool>());
    EXPECT_EQ(back["panel"], "VideoWatchedEffect");
    w.Frames(2);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Listed(w.State()["panels"], "VideoWatchedEffect"));
}

// The back key on the tutorial's film: refused while the film runs (it has no Next yet), then it
// does what Next does, once.
TEST(BackKey, OnTheTutorialFilmIsRefusedUntilNextShowsThenActsAsNext) {
    AppOptions options;
    options.tutorialStep = 0;
    GameAppWorld w(options);
    TutorialAnimationPanel* film = TutorialManager::Instance->animationPanel;
    ASSERT_NE(film, nullptr);
    film->Play();
    w.Seconds(1.5);
    ASSERT_TRUE(film->IsShown());
    ASSERT_FALSE(film->NextShown());
    nlohmann::json refused = BackOp(w.app(), {});
    EXPECT_FALSE(refused["ok"].get<bool>());
    EXPECT_NE(refused["error"].get<std::string>().find("AnimationPanel"), std::string::npos)
        << refused.dump();
    EXPECT_TRUE(film->IsShown());

    w.Seconds(TutorialAnimationPanel::kTimelineSeconds);
    ASSERT_TRUE(film->NextShown());
    nlohmann::json back = BackOp(w.app(), {});
    EXPECT_TRUE(back["ok"].get<bool>()) << back.dump();
    EXPECT_EQ(back["panel"], "AnimationPanel");
    EXPECT_TRUE(film->Closing());
    w.Seconds(TutorialAnimationPanel::kCloseSeconds + 0.1);
    EXPECT_FALSE(film->IsShown());
}

// The prestige says what it resets and keeps; its "WEAPON DESTROYED!!" screen says a tap closes it
// once a tap does; the main screen then shows the income factor earned, after a restart too.
TEST(Prestige, SaysWhatItResetsAndShowsTheFactorEarned) {
    GameAppWorld w;
    Upgrades::UpgradePrestige& prestige = *Upgrades::UpgradePrestige::Instance;
    ASSERT_NE(prestige.incomeFactorGO, nullptr);
    EXPECT_FALSE(prestige.incomeFactorGO->activeInHierarchy()) << "no prestige done yet";
    prestige.OpenPanel();
    EXPECT_NE(prestige.resetAndKeptText->text.find("Resets coins"), std::string::npos);
    EXPECT_NE(prestige.resetAndKeptText->text.find("Keeps gems"), std::string::npos);

    prestige.OnVideoWatched();
    w.Seconds(6);
    Prestige::PrestigeEffect* effect = Prestige::PrestigeEffect::Instance;
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->effectPanel->activeSelf());
    EXPECT_EQ(effect->nameText->text, "WEAPON DESTROYED!!");
    EXPECT_TRUE(effect->tapToCloseHint->activeInHierarchy());
    EXPECT_TRUE(effect->canCloseEffect);
    effect->OnClick_Close();
    EXPECT_FALSE(effect->tapToCloseHint->activeInHierarchy());
    w.Seconds(2);
    EXPECT_TRUE(prestige.incomeFactorGO->activeInHierarchy());
    EXPECT_EQ(prestige.incomeFactorText->text, "INCOME X2");

    w.app().Restart();
    w.Frames(2);
    Upgrades::UpgradePrestige& again = *Upgrades::UpgradePrestige::Instance;
    EXPECT_TRUE(again.incomeFactorGO->activeInHierarchy());
    EXPECT_EQ(again.incomeFactorText->text, "INCOME X2");
}

// After a purchase the row the coins still cover stays in view: buying the dearest row within
// reach (the one the shop opens at) leaves a cheaper one above it to buy, and the list brings it in.
TEST(ShopPanel, ThePurchaseKeepsTheRowStillAffordableInView) {
    GameAppWorld w;
    w.Discover(6, 0, 1);
    Shop& shop = *Shop::Instance;
    shop.OnClick_Shop();
    MinionItem* best = shop.BestRowToBuy();
    ASSERT_NE(best, nullptr);
    // Coins for the best row and the one under it in price, not for two of the best.
    MinionItem* cheaper = nullptr;
    for (MinionItem* row : shop.MinionItemsLst)
        if (row && !row->Locked && row->Index == best->Index - 1) cheaper = row;
    ASSERT_NE(cheaper, nullptr);
    w.Cheat({{"coins", best->Price() + cheaper->Price()}});
    shop.CheckBuyButtonsTransparancy(GameManager::Instance->TotalCoins);
    shop.ScrollToRow(shop.BestRowToBuy());
    ASSERT_EQ(w.State()["shop"]["rowAtTop"], shop.BestRowToBuy()->Index);
    MinionItem* bought = shop.BestRowToBuy();
    bought->OnClick_Buy();
    MinionItem* next = shop.BestRowToBuy();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, bought) << "the bought row's price went up past the coins";
    EXPECT_LE(w.State()["shop"]["rowAtTop"].get<int>(), next->Index)
        << "the affordable row scrolled out of view";
}

// The tickets panel's price buttons are grey while the balance does not cover their price, and
// turn colourful as soon as it does; in the full version the gun tab's 50-ticket button likewise.
TEST(TicketsPanel, PriceButtonsTheBalanceDoesNotCoverAreGrey) {
    AppOptions options;
    options.fullVersion = true;
    GameAppWorld w(options);
    Tickets& tickets = *Tickets::Instance;
    struct Row {
        const char* name;
        TicketsBoost* boost;
    };
    const Row rows[] = {{"magnet", tickets.magnetMerge},
                        {"fast forward", tickets.fastForwardTime},
                        {"weapons delivery", tickets.dropWeaponBox}};
    for (int balance : {1, 2, 5}) {
        w.Cheat({{"tickets", balance}});
        for (const Row& r : rows) {
            ASSERT_NE(r.boost, nullptr) << r.name;
            ASSERT_NE(r.boost->priceButton, nullptr) << r.name;
            bool covered = balance >= r.boost->TicketsCost();
            EXPECT_EQ(r.boost->priceButton->sprite,
                      covered ? r.boost->priceColorfulSpr : r.boost->priceGraySpr)
                << r.name << " with " << balance << " tickets";
        }
    }

    Prestige::GoldPrestige& gold = *Prestige::GoldPrestige::Instance;
    ASSERT_NE(gold.premiumButton, nullptr);
    gold.goldAfterPrestige = 3;
    w.Cheat({{"tickets", 8}});
    gold.UpdateUI();
    EXPECT_NE(gold.premiumButton->gameObject().GetComponent<Image>()->color, (Color{1, 1, 1, 1}))
        << "8 tickets";
    w.Cheat({{"tickets", 50}});
    gold.UpdateUI();
    EXPECT_EQ(gold.premiumButton->gameObject().GetComponent<Image>()->color, (Color{1, 1, 1, 1}))
        << "50 tickets";
}

}  // namespace
}  // namespace mf
