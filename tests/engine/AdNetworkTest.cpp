/*
 * Steps a simulated ad network through fixed frames and checks which events it reports, in what
 * order and in which frame. Handlers installed by the fixture turn events into short strings in a
 * shared trace, which the tests compare with an expected list. Requests such as loads, shows and
 * clicks only queue work, and their events come out of a later Update, so a test makes a request,
 * advances frames and then reads the trace. A full-screen ad has to be loaded before it can be
 * shown, and showing it uses it up.
 */
#include "engine/AdNetwork.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

// One frame is 0.025 s, so 40 updates make one simulated second. The frame counts in the tests are
// worked out from this.
constexpr double kFrame = 1.0 / 40.0;
const std::string kRewardedUnit = "rewarded-unit";
const std::string kInterstitialUnit = "interstitial-unit";
const std::string kBannerUnit = "banner-unit";

// An initialised network whose every event is written to a trace as "kind:event[:detail]".
class AdNetworkTest : public ::testing::Test {
  protected:
    // Handlers are installed before Initialise so that no event is missed. One Update then
    // delivers the initialised event, and the trace is cleared, so each test starts with a ready
    // network and an empty trace. The log is cleared first as well, because some tests count its
    // lines exactly.
    void SetUp() override {
        mf::Log::SetEcho(false);
        mf::Log::Clear();
        ads.OnInitialised = [this] { trace.push_back("initialised"); };
        Wire(ads.Rewarded, "rewarded");
        Wire(ads.Interstitial, "interstitial");
        // Wire covers only the events both full-screen kinds share, so the reward handler is set
        // here. An entry reads "rewarded:reward:rewardx1@coins_x2": label, amount, then placement.
        ads.Rewarded.OnReceivedReward = [this](const mf::AdInfo& info, const mf::AdReward& reward) {
            trace.push_back("rewarded:reward:" + reward.label + "x" + std::to_string(reward.amount) + "@" +
                            info.placement);
        };
        ads.Banner.OnLoaded = [this](const mf::AdInfo&) { trace.push_back("banner:loaded"); };
        ads.Banner.OnLoadFailed = [this](const std::string&, const mf::AdError& e) {
            trace.push_back("banner:loadFailed:" + std::to_string(e.code));
        };
        ads.Banner.OnClicked = [this](const mf::AdInfo&) { trace.push_back("banner:clicked"); };
        ads.Banner.OnExpanded = [this](const mf::AdInfo&) { trace.push_back("banner:expanded"); };
        ads.Banner.OnCollapsed = [this](const mf::AdInfo&) { trace.push_back("banner:collapsed"); };
        ads.Banner.OnRevenuePaid = [this](const mf::AdInfo&) { trace.push_back("banner:revenue"); };
        ads.Initialise("test-sdk-key", "player-1");
        ads.Update(kFrame);
        trace.clear();
    }
    void TearDown() override { mf::Log::SetEcho(true); }

    // The lambdas capture kind by value because they stay installed after this call has returned.
    void Wire(mf::InterstitialEvents& events, std::string kind) {
        events.OnLoaded = [this, kind](const mf::AdInfo&) { trace.push_back(kind + ":loaded"); };
        events.OnLoadFailed = [this, kind](const std::string&, const mf::AdError& e) {
            trace.push_back(kind + ":loadFailed:" + std::to_string(e.code));
        };
        events.OnDisplayed = [this, kind](const mf::AdInfo&) { trace.push_back(kind + ":displayed"); };
        events.OnDisplayFailed = [this, kind](const mf::AdInfo&, const mf::AdError& e) {
            trace.push_back(kind + ":displayFailed:" + std::to_string(e.code));
        };
        events.OnClicked = [this, kind](const mf::AdInfo&) { trace.push_back(kind + ":clicked"); };
        events.OnHidden = [this, kind](const mf::AdInfo&) { trace.push_back(kind + ":hidden"); };
        // Keeps the whole AdInfo next to the trace entry, so a test can check fields that the
        // trace text leaves out.
        events.OnRevenuePaid = [this, kind](const mf::AdInfo& info) {
            revenue.push_back(info);
            trace.push_back(kind + ":revenue");
        };
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) ads.Update(kFrame);
    }

    // Leaves a rewarded ad ready and the trace empty. Even with no delay the load is answered only
    // by an Update. The load delay stays at 0 afterwards, so later loads in the same test also
    // need just one frame. A failed ASSERT here leaves only this helper, not the calling test.
    void LoadRewardedNow() {
        ads.SetLoadDelay(0);
        ads.LoadRewarded(kRewardedUnit);
        ads.Update(kFrame);
        ASSERT_TRUE(ads.IsRewardedReady(kRewardedUnit));
        trace.clear();
    }

    mf::AdNetwork ads;
    std::vector<std::string> trace;
    std::vector<mf::AdInfo> revenue;
};

