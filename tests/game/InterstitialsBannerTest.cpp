/*
 * Drives the whole game headlessly through simulated time and checks when interstitials and the
 * bottom banner appear and what they report to analytics. Each test builds a world, or one per
 * case, because pause, ad network and report log carry over from step to step. A typical test
 * raises the level, waits out the first pause, drains the reports, then clicks or calls a handler
 * and compares the reports that follow. Time moves only when frames are run, so every wait is an
 * exact number of frames, and the waits within a test add up. The last test quits the app and
 * keeps the ad network running without its scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/AdNetwork.h"
#include "engine/KeyValueStore.h"
#include "game/ads/AdBannerView.h"
#include "game/ads/AdsCounter.h"
#include "game/ads/AdsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/ads/MediationManager.h"
#include "game/progression/LevelsManager.h"
#include "game/progression/Shop.h"
#include "game/shell/TutorialManager.h"
#include "tests/game/GameAppWorld.h"
#include "tests/support/FinishedGame.h"

namespace mf {
namespace {

using testing::GameAppWorld;
using Steps = std::vector<std::string>;

// These must match the text that GameAppWorld::Steps builds, "event:result (type placement)". App
// events come through as the bare name, which is why "ad_shown_interstitial" has no such suffix in
// the expectations.
const std::string kAvailable = "video_ads_available:success (interstitial hud_close)";
const std::string kStarted = "video_ads_started:start (interstitial hud_close)";
const std::string kWatched = "video_ads_watch:watched (interstitial hud_close)";
const std::string kBannerWatched = "video_ads_watch:watched (banner bottom)";

// Looks the instance up on each call instead of keeping a reference, because tests that loop over
// cases build a new world, and with it a new scene, for each one.
InterstitialsManager& Pacing() {
    return *InterstitialsManager::Instance;
}

// The player opens the shop and leaves it with the back button.
void VisitShop(GameAppWorld& w) {
    // A failed ASSERT in this helper returns from the helper alone; the calling test goes on and
    // fails at its own checks. The request for an ad comes from the back button, and the two
    // frames (0.05 s) let it take effect.
    ASSERT_TRUE(w.Click("Shop.OnClick_Shop"));
    ASSERT_TRUE(w.Click("Shop.OnClick_Back"));
    w.Frames(2);
}

// The reports since the last call without the banner's, which refreshes on its own rhythm.
Steps AdSteps(GameAppWorld& w) {
    // Steps() drains the log, so the banner reports filtered out here are gone for later calls
    // too. Tests that check the banner call w.Steps() directly.
    Steps steps = w.Steps();
    std::erase_if(steps, [](const std::string& s) { return s.find("(banner ") != std::string::npos; });
    return steps;
}

// Compares whole strings, so a step with a placement has to be given in full.
bool Contains(const Steps& steps, const std::string& step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

// Past the pause of the first start: 3 s until it is reset to 90 s, and 90 s more.
constexpr double kFirstPauseOver = 95;

// --- The gates and the pause -------------------------------------------------------------------

TEST(Interstitials, AClosedPanelShowsOneFromTheFourthLevelOnOnceThePauseIsOver) {
    struct Case {
        int levelIndex;
        bool shown;
    };
    // The index counts from zero: index 2 is "Level 3" and stays without an ad, index 3 is "Level
    // 4" and is the first to get one. The label check below pins this offset.
    for (Case c : {Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.levelIndex);
        GameAppWorld w;
        ASSERT_TRUE(w.Cheat({{"level", c.levelIndex}})["ok"].get<bool>());
        EXPECT_EQ(Levels::LevelsManager::Instance->levelText->text,
                  "Level " + std::to_string(c.levelIndex + 1));
        // The pause ends after 3 + 90 = 93 s, so 95 s leaves a margin of 2 s.
        w.Seconds(kFirstPauseOver);
        ASSERT_TRUE(Pacing().readyToShow);
        // Throws away what start-up and the long wait reported, so the exact comparison below sees
        // the shop visit alone.
        w.Steps();
        VisitShop(w);
        Steps steps = AdSteps(w);
        EXPECT_EQ(w.ads().Showing() != nullptr, c.shown);
        EXPECT_EQ(Contains(steps, "ad_shown_interstitial"), c.shown);
        if (!c.shown) {
            EXPECT_TRUE(Pacing().readyToShow) << "a closed gate leaves the pause over";
            continue;
        }
        // The order matters: availability is reported first, then the app event, then the start.
        // There is no watched report yet because the ad is still on screen.
        EXPECT_EQ(steps, (Steps{kAvailable, "ad_shown_interstitial", kStarted}));
        EXPECT_EQ(w.app().store().GetInt(InterstitialsManager::kWasShownKey), 1);
        EXPECT_EQ(
            w.State()["interstitial"],
            (nlohmann::json{{"ready", false}, {"timer", Pacing().currTimer}, {"placement", "hud_close"}}));
    }
}

TEST(Interstitials, ThePauseKeepsThemApartAndRestartsWithEachRequest) {
    GameAppWorld w;
    w.Cheat({{"level", 3}});
    w.Seconds(60);
    VisitShop(w);
    EXPECT_FALSE(w.ads().Showing()) << "60 s after start the first pause still runs";
    // Completes the wait to 95 s in total. It works only if the refused visit at 60 s did not
    // restart the pause.
    w.Seconds(kFirstPauseOver - 60);
    VisitShop(w);
    ASSERT_TRUE(w.ads().Showing());
    // Long enough for the ad to play to its end and leave the screen.
    w.Seconds(6);
    EXPECT_FALSE(w.ads().Showing());
    // The pause started again at the request.
    EXPECT_FALSE(Pacing().readyToShow);
    // The timer keeps running while the ad plays. The tolerance covers the two frames (0.05 s)
    // that VisitShop runs after the click.
    EXPECT_NEAR(Pacing().currTimer, Pacing().duration - 6, 0.1);
    VisitShop(w);
    EXPECT_FALSE(w.ads().Showing());
    // Waits out the rest of the pause plus 1 s. Had the refused visit just above restarted the
    // pause, this wait of duration - 5 would be too short and the last check would fail.
    w.Seconds(Pacing().duration - 6 + 1);
    VisitShop(w);
    EXPECT_TRUE(w.ads().Showing());
}

TEST(Interstitials, ARewardedVideoKeepsTheNextOneAwayForAWholePause) {
    GameAppWorld w;
    w.Cheat({{"level", 3}});
    w.Seconds(kFirstPauseOver);
    ASSERT_TRUE(Pacing().readyToShow);
    // The boost video, watched to its end.
    ASSERT_TRUE(w.Click("DoubleCoinsProduction.OnClick_OpenHUD"));
    ASSERT_TRUE(w.Click("DoubleCoinsProduction.OnClick_Watch"));
    w.Seconds(6);
    ASSERT_FALSE(w.ads().Showing());
    EXPECT_FALSE(Pacing().readyToShow);
    w.Seconds(10);
    ASSERT_TRUE(w.Click("DoubleCoinsProduction.OnClick_CloseHUD"));
    w.Frames(2);
    EXPECT_FALSE(w.ads().Showing()) << "10 s after a rewarded video";
    // Counted from the click on Watch, this comes to 6 + 10 + duration - 15 = duration + 1 s. The
    // pause must therefore start later than the video does, or the next visit would already show
    // an ad.
    w.Seconds(Pacing().duration - 15);
    VisitShop(w);
    EXPECT_FALSE(w.ads().Showing()) << "still inside the pause the video started";
    // Now duration + 7 s after the click on Watch, which is past the pause even if it started as
    // late as the end of the 6 s wait. Closing the boost panel during the pause must not have
    // restarted it.
    w.Seconds(6);
    VisitShop(w);
    EXPECT_TRUE(w.ads().Showing());
}

TEST(Interstitials, GatesThatStopARequestSilently) {
    // The entries are plain function pointers, so the lambdas can't capture anything and get the
    // world as an argument. The requests call the handlers directly, which tests the gate without
    // needing a panel to be open.
    struct Case {
        const char* name;
        void (*setUp)(GameAppWorld&);
        void (*request)(GameAppWorld&);
    };
    const Case cases[] = {
        {"the watched-videos counter reached its limit",
         [](GameAppWorld& w) { w.app().store().SetInt(AdsCounter::kMaxReachedKey, 1); },
         [](GameAppWorld&) { Pacing().OnClick_ClosePanel(); }},
        {"levels are switched off", [](GameAppWorld&) { Levels::LevelsManager::Instance->DisableLevels(); },
         [](GameAppWorld&) { Pacing().OnClick_ClosePanel(); }},
        {"the upgrade panel's switch is off", [](GameAppWorld&) { Pacing().interstitials_upgrade = false; },
         [](GameAppWorld&) { Pacing().OnClick_CloseUpgradesPanel(); }},
        {"the level-up panel's switch is off", [](GameAppWorld&) { Pacing().interstitials_level_up = false; },
         [](GameAppWorld&) { Pacing().OnClick_CloseLevelUpPanel(); }},
        {"the discovery panel's switch is off",
         [](GameAppWorld&) { Pacing().interstitials_new_weapon_discovery = false; },
         [](GameAppWorld&) { Pacing().OnClick_NewMinionDiscovered(); }},
        // A full-screen ad already plays: asking now would report an ad available that cannot play.
        {"a rewarded video is on screen",
         [](GameAppWorld&) { AdsManager::Instance->ShowRewardedVideo(VideoType::LevelUp); },
         [](GameAppWorld&) { Pacing().OnClick_ClosePanel(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameAppWorld w;
        w.Cheat({{"level", 3}});
        w.Seconds(kFirstPauseOver);
        c.setUp(w);
        w.Frames(1);
        // Read before the request, so that an interstitial shown by mistake can't be taken for the
        // rewarded video. It is true in the last case alone.
        bool rewardedOnScreen = w.ads().Showing() != nullptr;
        // Drains the reports of the set-up, including those of the rewarded video.
        w.Steps();
        c.request(w);
        w.Frames(1);
        Steps steps = AdSteps(w);
        EXPECT_FALSE(Contains(steps, "ad_shown_interstitial"));
        // The substring catches both forms: the "(interstitial ...)" suffix of ad events and the
        // app event "ad_shown_interstitial".
        EXPECT_TRUE(std::none_of(steps.begin(), steps.end(), [](const std::string& s) {
            return s.find("interstitial") != std::string::npos;
        }));
        // A request stopped by a gate does not use up the pause, unlike one that passes the gates
        // and finds no ad loaded. It also holds with the rewarded video on screen, so the start of
        // such a video does not yet restart the pause.
        EXPECT_TRUE(Pacing().readyToShow);
        if (rewardedOnScreen) {
            EXPECT_EQ(w.ads().Showing()->kind, AdKind::Rewarded);
        } else {
            EXPECT_FALSE(w.ads().Showing());
        }
    }
    // The switches only concern their own panel: another panel's close still shows one.
    GameAppWorld w;
    w.Cheat({{"level", 3}});
    w.Seconds(kFirstPauseOver);
    Pacing().interstitials_upgrade = false;
    // This refused request leaves the pause over, which is what lets the OnClick_ClosePanel below
    // show an ad without another wait.
    Pacing().OnClick_CloseUpgradesPanel();
    w.Frames(1);
    EXPECT_FALSE(w.ads().Showing());
    Pacing().OnClick_ClosePanel();
    w.Frames(1);
    EXPECT_TRUE(w.ads().Showing());
}

TEST(Interstitials, EveryNamedCloseAsksForOne) {
    struct Case {
        const char* name;
        void (*open)(GameAppWorld&);
        const char* close;
        const char* placement;
    };
    const Case cases[] = {
        {"the shop's back button", [](GameAppWorld& w) { w.Click("Shop.OnClick_Shop"); }, "Shop.OnClick_Back",
         "hud_close"},
        {"the boost panel's close button",
         [](GameAppWorld& w) { w.Click("DoubleCoinsProduction.OnClick_OpenHUD"); },
         "DoubleCoinsProduction.OnClick_CloseHUD", "hud_close"},
        {"the level-up panel's collect button",
         [](GameAppWorld&) {
             auto* levels = Levels::LevelsManager::Instance;
             levels->allowLevelUp = true;
             levels->LevelUp();
         },
         "Levels.LevelsManager.OnClick_Collect", "hud_close"},
        {"the upgrade panel's close button",
         [](GameAppWorld& w) { w.Click("UpgradesManager.OnClick_OpenUpgradesPanel"); },
         "UpgradesManager.OnClick_CloseUpgradesPanel", "hud_close"},
        {"the discovery panel of a new weapon",
         [](GameAppWorld& w) {
             // Drags one of the two tier 0 pieces spawned below onto the other. A failed ASSERT
             // here leaves the lambda, not the test.
             ASSERT_TRUE(DragOp(w.app(), {{"from", 0}, {"to", 1}})["ok"].get<bool>());
         },
         "MinionsManager.OnClick_NewMinionDiscovered", "new_minion_discovered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameAppWorld w;
        // Two equal pieces, for the merge that discovers a weapon.
        w.Cheat({{"level", 3}, {"spawn", {{{"tier", 0}, {"cell", 0}}, {{"tier", 0}, {"cell", 1}}}}});
        w.Seconds(kFirstPauseOver);
        c.open(w);
        // Gives the panel time to open, since Click finds only active, interactable buttons. The
        // check that follows makes sure that opening a panel shows no ad by itself.
        w.Seconds(2.5);
        ASSERT_FALSE(w.ads().Showing());
        w.Steps();
        ASSERT_TRUE(w.Click(c.close));
        w.Frames(2);
        ASSERT_TRUE(w.ads().Showing());
        EXPECT_EQ(w.ads().Showing()->kind, AdKind::Interstitial);
        EXPECT_EQ(Pacing().placement, c.placement);
    }
}

TEST(Interstitials, TheUpgradePanelsCloseAsksForNoneWhileItsSwitchIsOff) {
    GameAppWorld w;
    w.Cheat({{"level", 3}});
    w.Seconds(kFirstPauseOver);
    Pacing().interstitials_upgrade = false;
    // Goes through the real buttons, so it also covers the link from the close button to the
    // switch, which the gates test skips by calling the handler.
    ASSERT_TRUE(w.Click("UpgradesManager.OnClick_OpenUpgradesPanel"));
    ASSERT_TRUE(w.Click("UpgradesManager.OnClick_CloseUpgradesPanel"));
    w.Frames(2);
    EXPECT_FALSE(w.ads().Showing());
    VisitShop(w);
    EXPECT_TRUE(w.ads().Showing()) << "another panel's close still can";
}

// --- What each interstitial reports ------------------------------------------------------------

TEST(Interstitials, AClickedOneReportsClickedAndNoWatchedAndThePlacementStaysUntilTheNextEntry) {
    GameAppWorld w;
    w.Cheat({{"level", 3}});
    w.Seconds(kFirstPauseOver);
    w.Steps();
    // Applies to the next show alone: the second ad in this test reports watched without the
    // outcome being set back.
    w.ads().SetNextShowOutcome(ShowOutcome::Click);
    Pacing().OnClick_NewMinionDiscovered();
    w.Seconds(6);
    const std::string discovered = "(interstitial new_minion_discovered)";
    EXPECT_EQ(AdSteps(w),
              (Steps{"video_ads_available:success " + discovered, "ad_shown_interstitial",
                     "video_ads_started:start " + discovered, "video_ads_watch:clicked " + discovered}));

    // A request that names no entry point reports the last placement.
    Pacing().Test_DecreaseTimer();
    // The pause has to be over after these 11 s, so the timer cut before it may leave no more than
    // that to wait.
    w.Seconds(11);
    Pacing().Show();
    w.Seconds(6);
    EXPECT_EQ(AdSteps(w),
              (Steps{"video_ads_available:success " + discovered, "ad_shown_interstitial",
                     "video_ads_started:start " + discovered, "video_ads_watch:watched " + discovered}));

    // The player closes one early through the overlay: it still counts as watched, not clicked.
    Pacing().Test_DecreaseTimer();
    w.Seconds(11);
    VisitShop(w);
    w.Seconds(1);
    ASSERT_TRUE(w.Click("AdOverlay.OnClick_Close"));
    w.Frames(2);
    // The placement is hud_close again because the shop's back button named its own entry point.
    EXPECT_EQ(AdSteps(w), (Steps{kAvailable, "ad_shown_interstitial", kStarted, kWatched}));
}

TEST(Interstitials, NoneLoadedReportsNotAvailableRestartsThePauseAndLoadsRetryEveryThreeSeconds) {
    AppOptions options = FinishedGame();
    GameAppWorld w(options);
    // Just one frame has run since the start, so the first load, which takes 1 s, has not arrived
    // and fails for lack of fill.
    w.ads().SetFill(AdKind::Interstitial, false);
    w.Cheat({{"level", 3}});
    w.Seconds(kFirstPauseOver);
    EXPECT_TRUE(w.Logged("MediationManager: interstitial for "));
    const std::string& unit = MediationManager::Instance->interstitialAdUnitId;
    EXPECT_FALSE(w.ads().IsInterstitialReady(unit));
    w.Steps();
    VisitShop(w);
    EXPECT_FALSE(w.ads().Showing());
    // The app event is sent even though nothing could be shown; what tells the two outcomes apart
    // is not_available and the lack of a started report.
    EXPECT_EQ(AdSteps(w),
              (Steps{"video_ads_available:not_available (interstitial hud_close)", "ad_shown_interstitial"}));
    EXPECT_FALSE(Pacing().readyToShow) << "the pause restarts as if one had played";

    // With fill back, the retry (at most 3 s away) and its 1 s load bring one in.
    w.ads().SetFill(AdKind::Interstitial, true);
    // 3 s to the retry and 1 s to load make 4 s at worst; the rest is margin.
    w.Seconds(4.5);
    EXPECT_TRUE(w.ads().IsInterstitialReady(unit));
}

// --- The banner --------------------------------------------------------------------------------

TEST(Banner, ShowsTenSecondsAfterStartRisesTheControlsAndReportsEachRefreshItShows) {
    GameAppWorld w;
    GameObject* bottom = AdsManager::Instance->bottomElementsRT;
    ASSERT_NE(bottom, nullptr);
    GameObject* strip = w.app().scene().FindByName("AdBannerStrip");
    ASSERT_NE(strip, nullptr);
    // Just short of the 10 s delay: the banner is created and loaded but must not be visible yet.
    w.Seconds(9.5);
    nlohmann::json banner = w.State()["banner"];
    EXPECT_TRUE(banner["created"].get<bool>());
    EXPECT_TRUE(banner["loaded"].get<bool>()) << "loaded at set-up";
    EXPECT_FALSE(banner["visible"].get<bool>());
    EXPECT_FALSE(strip->activeSelf());
    // The finished tutorial already raised the bottom controls (simple version), over 1 s.
    EXPECT_TRUE(AdsManager::Instance->bottomElementsUp);
    EXPECT_FLOAT_EQ(bottom->rect.anchoredPosition.y, AdsManager::kBottomElementsUpY);
    EXPECT_EQ(bottom->Find("ShopButton") != nullptr, true);
    EXPECT_EQ(bottom->Find("DoubleCoinsProductionButton") != nullptr, true);
    w.Steps();

    w.Seconds(1);
    banner = w.State()["banner"];
    EXPECT_TRUE(banner["visible"].get<bool>());
    EXPECT_TRUE(strip->activeSelf());
    EXPECT_EQ(w.Steps(), Steps{}) << "the first load is no refresh";

    // A refresh starts 30 s after the last creative arrived and takes the network's 1 s to load;
    // each one is reported once.
    w.Seconds(62);
    // Two rounds of 30 s + 1 s fit into the 62 s, hence exactly two reports.
    EXPECT_EQ(w.Steps(), (Steps{kBannerWatched, kBannerWatched}));

    // A tap on the banner.
    ASSERT_TRUE(w.Click("AdBannerView.OnClick_Banner"));
    w.Frames(1);
    EXPECT_EQ(w.Steps(), Steps{"video_ads_watch:clicked (banner bottom)"});
}

TEST(Banner, AFailedRefreshRecreatesTheBannerAndItComesBackOnScreen) {
    GameAppWorld w;
    w.Seconds(11);
    ASSERT_TRUE(w.State()["banner"]["visible"].get<bool>());
    GameObject* strip = w.app().scene().FindByName("AdBannerStrip");
    // Switched off once the first creative is on screen, so it is the refresh that fails and not
    // the first load.
    w.ads().SetFill(AdKind::Banner, false);
    w.Seconds(30);  // the refresh at 40 s fails
    EXPECT_TRUE(w.Logged("MediationManager: banner for "));
    nlohmann::json banner = w.State()["banner"];
    EXPECT_TRUE(banner["visible"].get<bool>() && banner["loaded"].get<bool>()) << "the old creative stays";
    EXPECT_TRUE(strip->activeSelf());

    // The clock now stands at about 46.5 s. The new banner's load takes 1 s, so it is still under
    // way at these checks.
    w.Seconds(5.5);  // recreated 5 s after the failure: shown again, its creative loading
    banner = w.State()["banner"];
    EXPECT_TRUE(banner["visible"].get<bool>());
    EXPECT_FALSE(banner["loaded"].get<bool>());
    EXPECT_FALSE(strip->activeSelf()) << "nothing to show until the new creative arrives";
    // Fill returns while that load is running and must still count for it. Another failure would
    // cost 5 s more and miss the 1.5 s wait below.
    w.ads().SetFill(AdKind::Banner, true);
    w.Steps();
    w.Seconds(1.5);
    banner = w.State()["banner"];
    EXPECT_TRUE(banner["visible"].get<bool>() && banner["loaded"].get<bool>());
    EXPECT_TRUE(strip->activeSelf());
    // This is the first load of the recreated banner, yet it is reported, because the banner is
    // already visible when it arrives. The first load after the start arrives while the banner is
    // hidden and is not.
    EXPECT_EQ(w.Steps(), Steps{kBannerWatched});
    // The rhythm goes on from the new creative.
    w.Seconds(31);
    EXPECT_EQ(w.Steps(), Steps{kBannerWatched});
}

TEST(Banner, ALoadOfAHiddenBannerIsNotReportedAndTheConfigurationKeepsItHidden) {
    GameAppWorld w;
    w.Seconds(11);
    ASSERT_TRUE(MediationManager::Instance->bannerLoaded);
    // Hides the banner and also blocks later requests, as the ShowBanner call at the end of the
    // test confirms.
    AdsManager::Instance->OnLoadedBannerSettingsFromConfig(false);
    EXPECT_FALSE(w.State()["banner"]["visible"].get<bool>());
    w.Steps();
    // A recreation (as after a failure) loads the hidden banner: nobody saw it.
    MediationManager::Instance->CreateBanner();
    // Twice the 1 s load time, so the missing report can't be explained by a load that has yet to
    // arrive.
    w.Seconds(2);
    EXPECT_TRUE(w.State()["banner"]["loaded"].get<bool>());
    EXPECT_FALSE(w.State()["banner"]["visible"].get<bool>());
    EXPECT_EQ(w.Steps(), Steps{});
    AdsManager::Instance->ShowBanner();
    EXPECT_FALSE(w.State()["banner"]["visible"].get<bool>());
}

TEST(Banner, TheGameAsksForItOnlyAfterTheTutorialAndOutsideTheShop) {
    struct Case {
        const char* name;
        bool tutorialFinished;
        bool shopOpen;
        bool requested;
    };
    for (Case c : {Case{"tutorial running", false, false, false}, Case{"shop open", true, true, false},
                   Case{"main screen", true, false, true}}) {
        SCOPED_TRACE(c.name);
        GameAppWorld w;
        w.Seconds(2);
        // The start's own request comes at 10 s and each case ends at about 3.1 s, so a request
        // seen below can come only from ShowBannerWithDelay.
        ASSERT_FALSE(MediationManager::Instance->BannerShowRequested());
        // The world starts with a finished tutorial, so this puts it back to an unfinished step.
        if (!c.tutorialFinished) TutorialManager::Instance->SetStep(TutorialStep::OpenTheShop);
        if (c.shopOpen) w.Click("Shop.OnClick_Shop");
        AdsManager::Instance->ShowBannerWithDelay(1);
        w.Seconds(1.1);
        EXPECT_EQ(MediationManager::Instance->BannerShowRequested(), c.requested);
        EXPECT_EQ(w.State()["banner"]["visible"].get<bool>(), c.requested);
    }
}

// --- The SDK outlives the scene ----------------------------------------------------------------

TEST(AdsLifetime, EveryHandlerTheWrapperSetIsClearedWhenTheSceneGoes) {
    GameAppWorld w;
    w.Seconds(11);
    AdNetwork& ads = w.ads();
    // Makes sure the handlers were set in the first place; otherwise finding them empty after Quit
    // would prove nothing.
    ASSERT_TRUE(ads.Interstitial.OnHidden && ads.Banner.OnLoaded && ads.Rewarded.OnReceivedReward);
    // An interstitial on screen and a banner refresh under way when the scene goes.
    ads.ShowInterstitial(MediationManager::Instance->interstitialAdUnitId);
    // A copy, not a reference, because the manager that holds the string goes with the scene and
    // the unit is needed after Quit.
    std::string bannerUnit = MediationManager::Instance->bannerAdUnitId;
    w.app().Quit();
    EXPECT_FALSE(ads.OnInitialised);
    for (bool set :
         {static_cast<bool>(ads.Interstitial.OnLoaded), static_cast<bool>(ads.Interstitial.OnHidden),
          static_cast<bool>(ads.Interstitial.OnDisplayed), static_cast<bool>(ads.Banner.OnLoaded),
          static_cast<bool>(ads.Banner.OnLoadFailed), static_cast<bool>(ads.Banner.OnClicked),
          static_cast<bool>(ads.Rewarded.OnLoaded)})
        EXPECT_FALSE(set);
    EXPECT_EQ(ads.BannerState(bannerUnit), nullptr) << "the banner went with its wrapper";
    // The network plays on with nobody listening.
    for (int i = 0; i < 40 * 40; ++i) ads.Update(GameAppWorld::kFrame);
    EXPECT_FALSE(ads.Showing());
}

}  // namespace
}  // namespace mf
