/*
 * Plays rewarded videos over a simulated ad network and checks who is paid, what is reported and
 * how the buttons, overlay, confirmation panel and counter follow. AdsWorld owns the services and
 * the scene that uses them; a test prepares the network and the store, calls Build, then moves
 * time on in frames. A request goes through AdsManager to the network, and the outcome comes back
 * while frames run, ending in a payer's callback and analytics events. Steps turns those events
 * into text and empties the log, so tests often call it once just before the action they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/AdNetwork.h"
#include "engine/AnalyticsSdk.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/MemoryStore.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/AdOverlay.h"
#include "game/ads/AdsCounter.h"
#include "game/ads/AdsManager.h"
#include "game/ads/EventAnalyticsManager.h"
#include "game/ads/InterstitialsManager.h"
#include "game/ads/MediationManager.h"
#include "game/ads/VideoButtonsState.h"
#include "game/ads/VideoWatchedEffect.h"
#include "game/board/SoundManager.h"
#include "game/scene/AdsScene.h"

namespace mf {
namespace {

// Run's factor of 40 and the limits of 1200 frames, which stand for 30 s, depend on this step and
// must change with it.
constexpr float kFrame = 1.0f / 40.0f;

// A fresh game scene with the ad objects, the analytics senders and the sound manager, over the
// simulated ad network, a memory store and the analytics stand-ins. Frames pump the platform first,
// as the app does.
struct AdsWorld {
    MemoryStore store;
    AdNetwork ads;
    // Both SDK objects below are constructed with this log, so it has to be declared before them.
    // In the same way the scene comes after the services it points to, because members are
    // destroyed in reverse order.
    AnalyticsEventLog log;
    AdAnalyticsSdk adSdk{std::filesystem::path{}, log};
    AppEventsSdk appSdk{std::filesystem::path{}, log};
    DeviceInfo device;
    NullAudio audio;
    std::unique_ptr<Scene> scene;
    AdsObjects objects;

    AdsWorld() {
        Log::SetEcho(false);
        // Tests count on this length: 0.5 s after a show the video is still playing, and 2.2 s
        // after it the video is over.
        ads.SetVideoDuration(2);
    }
    ~AdsWorld() {
        // The scene goes first, while the services it points to are alive and the echo is still
        // off, so lines logged during its teardown are not echoed.
        scene.reset();
        Log::SetEcho(true);
    }

    // Builds the scene (tests may set up the network and the store first).
    AdsWorld& Build() {
        // The services are plain pointers to this object's members, so an AdsWorld must stay where
        // it is for as long as its scene lives.
        Services services;
        services.store = &store;
        services.ads = &ads;
        services.adAnalytics = &adSdk;
        services.appEvents = &appSdk;
        services.device = &device;
        services.audio = &audio;
        // On a second Build this assignment destroys the old scene before any component is added
        // to the new one. The old singletons have then given up their Instance, and the new ones
        // are not refused as duplicates. Pointers taken from the old objects are invalid from here
        // on.
        scene = std::make_unique<Scene>(services);
        GameObject* senders = scene->CreateObject("Analytics");
        senders->AddComponent<AdAnalytics>();
        senders->AddComponent<EventAnalyticsManager>();
        auto* sounds = scene->CreateObject("SoundManager")->AddComponent<SoundManager>();
        // These two cues get a clip named after the cue, and the confirmation panel's test later
        // finds those names in the list of played sounds.
        for (Sounds cue : {Sounds::NewMinionDiscovered, Sounds::GotGift}) {
            ClipRecipe clip;
            clip.name = std::string(SoundName(cue));
            *sounds->ClipOf(cue) = sounds->bank.Add(clip);
        }
        GameObject* canvas = scene->CreateObject("Canvas");
        canvas->rect.Stretch();
        objects = BuildAdsObjects(*scene, canvas, LoadAdsContent(MF_SOURCE_DIR "/content"));
        return *this;
    }

    void Frame() {
        ads.Update(kFrame);
        adSdk.Update();
        appSdk.Update();
        // The scene runs last, so its components can already see what the network finished in this
        // frame.
        scene->Frame(kFrame);
    }
    void Run(double seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame, so a product that lands just
        // under a whole number does not lose one: 0.55 s gives 22 frames and 1.1 s gives 44.
        int frames = static_cast<int>(seconds * 40 + 0.5);
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Runs until no ad is on screen (at most 30 s).
    void RunUntilVideoEnds() {
        // Reaching the limit is not reported here; the checks that follow have to notice it. The
        // extra frame gives the scene a turn after the ad has gone, and it also runs when no ad
        // was on screen.
        for (int i = 0; i < 1200 && ads.Showing(); ++i) Frame();
        Frame();
    }
    // Runs until a rewarded ad is ready (at most 30 s).
    void RunUntilReady() {
        // Runs no frame when an ad is ready already, and returns quietly at the limit.
        for (int i = 0; i < 1200 && !ads.IsRewardedReady(objects.mediationManager->rewardedAdUnitId); ++i)
            Frame();
    }

    AdsManager& manager() { return *objects.adsManager; }

    // What was reported since the last call: "event:result (placement)" for ad events, the name for
    // app events; the app-activation report is left out.
    std::vector<std::string> Steps() {
        // An event with the result "clicked" and the placement "coins_x2" becomes
        // "video_ads_watch:clicked (coins_x2)". A parameter that is absent leaves its place empty,
        // while a result or placement that is not a string makes std::get throw.
        std::vector<std::string> out;
        for (const AnalyticsEvent& e : log.Drain()) {
            if (e.name == AppEventsSdk::kActivateAppEvent) continue;
            if (e.channel == AdAnalyticsSdk::kChannel) {
                std::string result, placement;
                for (auto& [name, value] : e.parameters) {
                    if (name == "result") result = std::get<std::string>(value);
                    if (name == "placement") placement = std::get<std::string>(value);
                }
                out.push_back(e.name + ":" + result + " (" + placement + ")");
            } else {
                out.push_back(e.name);
            }
        }
        return out;
    }

    // Clicks the active, clickable button bound to an action, as a script's `click` does.
    bool Click(std::string_view action) {
        // The walk visits the whole scene, so the flag keeps a second button with the same action
        // from being clicked too. The answer is false when no matching button can be clicked.
        bool clicked = false;
        scene->ForEachComponent([&](Component& c) {
            auto* b = dynamic_cast<Button*>(&c);
            if (!clicked && b && b->action == action && b->IsClickable()) clicked = b->Click();
        });
        return clicked;
    }
};

using Steps = std::vector<std::string>;

// --- Availability and the video buttons ------------------------------------------------------

TEST(RewardedVideos, RequestWithoutAVideoIsNotAvailableItsLoadMakesButtonsColourful) {
    AdsWorld w;
    w.ads.SetFill(false);  // the start-up load fails; its retry comes only 3 s later
    w.Build();
    GameObject* buttonObject = w.scene->CreateObject("WatchButton");
    auto* image = buttonObject->AddComponent<Image>();
    image->sprite = 7;
    auto* animator = buttonObject->AddComponent<Animator>();
    GameObject* shine = w.scene->CreateObject("Shine", buttonObject);
    auto* button = buttonObject->AddComponent<Button>();
    // The last two numbers are the pictures for the two looks: 8 while a video is available, 7 for
    // grey.
    w.objects.videoButtonsState->Buttons.push_back({image, animator, button, shine, 8, 7});

    w.Run(1.2);
    EXPECT_EQ(image->sprite, 7);
    EXPECT_FALSE(button->interactable) << "1 s after creation no video is ready: grey";
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(shine->activeSelf());
    w.Steps();

    w.ads.SetFill(true);
    // A request that finds no video still reports, remembers its purpose and starts a load of its
    // own.
    w.manager().ShowRewardedVideo(VideoType::DoubleCoinsProduction);
    EXPECT_EQ(w.Steps(), (Steps{"video_ads_available:not_available (coins_x2)"}));
    EXPECT_EQ(w.manager().currVideoType, VideoType::DoubleCoinsProduction);
    EXPECT_FALSE(w.ads.Showing());

    // The request's own load lands after the network's 1 s, well before the failed load's retry.
    w.Run(1.1);
    EXPECT_EQ(image->sprite, 8);
    EXPECT_TRUE(button->interactable);
    EXPECT_TRUE(animator->enabled());
    EXPECT_TRUE(shine->activeSelf());
    EXPECT_TRUE(w.manager().IsVideoAvailable());
}

TEST(RewardedVideos, PurposesWithoutAPlacementReportNoAvailability) {
    AdsWorld w;
    w.Build();
    w.Run(0.1);
    w.Steps();
    // The first load takes 1 s, so no video is ready after 0.1 s. Where a purpose with a placement
    // would report not_available, Ticket stays silent.
    w.manager().ShowRewardedVideo(VideoType::Ticket);
    EXPECT_EQ(w.Steps(), Steps{});
}

TEST(RewardedVideos, SetAvailableLooksEnabledWithoutAskingSkipsButtonsWithoutPicture) {
    AdsWorld w;
    w.ads.SetFill(false);
    w.Build();
    GameObject* a = w.scene->CreateObject("A");
    auto* pictured = a->AddComponent<Image>();
    pictured->sprite = 7;
    auto* buttonA = a->AddComponent<Button>();
    buttonA->interactable = false;
    GameObject* b = w.scene->CreateObject("B");
    auto* blank = b->AddComponent<Image>();
    GameObject* shine = w.scene->CreateObject("Shine", b);
    shine->SetActive(false);
    auto& list = w.objects.videoButtonsState->Buttons;
    // The animator and the shine may be null; the look is applied to the parts that are there.
    list.push_back({pictured, nullptr, buttonA, nullptr, 8, 7});
    list.push_back({blank, nullptr, nullptr, shine, 8, 7});  // no button: still gets the look
    // The network has no fill, so an enabled look here can only come from the call itself and not
    // from a check.
    w.objects.videoButtonsState->SetAvailable();
    EXPECT_EQ(pictured->sprite, 8);
    EXPECT_TRUE(buttonA->interactable);
    // An image that had no picture is not given one, although its entry names picture 8.
    EXPECT_EQ(blank->sprite, 0);
    EXPECT_TRUE(shine->activeSelf());

    // A button destroyed since is skipped, and the check still greys the rest.
    w.scene->Destroy(b);
    // The check 1 s after creation finds no video and replaces the look that SetAvailable gave.
    w.Run(1.2);
    EXPECT_EQ(pictured->sprite, 7);
    EXPECT_FALSE(buttonA->interactable);
}

// Every video button registered with the state gets the grey look while no video is ready, with or
// without a grey picture of its own, and a button registered after a check takes that check's look.
TEST(RewardedVideos, RegisteredButtonsGreyWhileNoVideoIsReadyPicturedOrNot) {
    AdsWorld w;
    w.ads.SetFill(false);
    w.Build();
    // The alpha of 0.9 differs from full opacity, so the checks can tell that the tint changes the
    // colour and keeps the button's own alpha.
    const Color purple = Color::Hex(0x8e44ad, 0.9f);
    auto makeButton = [&](const char* name, SpriteId sprite) {
        GameObject* o = w.scene->CreateObject(name);
        auto* image = o->AddComponent<Image>();
        image->sprite = sprite;
        image->color = purple;
        return o->AddComponent<Button>();
    };
    Ads::VideoButtonsState& state = *w.objects.videoButtonsState;
    Button* plain = makeButton("Plain", 0);
    Button* pictured = makeButton("Pictured", 8);
    // Registered without pictures, this button is greyed by tinting its image; the next one has a
    // grey picture, 7, and swaps to that instead.
    state.Register(plain);
    state.Register(pictured, nullptr, 8, 7);

    w.Run(1.2);
    Image* plainImage = plain->gameObject().GetComponent<Image>();
    EXPECT_FALSE(plain->interactable);
    EXPECT_EQ(plainImage->color, Ads::VideoButtonsState::kGrayTint.WithAlpha(0.9f)) << "tinted, alpha kept";
    EXPECT_EQ(pictured->gameObject().GetComponent<Image>()->sprite, 7);
    EXPECT_EQ(pictured->gameObject().GetComponent<Image>()->color, purple) << "a grey picture needs no tint";

    Button* late = makeButton("Late", 0);
    state.Register(late);
    EXPECT_FALSE(late->interactable) << "a button added after the check looks as the check said";
    EXPECT_EQ(late->gameObject().GetComponent<Image>()->color,
              Ads::VideoButtonsState::kGrayTint.WithAlpha(0.9f));

    w.ads.SetFill(true);
    w.manager().ShowRewardedVideo(VideoType::LevelUp);  // no video: this only starts a load
    w.Run(1.1);
    // Both buttons return to purple, so their own colour has to be remembered before the tint goes
    // on. For the late button that means at registration, since it was greyed at once.
    for (Button* b : {plain, late}) {
        EXPECT_TRUE(b->interactable) << b->gameObject().name;
        EXPECT_EQ(b->gameObject().GetComponent<Image>()->color, purple) << b->gameObject().name;
    }
    EXPECT_EQ(pictured->gameObject().GetComponent<Image>()->sprite, 8);

    // The video shown is used up: grey from its close until the next one has loaded (1 s).
    w.manager().ShowRewardedVideo(VideoType::LevelUp);
    // The video ends after 2 s and the next load needs another second. At 2.2 s the buttons are
    // therefore grey, and at 3.3 s they are available again.
    w.Run(2.2);
    EXPECT_FALSE(w.ads.Showing());
    EXPECT_FALSE(plain->interactable);
    EXPECT_EQ(plainImage->color, Ads::VideoButtonsState::kGrayTint.WithAlpha(0.9f));
    w.Run(1.1);
    EXPECT_TRUE(plain->interactable);
}

// --- What each video reports -----------------------------------------------------------------

TEST(RewardedVideos, ClickedThenRewardedPaysAndReportsClickedTwiceWithoutWatchedOrCanceled) {
    AdsWorld w;
    w.Build();
    int paid = 0;
    w.manager().SetPayer(VideoType::DoubleCoinsProduction, [&] { ++paid; });
    w.RunUntilReady();
    w.Steps();
    // The outcome applies to the next show, so it has to be set before the request.
    w.ads.SetNextShowOutcome(ShowOutcome::Click);
    w.manager().ShowRewardedVideo(VideoType::DoubleCoinsProduction);
    w.RunUntilVideoEnds();
    EXPECT_EQ(paid, 1);
    // A click is reported when it happens and once more after the reward, where an unclicked video
    // reports watched. The click does not cost the player the reward: the payer ran once.
    EXPECT_EQ(w.Steps(), (Steps{"video_ads_available:success (coins_x2)",
                                "video_ads_started:start (coins_x2)", "video_ads_watch:clicked (coins_x2)",
                                "rewarded_shown", "video_ads_watch:clicked (coins_x2)"}));
}

TEST(RewardedVideos, EarlyCloseThenFullWatchThenEarlyCloseReportCanceledWatchedCanceled) {
    AdsWorld w;
    w.Build();
    int paid = 0;
    w.manager().SetPayer(VideoType::MagnetBox, [&] { ++paid; });
    // Plays one video from ready to closed and returns its reports. Draining after the wait drops
    // whatever was reported while the ad loaded.
    auto video = [&](bool closeEarly) {
        w.RunUntilReady();
        w.Steps();
        w.manager().ShowRewardedVideo(VideoType::MagnetBox);
        w.Run(0.5);
        // The player closes it through the overlay's close button.
        if (closeEarly) {
            EXPECT_TRUE(w.Click("AdOverlay.OnClick_Close"));
        }
        w.RunUntilVideoEnds();
        return w.Steps();
    };
    const std::string available = "video_ads_available:success (magnet_box)";
    const std::string started = "video_ads_started:start (magnet_box)";
    EXPECT_EQ(video(true), (Steps{available, started, "video_ads_watch:canceled (magnet_box)"}));
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(video(false),
              (Steps{available, started, "rewarded_shown", "video_ads_watch:watched (magnet_box)"}));
    EXPECT_EQ(paid, 1);
    // The full watch just before must leave nothing behind: this early close is again reported as
    // canceled and pays nothing.
    EXPECT_EQ(video(true), (Steps{available, started, "video_ads_watch:canceled (magnet_box)"}));
    EXPECT_EQ(paid, 1);
}

TEST(RewardedVideos, OnlyALevelUpVideoClosedEarlyTellsTheLevels) {
    // The number told is how often the level-up callback must run. It is 1 for a LevelUp video
    // closed early and 0 both for one that earned its reward and for another purpose closed early.
    struct Case {
        VideoType type;
        ShowOutcome outcome;
        int told;
    };
    for (Case c :
         {Case{VideoType::LevelUp, ShowOutcome::Cancel, 1}, Case{VideoType::LevelUp, ShowOutcome::Watch, 0},
          Case{VideoType::LevelUp, ShowOutcome::Click, 0},
          Case{VideoType::DoubleCoinsProduction, ShowOutcome::Cancel, 0}}) {
        // A new world for each case keeps the loaded ad, the remembered purpose and the callback
        // of one case out of the next.
        AdsWorld w;
        w.Build();
        int told = 0;
        w.manager().onLevelUpVideoCanceled = [&] { ++told; };
        w.RunUntilReady();
        w.ads.SetNextShowOutcome(c.outcome);
        w.manager().ShowRewardedVideo(c.type);
        w.RunUntilVideoEnds();
        EXPECT_EQ(told, c.told) << VideoTypeName(c.type) << " " << AdNetwork::ShowOutcomeName(c.outcome);
    }
}

// --- The reward dispatch ---------------------------------------------------------------------

TEST(RewardedVideos, EveryPurposeIsPaidToItsOwnPayerOrToNothingAndAlwaysReportsRewardedShown) {
    AdsWorld w;
    // The banner's refreshes would add their own reports to the steps counted here.
    w.ads.SetBannerRefreshInterval(0);
    w.Build();
    std::vector<VideoType> paid;
    int unlockCellTold = 0;
    InterstitialsManager& pacing = *w.objects.interstitialsManager;
    w.manager().onAnyVideoWatchedUnlockCell = [&] { ++unlockCellTold; };
    // The paying features not in the scene yet (mystery box, pick-a-box, daily timer) stay unset;
    // the shop's watch button is routed, so its video pays like any other.
    const std::vector<VideoType> unpaid = {VideoType::MysteryBox, VideoType::PickABoxMinigame,
                                           VideoType::ReduceDailyTimer, VideoType::SuperUpgrade};
    for (int i = 0; i < kVideoTypeCount; ++i) {
        auto vt = static_cast<VideoType>(i);
        // The purpose is captured by value because the loop variable is gone when the payer runs;
        // the list is captured by reference and outlives the videos played below.
        if (std::find(unpaid.begin(), unpaid.end(), vt) == unpaid.end())
            w.manager().SetPayer(vt, [&paid, vt] { paid.push_back(vt); });
    }
    EXPECT_TRUE(w.manager().HasPayer(VideoType::GetMinionFromShop));

    for (int i = 0; i < kVideoTypeCount; ++i) {
        auto vt = static_cast<VideoType>(i);
        SCOPED_TRACE(VideoTypeName(vt));
        bool routed = std::find(unpaid.begin(), unpaid.end(), vt) == unpaid.end();
        paid.clear();
        // The counter keeps growing over the loop, so each turn compares it with the value it had
        // at its own start.
        int unlockBefore = unlockCellTold;
        w.RunUntilReady();
        w.Steps();
        // An interstitial would be due; the paid video starts its pause again.
        pacing.readyToShow = true;
        w.manager().ShowRewardedVideo(vt);
        w.RunUntilVideoEnds();
        EXPECT_EQ(paid, routed ? std::vector<VideoType>{vt} : std::vector<VideoType>{});
        Steps steps = w.Steps();
        EXPECT_EQ(std::count(steps.begin(), steps.end(), "rewarded_shown"), 1);
        EXPECT_FALSE(pacing.readyToShow);
        // Within one second of the full duration means that the pause was restarted by this video
        // and not merely left running.
        EXPECT_GT(pacing.currTimer, pacing.duration - 1);
        // The cell feature hears of any watched video except its own UnlockCell video, which goes
        // to its payer.
        EXPECT_EQ(unlockCellTold, unlockBefore + (vt == VideoType::UnlockCell ? 0 : 1));
        // Only purposes with a placement name report the steps of the video.
        std::string watched = "video_ads_watch:watched (" + std::string(PlacementName(vt)) + ")";
        EXPECT_EQ(std::count(steps.begin(), steps.end(), watched), PlacementName(vt).empty() ? 0 : 1);
        // With a placement the four reports are available, started, rewarded_shown and watched.
        // Without one, rewarded_shown is the single report.
        EXPECT_EQ(steps.size(), PlacementName(vt).empty() ? 1u : 4u);
    }
}

TEST(RewardedVideos, TheSceneStartsWithNoPayersAndAVideoWithoutOneStillCounts) {
    AdsWorld w;
    w.Build();
    for (int i = 0; i < kVideoTypeCount; ++i) EXPECT_FALSE(w.manager().HasPayer(static_cast<VideoType>(i)));
    InterstitialsManager& pacing = *w.objects.interstitialsManager;
    w.RunUntilReady();
    w.Steps();
    pacing.readyToShow = true;
    w.manager().ShowRewardedVideo(VideoType::GetMinionFromShop);
    w.RunUntilVideoEnds();
    // GetMinionFromShop has no placement name, so rewarded_shown is the whole report even though
    // the video was watched to its end.
    EXPECT_EQ(w.Steps(), Steps{"rewarded_shown"});
    EXPECT_FALSE(pacing.readyToShow) << "the interstitial pause restarted";
}

// An empty component is enough to act as an upgrade row, because the payer receives an Object and
// the test compares nothing but its address.
struct Row : Component {};

TEST(RewardedVideos, SuperUpgradeIsPaidToTheRowRememberedAtTheRequest) {
    AdsWorld w;
    w.Build();
    auto* rowA = w.scene->CreateObject("UpgradeRow_3")->AddComponent<Row>();
    auto* rowB = w.scene->CreateObject("UpgradeRow_5")->AddComponent<Row>();
    std::vector<Object*> paid;
    w.manager().SetSuperUpgradePayer([&](Object& row) { paid.push_back(&row); });
    w.RunUntilReady();
    w.manager().ShowRewardedVideoForSuperUpgrade(rowA);
    w.Run(0.5);
    // Another row asks while the first video plays: the playing video keeps its row and purpose.
    w.manager().ShowRewardedVideoForSuperUpgrade(rowB);
    w.manager().ShowRewardedVideo(VideoType::LevelUp);
    // Neither later request may touch the purpose or the row while the first video plays, or the
    // reward would go to the wrong place.
    EXPECT_EQ(w.manager().currVideoType, VideoType::SuperUpgrade);
    w.RunUntilVideoEnds();
    EXPECT_EQ(paid, std::vector<Object*>{rowA});

    // A row that went away before its reward is paid nothing; the video still counts.
    w.RunUntilReady();
    w.manager().ShowRewardedVideoForSuperUpgrade(rowB);
    // The row is destroyed after the request and before the reward, so the manager has to find out
    // that it is gone before it calls the payer.
    w.scene->Destroy(&rowB->gameObject());
    w.Steps();
    w.RunUntilVideoEnds();
    EXPECT_EQ(paid, std::vector<Object*>{rowA});
    Steps steps = w.Steps();
    EXPECT_NE(std::find(steps.begin(), steps.end(), "rewarded_shown"), steps.end());
}

// --- Load and display failures ---------------------------------------------------------------

TEST(RewardedVideos, AFailedLoadIsRetriedAfterThreeSeconds) {
    AdsWorld w;
    w.ads.SetFill(false);
    w.Build();
    const std::string& unit = w.objects.mediationManager->rewardedAdUnitId;
    w.Run(1.2);  // initialised in the first frame, the load fails 1 s later
    w.ads.SetFill(true);
    // This ends at 3.7 s. The load failed at about 1 s, so its retry is due at about 4 s, and
    // turning the fill back on does not bring it forward.
    w.Run(2.5);
    EXPECT_FALSE(w.ads.IsRewardedReady(unit)) << "no new load before the 3 s retry";
    w.Run(1.5);  // the retry at about 4 s and its 1 s load
    EXPECT_TRUE(w.ads.IsRewardedReady(unit));
}

TEST(RewardedVideos, AFailedDisplayPaysNothingAndReloadsAtOnce) {
    AdsWorld w;
    w.Build();
    int paid = 0;
    w.manager().SetPayer(VideoType::WeaponBox, [&] { ++paid; });
    w.RunUntilReady();
    w.Steps();
    w.ads.SetNextShowOutcome(ShowOutcome::Fail);
    w.manager().ShowRewardedVideo(VideoType::WeaponBox);
    w.Frame();
    EXPECT_FALSE(w.ads.Showing());
    // A load takes 1 s, so an ad that is ready after 1.1 s shows that the reload did not wait for
    // the 3 s retry.
    w.Run(1.1);
    EXPECT_TRUE(w.ads.IsRewardedReady(w.objects.mediationManager->rewardedAdUnitId));
    EXPECT_EQ(paid, 0);
    // Availability is reported before the network tries to display the ad, so it stays in the log;
    // started and rewarded_shown never follow.
    EXPECT_EQ(w.Steps(), Steps{"video_ads_available:success (weapon_box)"});
}

// --- Start-up and instances ------------------------------------------------------------------

TEST(RewardedVideos, TheWrapperStartsTheSdkWithTheContentKeyAndGivesConsent) {
    AdsWorld w;
    w.Build();
    // Build alone does not start the SDK; that happens during the first frame.
    EXPECT_FALSE(w.ads.IsInitialised());
    w.Frame();
    EXPECT_TRUE(w.ads.IsInitialised());
    EXPECT_TRUE(w.ads.HasUserConsent());
    EXPECT_TRUE(w.ads.DataProcessingOptions().empty());
    EXPECT_EQ(w.objects.mediationManager->rewardedAdUnitId, "4386bb3f9edfc1ea");
    // The banner is a delayed call: still pending after the first frame, and no longer pending ten
    // seconds later.
    EXPECT_TRUE(w.objects.mediationManager->IsInvoking("ShowBanner"));
    w.Run(10);
    EXPECT_FALSE(w.objects.mediationManager->IsInvoking("ShowBanner"));
}

TEST(RewardedVideos, ASecondSceneOnTheRunningSdkSetsUpAtOnceAndIsPaidItself) {
    AdsWorld w;
    w.Build();
    int firstPaid = 0, secondPaid = 0;
    w.manager().SetPayer(VideoType::Ticket, [&] { ++firstPaid; });
    w.RunUntilReady();
    // A restart in the same process: the old scene goes, the SDK stays initialised with its ad.
    w.Build();
    // Payers belong to the manager, which was replaced with the scene, so the new one needs its
    // payer set again. The first payer staying at 0 shows that the old manager no longer receives
    // rewards.
    w.manager().SetPayer(VideoType::Ticket, [&] { ++secondPaid; });
    w.RunUntilReady();
    w.manager().ShowRewardedVideo(VideoType::Ticket);
    w.RunUntilVideoEnds();
    EXPECT_EQ(firstPaid, 0);
    EXPECT_EQ(secondPaid, 1);
}

TEST(RewardedVideos, ASecondManagerIsRefusedAndTheInstancesGoWithTheScene) {
    AdsWorld w;
    w.Build();
    AdsManager* first = w.objects.adsManager;
    MediationManager* firstWrapper = w.objects.mediationManager;
    // Emptying the log here makes the count of 2 below stand for the two duplicates alone.
    Log::Clear();
    w.scene->CreateObject("AdsManager2")->AddComponent<AdsManager>();
    w.scene->CreateObject("MediationManager2")->AddComponent<MediationManager>();
    w.Frame();
    EXPECT_EQ(AdsManager::Instance, first);
    EXPECT_EQ(MediationManager::Instance, firstWrapper);
    const auto& lines = Log::Buffered();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("An instance of this singleton already exists.") !=
                                       std::string::npos;
                            }),
              2);
    // The instances must return to null with the scene; otherwise the next world built in this
    // process would have its own managers refused.
    w.scene.reset();
    EXPECT_EQ(AdsManager::Instance, nullptr);
    EXPECT_EQ(MediationManager::Instance, nullptr);
    EXPECT_EQ(Ads::VideoButtonsState::Instance, nullptr);
    EXPECT_EQ(Features::VideoWatchedEffect::Instance, nullptr);
}

// --- The overlay -----------------------------------------------------------------------------

TEST(RewardedVideos, TheOverlayCoversTheScreenCountsDownAndItsTapIsAClick) {
    AdsWorld w;
    w.Build();
    // This full-screen image is created after the ad objects. It takes the hit while nothing
    // plays, and the overlay must still win over it during an ad.
    GameObject* under = w.scene->CreateObject("Underneath", w.scene->FindByName("Canvas"));
    under->rect.Stretch();
    under->AddComponent<Image>();
    w.RunUntilReady();
    GameObject* panel = w.objects.adOverlay->panel;
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(w.scene->events().Raycast({360, 640}), under);

    w.manager().ShowRewardedVideo(VideoType::FlyingItem);
    // The overlay follows the network from within the scene's frame, so it needs one frame after
    // the request to appear.
    w.Frame();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(w.objects.adOverlay->titleText->text, "Rewarded video");
    EXPECT_EQ(w.objects.adOverlay->countdownText->text, "2 s");
    GameObject* hit = w.scene->events().Raycast({360, 640});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->IsChildOf(&w.objects.adOverlay->gameObject())) << hit->Path();
    // Just under 2 s are left after the first frame and about 0.9 s after this run, which the text
    // shows as 2 s and 1 s.
    w.Run(1.1);
    EXPECT_EQ(w.objects.adOverlay->countdownText->text, "1 s");

    // Drops the available and started reports, so the list checked below begins with the tap.
    w.Steps();
    EXPECT_TRUE(w.Click("AdOverlay.OnClick_Ad"));
    w.RunUntilVideoEnds();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(w.Click("AdOverlay.OnClick_Close")) << "no close button while nothing plays";
    EXPECT_EQ(w.Steps(), (Steps{"video_ads_watch:clicked (flying_item)", "rewarded_shown",
                                "video_ads_watch:clicked (flying_item)"}));
}

// --- The confirmation panel ------------------------------------------------------------------

TEST(RewardedVideos, TheConfirmationPanelIgnoresCloseForHalfASecondThenRunsItsCallbackOnce) {
    AdsWorld w;
    w.Build();
    auto& effect = *w.objects.videoWatchedEffect;
    w.Frame();
    int closed = 0;
    effect.ShowEffect("MAGNET IS WORKING FOR 3 MIN NOW! Hurray!", 12, [&] { ++closed; });
    EXPECT_TRUE(effect.panel->activeSelf());
    EXPECT_EQ(effect.descriptionText->text, "MAGNET IS WORKING FOR 3 MIN NOW! Hurray!");
    EXPECT_EQ(effect.icon->sprite, 12);
    EXPECT_EQ(w.audio.TakePlayed(), std::vector<std::string>{"NewMinionDiscovered"});
    w.Run(0.3);
    // The button itself accepts the click, hence the true, but 0.3 s after opening the panel
    // ignores it: it stays open and the callback does not run.
    EXPECT_TRUE(w.Click("Features.VideoWatchedEffect.OnClick_Close"));
    EXPECT_TRUE(effect.panel->activeSelf());
    EXPECT_EQ(closed, 0);
    // Brings the time since opening to 0.6 s, past the half second in which closing is ignored.
    w.Run(0.3);
    EXPECT_TRUE(w.Click("Features.VideoWatchedEffect.OnClick_Close"));
    EXPECT_FALSE(effect.panel->activeSelf());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(w.audio.TakePlayed(), std::vector<std::string>{"GotGift"}) << "the early tap made no sound";
    // The panel is closed already, so this call must not run the callback a second time.
    effect.OnClick_Close();
    EXPECT_EQ(closed, 1);
}

// --- The watched-videos counter --------------------------------------------------------------

TEST(RewardedVideos, CounterAtNineteenOfTwentyReachesTheLimitWithoutThePopup) {
    AdsWorld w;
    // The stored count has to be set before Build, because the counter holds it as soon as the
    // scene is built, before any frame runs.
    w.store.SetInt("AdsCounter", 19);
    w.Build();
    AdsCounter& counter = *w.objects.adsCounter;
    counter.isEnabled = true;
    EXPECT_EQ(counter.adsCount, 19);
    w.Run(0.1);
    w.Steps();
    // 19 + 1 = 20 is the limit, so this step shows the success panel. The sliding popup stays at
    // its hidden position.
    counter.IncreaseCounter();
    w.Run(1);
    EXPECT_EQ(w.store.GetInt("AdsCounter"), 20);
    EXPECT_EQ(w.store.GetInt("AdsCounterMaxReached"), 1);
    EXPECT_TRUE(counter.successPanel->activeSelf());
    EXPECT_FLOAT_EQ(counter.parentRect->rect.anchoredPosition.y, AdsCounter::kHiddenY);
    EXPECT_EQ(w.Steps(), Steps{"ab_video_counter_reached_limit"});

    // Once reached it stays reached and counts no more.
    counter.IncreaseCounter();
    w.Run(5);
    EXPECT_EQ(w.store.GetInt("AdsCounter"), 20);
    EXPECT_EQ(w.Steps(), Steps{});
}

TEST(RewardedVideos, CounterStepSlidesInCountsOneAndSlidesOut) {
    AdsWorld w;
    w.store.SetInt("AdsCounter", 5);
    w.Build();
    AdsCounter& counter = *w.objects.adsCounter;
    counter.isEnabled = true;
    w.Run(0.1);
    w.Steps();
    counter.IncreaseCounter();
    // The popup starts with the old count, 5 of 20 or 0.25 of the bar, so that the step to 6 can
    // be seen after it has slid in.
    EXPECT_EQ(counter.countText->text, "5/20");
    EXPECT_FLOAT_EQ(counter.slider->fillAmount, 0.25f);
    w.Run(0.55);
    EXPECT_NEAR(counter.parentRect->rect.anchoredPosition.y, AdsCounter::kShownY, 0.01);
    // The new count is stored by the time the popup is in place, and the text catches up later.
    // Closing the game during the animation would then not lose the step.
    EXPECT_EQ(w.store.GetInt("AdsCounter"), 6);
    w.Run(0.55);
    EXPECT_EQ(counter.countText->text, "6/20");
    // 6 of 20 is 0.3. The bar is animated, so it is compared with a small tolerance.
    EXPECT_NEAR(counter.slider->fillAmount, 0.3f, 1e-4);
    EXPECT_EQ(w.Steps(), Steps{"ab_video_counter_popup"});
    // About 4.7 s after the step the popup is back at its hidden position, and the rays have
    // turned by 180 degrees.
    w.Run(3.6);
    EXPECT_NEAR(counter.parentRect->rect.anchoredPosition.y, AdsCounter::kHiddenY, 0.01);
    EXPECT_NEAR(counter.raysRect->rect.rotation, 180.0f, 0.01);
    EXPECT_FALSE(counter.successPanel->activeSelf());
}

TEST(RewardedVideos, ADisabledCounterOrADamagedStoredCountIsHandledSafely) {
    {
        // The block ends this world before the next one is built. Managers such as AdsManager are
        // singletons, and a second one alive at the same time would be refused.
        AdsWorld w;
        w.store.SetInt("AdsCounter", 3);
        w.Build();
        w.objects.adsCounter->IncreaseCounter();  // off by default
        w.Run(5);
        EXPECT_EQ(w.store.GetInt("AdsCounter"), 3);
    }
    AdsWorld w;
    w.store.SetInt("AdsCounter", -7);
    w.Build();
    // A negative stored count is read as 0, so the step below stores 1 and not -6.
    EXPECT_EQ(w.objects.adsCounter->adsCount, 0);
    w.objects.adsCounter->isEnabled = true;
    w.objects.adsCounter->IncreaseCounter();
    w.Run(5);
    EXPECT_EQ(w.store.GetInt("AdsCounter"), 1);
}

// --- Settings --------------------------------------------------------------------------------

TEST(RewardedVideos, ShippedSettingsHaveTheShapesOfTheNetwork) {
    AdsSettings s = ReadAdsSettings(LoadAdsContent(MF_SOURCE_DIR "/content"));
    EXPECT_EQ(s.sdkKey.size(), 86u);
    // This checks the shape, 16 hexadecimal digits, and not the value, so the ids can be replaced
    // in the content without touching this test.
    for (const std::string& id : {s.rewardedAdUnitId, s.interstitialAdUnitId, s.bannerAdUnitId}) {
        EXPECT_EQ(id.size(), 16u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos) << id;
    }
    EXPECT_EQ(s.maxAdsCount, 20);
}

TEST(RewardedVideos, MalformedSettingsAreLoggedAndKeepTheirDefaults) {
    Log::SetEcho(false);
    // The cases are a root that is not an object, fields of the wrong type, a limit of 0, and a
    // limit too large for an int; these keep 20 and false. The last case has usable counter
    // values, which are taken, but no key or unit ids, and it must still leave a log line.
    struct Case {
        const char* json;
        int maxAdsCount;
        bool enabled;
    };
    for (Case c : {Case{R"([1,2])", 20, false}, Case{R"({"sdkKey": 5, "adsCounter": []})", 20, false},
                   Case{R"({"adsCounter": {"maxAdsCount": 0, "isEnabled": "yes"}})", 20, false},
                   Case{R"({"adsCounter": {"maxAdsCount": 1e12}})", 20, false},
                   Case{R"({"adsCounter": {"maxAdsCount": 5, "isEnabled": true}})", 5, true}}) {
        // The buffer is shared by the whole process, so it is emptied for each case; otherwise an
        // earlier case's line would satisfy the check.
        Log::Clear();
        AdsSettings s = ReadAdsSettings(nlohmann::json::parse(c.json));
        EXPECT_EQ(s.maxAdsCount, c.maxAdsCount) << c.json;
        EXPECT_EQ(s.adsCounterEnabled, c.enabled) << c.json;
        EXPECT_TRUE(s.sdkKey.empty());
        EXPECT_FALSE(Log::Buffered().empty()) << c.json;
    }
    // A missing folder still gives a JSON object, so the result can be handed on to
    // ReadAdsSettings.
    EXPECT_TRUE(LoadAdsContent("/nonexistent").is_object());
    // No AdsWorld is used here to restore the echo, so it is switched back on by hand for the
    // tests that follow.
    Log::SetEcho(true);
}

}  // namespace
}  // namespace mf