// Builds its own network instead of using the fixture, which has already been initialised by the
// time a test body runs.
TEST(AdNetworkStartUp, InitialisedArrivesInTheNextUpdateAndLoadsBeforeItFail) {
    mf::Log::SetEcho(false);
    mf::AdNetwork ads;
    std::vector<std::string> trace;
    ads.OnInitialised = [&] { trace.push_back("initialised"); };
    ads.Rewarded.OnLoadFailed = [&](const std::string& unit, const mf::AdError& e) {
        trace.push_back(unit + ":" + std::to_string(e.code));
    };
    // This load is made before Initialise and fails with 1001, although Initialise has been called
    // by the time the answer is delivered. Both events arrive in the same Update, the failure
    // first.
    ads.LoadRewarded(kRewardedUnit);
    ads.Initialise("key");
    EXPECT_FALSE(ads.IsInitialised());
    EXPECT_TRUE(trace.empty());
    ads.Update(kFrame);
    EXPECT_TRUE(ads.IsInitialised());
    EXPECT_EQ(trace, (std::vector<std::string>{kRewardedUnit + ":1001", "initialised"}));
    mf::Log::SetEcho(true);
}

TEST_F(AdNetworkTest, LoadAnswersAfterItsDelayAndOnlyInsideUpdate) {
    ads.SetLoadDelay(1.0);
    ads.LoadRewarded(kRewardedUnit);
    EXPECT_TRUE(trace.empty());
    // 39 frames are 0.975 s, one frame short of the delay. The 40th reaches 1.0 s and must deliver
    // the answer.
    Frames(39);
    EXPECT_FALSE(ads.IsRewardedReady(kRewardedUnit));
    EXPECT_TRUE(trace.empty());
    ads.Update(kFrame);
    EXPECT_TRUE(ads.IsRewardedReady(kRewardedUnit));
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded:loaded"}));
}

TEST_F(AdNetworkTest, LoadWhileLoadingOrReadyAsksNothingMore) {
    // The delay is 20 frames. The second request comes at frame 10, while the first is still
    // loading, and the third after frame 20, when the ad is ready. The last 40 frames leave time
    // for a wrongly started second load to show up in the trace.
    ads.SetLoadDelay(0.5);
    ads.LoadInterstitial(kInterstitialUnit);
    Frames(10);
    ads.LoadInterstitial(kInterstitialUnit);
    Frames(10);
    ads.LoadInterstitial(kInterstitialUnit);
    Frames(40);
    EXPECT_EQ(trace, (std::vector<std::string>{"interstitial:loaded"}));
    EXPECT_TRUE(ads.IsInterstitialReady(kInterstitialUnit));
    // Readiness is kept per format: the same unit id is not ready as a rewarded ad.
    EXPECT_FALSE(ads.IsRewardedReady(kInterstitialUnit));
}

