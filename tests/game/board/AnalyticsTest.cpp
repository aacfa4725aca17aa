/*
 * Runs the analytics path from the game's senders to an in-memory event log, without a network.
 * `Drain` hands over what has been collected and empties the log, so each check sees just the
 * events since the previous drain. Two tests run the whole board app; the other builds a bare
 * scene, where the test itself decides when the channel becomes ready.
 */
#include <gtest/gtest.h>

#include "engine/AnalyticsSdk.h"
#include "engine/Device.h"
#include "game/ads/AdAnalytics.h"
#include "game/ads/EventAnalyticsManager.h"
#include "tests/game/board/BoardWorld.h"

namespace mf::test {
namespace {

TEST(Analytics, EventChannelReportsActivationOnceReadyAndDropsEventsBefore) {
    BoardWorld w;
    // The world ran one frame: the channel was initialised in it and the activation reported.
    auto events = w.app().analyticsLog().Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "activate_app");
    w.app().Foreground();
    EXPECT_EQ(w.app().analyticsLog().Drain().size(), 1u) << "each return reports the activation";
}

TEST(Analytics, TrackEventBeforeTheChannelIsReadyIsLostWithAWarning) {
    AnalyticsEventLog log;
    AppEventsSdk sdk({}, log);
    Scene scene([&] {
        Services s;
        s.appEvents = &sdk;
        return s;
    }());
    // The log and the SDK are declared before the scene, which is given a pointer to the SDK, so
    // both outlive it.
    auto* ea = scene.CreateObject("EventAnalyticsManager")->AddComponent<EventAnalyticsManager>();
    Log::SetEcho(false);
    Log::Clear();
    // The SDK has had no `Update` yet, so this event is dropped with one logged line, while the
    // event with parameters on the next line still reaches the log.
    ea->TrackEvent("level_achieved");
    ea->SendEventWithParamethers("cardEvents_open_panel", "count", "3");
    Log::SetEcho(true);
    auto events = log.Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "cardEvents_open_panel");
    ASSERT_EQ(Log::Buffered().size(), 1u);
    EXPECT_NE(Log::Buffered()[0].find("not ready"), std::string::npos);
    // This makes the channel ready and reports the activation, which is why `activate_app` comes
    // before the level-up with its value 4.
    sdk.Update();
    ea->TrackEvent("player_level_up", 4);
    events = log.Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "activate_app");
    EXPECT_EQ(events[1].value, 4.0);
}

TEST(Analytics, AdEventCarriesTheConnectionState) {
    for (bool online : {true, false}) {
        BoardWorld w;
        w.app().device().reachability = online ? Reachability::Wifi : Reachability::None;
        // Startup has already reported events; without this drain the count of one below would
        // fail.
        w.app().analyticsLog().Drain();
        AdAnalytics::Instance->SendAdEvent("video_ads_available", "rewarded", "coins_x2", "not_available");
        auto events = w.app().analyticsLog().Drain();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].channel, "ads");
        EXPECT_EQ(events[0].parameters, (AnalyticsParameters{{"ad_type", std::string("rewarded")},
                                                             {"placement", std::string("coins_x2")},
                                                             {"result", std::string("not_available")},
                                                             {"connection", std::int64_t{online ? 1 : 0}}}));
    }
}

}  // namespace
}  // namespace mf::test