TEST_F(AdNetworkTest, NoFillFailsTheLoadWithItsCodeAfterTheDelay) {
    ads.SetFill(false);
    ads.SetLoadDelay(0.25);
    ads.LoadRewarded(kRewardedUnit);
    // Nine frames are 0.225 s, and the tenth reaches the 0.25 s delay. A load that finds no ad
    // takes as long as one that succeeds.
    Frames(9);
    EXPECT_TRUE(trace.empty());
    ads.Update(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded:loadFailed:204"}));
    EXPECT_FALSE(ads.IsRewardedReady(kRewardedUnit));

    // The unit is free again, so a retry once fill returns succeeds.
    ads.SetFill(true);
    ads.LoadRewarded(kRewardedUnit);
    Frames(10);
    EXPECT_TRUE(ads.IsRewardedReady(kRewardedUnit));
}

TEST_F(AdNetworkTest, EmptyAdUnitFailsItsLoadWithALogLine) {
    // The failure is not reported from inside the call. It arrives in the next Update with code
    // 1002, without waiting for the default load delay of one second.
    ads.LoadRewarded("");
    EXPECT_TRUE(trace.empty());
    ads.Update(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded:loadFailed:1002"}));
    EXPECT_FALSE(mf::Log::Buffered().empty());
}

// One way a show can end, with the trace expected from each full-screen kind.
struct OutcomeCase {
    const char* name;
    mf::ShowOutcome outcome;
    std::vector<std::string> rewarded;
    std::vector<std::string> interstitial;
};

// Joins the fixture to the parameter, so each outcome runs against a freshly set up network.
class AdShowOutcome : public AdNetworkTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(AdShowOutcome, ProducesItsEventOrderForBothFullScreenKinds) {
    const OutcomeCase& c = GetParam();
    // Half a second is 20 frames. The frame that displays the ad does not count down, so the whole
    // show takes 1 + 20 = 21 frames, the number stepped below.
    ads.SetVideoDuration(0.5);
    LoadRewardedNow();
    ads.SetNextShowOutcome(c.outcome);
    ASSERT_TRUE(ads.ShowRewarded(kRewardedUnit, "coins_x2"));
    EXPECT_TRUE(trace.empty()) << "nothing is delivered from inside the show call";
    Frames(21);
    EXPECT_EQ(trace, c.rewarded);
    EXPECT_EQ(ads.Showing(), nullptr);

    trace.clear();
    ads.LoadInterstitial(kInterstitialUnit);
    // One frame is enough because LoadRewardedNow left the load delay at 0.
    ads.Update(kFrame);
    trace.clear();
    // The rewarded show has used up the chosen outcome, so it has to be set again or this show
    // would be a plain Watch.
    ads.SetNextShowOutcome(c.outcome);
    ASSERT_TRUE(ads.ShowInterstitial(kInterstitialUnit, "hud_close"));
    Frames(21);
    EXPECT_EQ(trace, c.interstitial);
}

// Revenue comes with the display, so even a cancelled show earns it, while the reward needs a
// Watch or Click and comes before hidden. A failed show reports only displayFailed, with no
// revenue and no hidden. The lambda names each case after its outcome, and GoogleTest needs those
// names to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    AllOutcomes, AdShowOutcome,
    ::testing::Values(OutcomeCase{"Watch",
                                  mf::ShowOutcome::Watch,
                                  {"rewarded:displayed", "rewarded:revenue",
                                   "rewarded:reward:rewardx1@coins_x2", "rewarded:hidden"},
                                  {"interstitial:displayed", "interstitial:revenue", "interstitial:hidden"}},
                      OutcomeCase{"Click",
                                  mf::ShowOutcome::Click,
                                  {"rewarded:displayed", "rewarded:revenue", "rewarded:clicked",
                                   "rewarded:reward:rewardx1@coins_x2", "rewarded:hidden"},
                                  {"interstitial:displayed", "interstitial:revenue", "interstitial:clicked",
                                   "interstitial:hidden"}},
                      OutcomeCase{"Cancel",
                                  mf::ShowOutcome::Cancel,
                                  {"rewarded:displayed", "rewarded:revenue", "rewarded:hidden"},
                                  {"interstitial:displayed", "interstitial:revenue", "interstitial:hidden"}},
                      OutcomeCase{"Fail",
                                  mf::ShowOutcome::Fail,
                                  {"rewarded:displayFailed:1003"},
                                  {"interstitial:displayFailed:1003"}}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(AdNetworkTest, WatchedVideoPaysOnlyAfterItsFullDuration) {
    ads.SetVideoDuration(5.0);
    LoadRewardedNow();
    ASSERT_TRUE(ads.ShowRewarded(kRewardedUnit, "level_up"));
    ads.Update(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded:displayed", "rewarded:revenue"}));
    // Five seconds are 200 frames, counted from the frame after the display. After 199 of them one
    // frame is left and the reward must still be outstanding.
    Frames(199);
    ASSERT_NE(ads.Showing(), nullptr);
    // Compared with a tolerance because 0.025 has no exact binary form, so repeated subtraction
    // leaves a small rounding error.
    EXPECT_NEAR(ads.Showing()->secondsLeft, kFrame, 1e-9);
    EXPECT_EQ(trace.size(), 2u);
    ads.Update(kFrame);
    EXPECT_EQ(trace.back(), "rewarded:hidden");
    EXPECT_EQ(trace[2], "rewarded:reward:rewardx1@level_up");
}

TEST_F(AdNetworkTest, ZeroDurationVideoCompletesInTheFrameItIsDisplayed) {
    ads.SetVideoDuration(0);
    LoadRewardedNow();
    ads.ShowRewarded(kRewardedUnit, "weapon_box");
    // A single Update has to deliver the whole sequence in its usual order, with no extra frame
    // between display and completion.
    ads.Update(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded:displayed", "rewarded:revenue",
                                               "rewarded:reward:rewardx1@weapon_box", "rewarded:hidden"}));
}

TEST_F(AdNetworkTest, OutcomeAppliesToOneShowThenFallsBackToWatch) {
    ads.SetVideoDuration(0);
    LoadRewardedNow();
    ads.SetNextShowOutcome(mf::ShowOutcome::Cancel);
    ads.ShowRewarded(kRewardedUnit);
    ads.Update(kFrame);
    // The cancelled show has consumed the setting, which is back at Watch without another call.
    EXPECT_EQ(ads.NextShowOutcome(), mf::ShowOutcome::Watch);
    // The first show used up the loaded ad, so the second needs a new load.
    ads.LoadRewarded(kRewardedUnit);
    ads.Update(kFrame);
    trace.clear();
    ads.ShowRewarded(kRewardedUnit);
    ads.Update(kFrame);
    // Entry 2 follows displayed and revenue. The show named no placement, so nothing comes after
    // the @.
    EXPECT_EQ(trace[2], "rewarded:reward:rewardx1@");
}

TEST_F(AdNetworkTest, PlayerControlsSteerTheVideoOnScreen) {
    ads.SetVideoDuration(5.0);
    LoadRewardedNow();
    // With an ad loaded but not on screen there is nothing to close, and the call returns false.
    EXPECT_FALSE(ads.PlayerClose());
    ads.ShowRewarded(kRewardedUnit, "magnet_box");
    ads.Update(kFrame);
    // One second of play after the display frame, leaving 4 of the 5 seconds.
    Frames(40);
    const mf::ShowingAd* showing = ads.Showing();
    ASSERT_NE(showing, nullptr);
    EXPECT_EQ(showing->adUnitId, kRewardedUnit);
    EXPECT_EQ(showing->kind, mf::AdKind::Rewarded);
    EXPECT_EQ(showing->placement, "magnet_box");
    EXPECT_NEAR(showing->secondsLeft, 4.0, 1e-9);

    EXPECT_TRUE(ads.PlayerClick());
    EXPECT_EQ(trace.size(), 2u) << "the click is reported by the next Update";
    ads.Update(kFrame);
    EXPECT_EQ(trace.back(), "rewarded:clicked");
    ASSERT_NE(ads.Showing(), nullptr) << "a click does not end the video";

    // Closing early ends the video in the next Update with hidden and no reward, the same sequence
    // as a Cancel outcome with a click added.
    EXPECT_TRUE(ads.PlayerClose());
    ads.Update(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"rewarded:displayed", "rewarded:revenue", "rewarded:clicked",
                                               "rewarded:hidden"}));
    EXPECT_EQ(ads.Showing(), nullptr);
}

TEST_F(AdNetworkTest, ShowWithoutAReadyAdFailsWithAWarningAndNoEvent) {
    EXPECT_FALSE(ads.ShowRewarded(kRewardedUnit, "coins_x2"));
    EXPECT_FALSE(ads.ShowInterstitial("never-loaded"));
    Frames(5);
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(ads.Showing(), nullptr);
    // One warning for each refused show. The exact count also requires that start-up in SetUp logs
    // nothing.
    EXPECT_EQ(mf::Log::Buffered().size(), 2u);
}

TEST_F(AdNetworkTest, SecondFullScreenAdWaitsUntilTheFirstIsHidden) {
    ads.SetVideoDuration(1.0);
    LoadRewardedNow();
    ads.LoadInterstitial(kInterstitialUnit);
    ads.Update(kFrame);
    ASSERT_TRUE(ads.ShowRewarded(kRewardedUnit));
    // The refusal takes effect as soon as the first show is accepted: no Update has run since, so
    // the rewarded ad has not yet been displayed.
    EXPECT_FALSE(ads.ShowInterstitial(kInterstitialUnit));
    EXPECT_TRUE(ads.IsInterstitialReady(kInterstitialUnit)) << "a refused show keeps the loaded ad";
}

TEST_F(AdNetworkTest, HandlersMayReloadAndTheAnswerComesInALaterUpdate) {
    ads.SetVideoDuration(0);
    LoadRewardedNow();
    // What the mediation wrapper does: reload as soon as the video is hidden.
    ads.Rewarded.OnHidden = [this](const mf::AdInfo& info) {
        trace.push_back("rewarded:hidden");
        ads.LoadRewarded(info.adUnitId);
    };
    ads.ShowRewarded(kRewardedUnit);
    // Load delay and video length are both 0, yet the reload requested inside the handler must not
    // be answered within this same Update. Otherwise a handler that reloads could keep one Update
    // running on its own answers.
    ads.Update(kFrame);
    EXPECT_EQ(trace.back(), "rewarded:hidden");
    EXPECT_FALSE(ads.IsRewardedReady(kRewardedUnit));
    ads.Update(kFrame);
    EXPECT_EQ(trace.back(), "rewarded:loaded");
}

TEST_F(AdNetworkTest, RevenueNamesTheNetworkUnitAndPlacement) {
    ads.SetVideoDuration(0);
    LoadRewardedNow();
    ads.ShowRewarded(kRewardedUnit, "prestige");
    ads.Update(kFrame);
    // Reads the AdInfo records saved by the revenue handler. The amount is only required to be
    // positive, so the simulated price can change without breaking the test.
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0].adUnitId, kRewardedUnit);
    EXPECT_EQ(revenue[0].placement, "prestige");
    EXPECT_EQ(revenue[0].networkName, mf::AdNetwork::kNetworkName);
    EXPECT_GT(revenue[0].revenue, 0);
}

TEST_F(AdNetworkTest, BannerLoadsShowsRefreshesAndReportsClicks) {
    ads.SetLoadDelay(0);
    ads.SetBannerRefreshInterval(2.0);
    ads.CreateBanner(kBannerUnit, mf::BannerPosition::BottomCenter, 0xFFFFFFFFu);
    // A banner that has not been loaded or shown cannot be clicked.
    EXPECT_FALSE(ads.PlayerClickBanner(kBannerUnit));
    ads.Update(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"banner:loaded"}));
    ASSERT_NE(ads.BannerState(kBannerUnit), nullptr);
    EXPECT_FALSE(ads.BannerState(kBannerUnit)->visible);
    // Five seconds, more than two refresh intervals, so a hidden banner that did refresh would add
    // entries.
    Frames(200);
    EXPECT_EQ(trace.size(), 1u) << "a hidden banner does not refresh";

    ASSERT_TRUE(ads.ShowBanner(kBannerUnit));
    // The first Update after showing reports revenue. The next 80 frames are the 2 s interval and
    // bring one refresh, which loads again and earns again.
    ads.Update(kFrame);
    Frames(80);
    EXPECT_EQ(trace, (std::vector<std::string>{"banner:loaded", "banner:revenue", "banner:loaded",
                                               "banner:revenue"}));

    trace.clear();
    // One click on a banner yields three events, all in the next Update: clicked, expanded and
    // collapsed.
    ASSERT_TRUE(ads.PlayerClickBanner(kBannerUnit));
    ads.Update(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"banner:clicked", "banner:expanded", "banner:collapsed"}));

    ads.HideBanner(kBannerUnit);
    EXPECT_FALSE(ads.BannerState(kBannerUnit)->visible);
    // Destroying removes the banner's state altogether, unlike hiding, so a later show is refused.
    ads.DestroyBanner(kBannerUnit);
    EXPECT_EQ(ads.BannerState(kBannerUnit), nullptr);
    EXPECT_FALSE(ads.ShowBanner(kBannerUnit));
}

TEST_F(AdNetworkTest, BannerWithoutFillFailsAndKeepsRetryingToTheCaller) {
    ads.SetFill(false);
    ads.SetLoadDelay(0);
    ads.CreateBanner(kBannerUnit, mf::BannerPosition::BottomCenter, 0xFFFFFFFFu);
    ads.ShowBanner(kBannerUnit);
    // Ten seconds, well inside the default refresh interval of 30 s. Exactly one failure is
    // expected, so the network must not retry by itself in that time.
    Frames(400);
    EXPECT_EQ(trace, (std::vector<std::string>{"banner:loadFailed:204"}));
    EXPECT_FALSE(ads.BannerState(kBannerUnit)->loaded);
}

TEST_F(AdNetworkTest, FillIsSetPerFormatAndAFailedBannerRefreshKeepsItsCreative) {
    ads.SetLoadDelay(0);
    ads.SetBannerRefreshInterval(1.0);
    ads.CreateBanner(kBannerUnit, mf::BannerPosition::BottomCenter, 0xFFFFFFFFu);
    ads.ShowBanner(kBannerUnit);
    ads.Update(kFrame);
    ASSERT_TRUE(ads.BannerState(kBannerUnit)->loaded);
    // Copied as a number so that it can be compared after the refresh and after the banner is
    // created again.
    int first = ads.BannerState(kBannerUnit)->creative;
    EXPECT_GT(first, 0);

    ads.SetFill(mf::AdKind::Banner, false);
    // Fill without an argument is already false when one format has none, while rewarded ads still
    // have theirs.
    EXPECT_FALSE(ads.Fill());
    EXPECT_TRUE(ads.Fill(mf::AdKind::Rewarded));
    trace.clear();
    // The 1 s interval is 40 frames, and the extra one gives the refresh room to be answered. The
    // next refresh is still far off, so only one failure appears.
    Frames(41);
    ads.LoadRewarded(kRewardedUnit);
    ads.Update(kFrame);
    EXPECT_EQ(trace, (std::vector<std::string>{"banner:loadFailed:204", "rewarded:loaded"}));
    const mf::BannerView* banner = ads.BannerState(kBannerUnit);
    EXPECT_TRUE(banner->visible && banner->loaded);
    EXPECT_EQ(banner->creative, first) << "the old creative stays on screen";

    // A recreated banner starts hidden and unloaded, and never repeats a creative number.
    ads.SetFill(true);
    // Creates the same unit again without destroying it first, which resets its visible and loaded
    // flags.
    ads.CreateBanner(kBannerUnit, mf::BannerPosition::BottomCenter, 0xFFFFFFFFu);
    EXPECT_FALSE(ads.BannerState(kBannerUnit)->visible);
    EXPECT_FALSE(ads.BannerState(kBannerUnit)->loaded);
    ads.Update(kFrame);
    EXPECT_GT(ads.BannerState(kBannerUnit)->creative, first);

    // The name of a kind has to parse back to the same kind, and unknown text gives nullopt
    // instead of a default.
    EXPECT_EQ(mf::AdNetwork::ParseAdKind(mf::AdNetwork::AdKindName(mf::AdKind::Interstitial)),
              mf::AdKind::Interstitial);
    EXPECT_EQ(mf::AdNetwork::ParseAdKind("video"), std::nullopt);
}

TEST_F(AdNetworkTest, BadSimulationSettingsAreRefusedAndKept) {
    // Negative, NaN and infinite durations each return false, log one line and leave the previous
    // value in force, here the defaults checked below.
    EXPECT_FALSE(ads.SetLoadDelay(-1));
    EXPECT_FALSE(ads.SetVideoDuration(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(ads.SetBannerRefreshInterval(std::numeric_limits<double>::infinity()));
    EXPECT_EQ(ads.LoadDelay(), 1.0);
    EXPECT_EQ(ads.VideoDuration(), 5.0);
    EXPECT_EQ(ads.BannerRefreshInterval(), 30.0);
    EXPECT_EQ(mf::Log::Buffered().size(), 3u);
}

TEST(AdNetworkOutcomeNames, ReadBackAndRejectUnknownText) {
    for (auto outcome :
         {mf::ShowOutcome::Watch, mf::ShowOutcome::Click, mf::ShowOutcome::Cancel, mf::ShowOutcome::Fail}) {
        EXPECT_EQ(mf::AdNetwork::ParseShowOutcome(mf::AdNetwork::ShowOutcomeName(outcome)), outcome);
    }
    // The capitalised word is refused although Watch has a name that parses, so the text form must
    // differ from the enumerator's spelling.
    EXPECT_EQ(mf::AdNetwork::ParseShowOutcome("Watch"), std::nullopt);
    EXPECT_EQ(mf::AdNetwork::ParseShowOutcome(""), std::nullopt);
}

}  // namespace
