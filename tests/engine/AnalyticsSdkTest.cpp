/*
 * Checks how two analytics channels record events, both in a shared in-memory log and as JSON
 * lines in a file per channel. Track adds an event to the log at once, while the file is read only
 * after a Flush, an Update or the SDK's destruction has pushed the lines out. Draining the log
 * empties it but leaves the files alone. The tests cover the exact text written, an unwritable
 * folder, a full log and invalid text.
 */
#include "engine/AnalyticsSdk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

// A fresh data folder per test, removed afterwards.
class AnalyticsSdkTest : public ::testing::Test {
  protected:
    // The process id and test name in the path keep tests running in parallel apart. Removing the
    // folder first clears leftovers from an earlier process that had the same id, since files are
    // appended to and old lines would upset the counts.
    void SetUp() override {
        mf::Log::SetEcho(false);
        mf::Log::Clear();
        folder =
            fs::temp_directory_path() / ("mf-analytics-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The SDK objects are locals of the test body, so their files are closed before the folder is
    // removed.
    void TearDown() override {
        fs::remove_all(folder);
        mf::Log::SetEcho(true);
    }

    // A file that cannot be opened gives an empty list, because the first getline already fails.
    static std::vector<std::string> ReadLines(const fs::path& path) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    fs::path folder;
    mf::AnalyticsEventLog log;
};

TEST_F(AnalyticsSdkTest, EachEventIsOneJsonLineWithParametersInOrderAndTypesKept) {
    mf::AdAnalyticsSdk ads(folder, log);
    ads.Track("video_ads_watch", {{"ad_type", "rewarded"},
                                  {"placement", "coins_x2"},
                                  {"result", "watched"},
                                  {"connection", std::int64_t{1}},
                                  {"ratio", 0.5},
                                  {"first", true}});
    ads.Track("skin_unlock", {{"zeta", std::int64_t{-7}}, {"alpha", 3.0}});
    // Lines may still be buffered after Track, so they are flushed before the file is read.
    ads.Flush();

    auto lines = ReadLines(folder / "analytics-ads.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              R"({"channel":"ads","name":"video_ads_watch","parameters":{"ad_type":"rewarded",)"
              R"("placement":"coins_x2","result":"watched","connection":1,"ratio":0.5,"first":true}})");
    // Keys stay in the order sent, not sorted; a whole double stays a double.
    EXPECT_EQ(lines[1], R"({"channel":"ads","name":"skin_unlock","parameters":{"zeta":-7,"alpha":3.0}})");

    auto parsed = nlohmann::json::parse(lines[0]);
    EXPECT_TRUE(parsed["parameters"]["connection"].is_number_integer());
    EXPECT_TRUE(parsed["parameters"]["ratio"].is_number_float());
    EXPECT_TRUE(parsed["parameters"]["first"].is_boolean());
    // The value key is left out entirely when Track is called without a value, not written as
    // null.
    EXPECT_FALSE(parsed.contains("value"));
}

TEST_F(AnalyticsSdkTest, BothChannelsShareOneLogThatDrainsInOrderWithValuesOnlyWhereSent) {
    mf::AdAnalyticsSdk ads(folder, log);
    mf::AppEventsSdk app(folder, log);
    // The third argument is the event's value. Empty parameters are still written, as {}.
    app.Track("player_level_up", {}, 3.0);
    ads.Track("video_ads_started", {{"ad_type", "interstitial"}});
    app.Track("last_unlocked_minion", {{"index", "12"}});

    auto events = log.Drain();
    EXPECT_EQ(log.Size(), 0u);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(mf::RenderAnalyticsEvents(events),
              R"([{"channel":"app","name":"player_level_up","parameters":{},"value":3.0},)"
              R"({"channel":"ads","name":"video_ads_started","parameters":{"ad_type":"interstitial"}},)"
              R"({"channel":"app","name":"last_unlocked_minion","parameters":{"index":"12"}}])");
    EXPECT_TRUE(log.Drain().empty());

    // Draining took the events out of memory only. The file still gets both app events and none
    // from the ads channel.
    app.Flush();
    EXPECT_EQ(ReadLines(folder / "analytics-app.jsonl").size(), 2u);
}

TEST_F(AnalyticsSdkTest, LinesAppendAcrossRunsAndReachTheFileByTheNextUpdate) {
    {
        // Neither Flush nor Update is called here, so leaving the scope has to write the line. The
        // second SDK then opens the same file and must append to it.
        mf::AppEventsSdk app(folder, log);
        app.Track("rewarded_shown");
    }
    mf::AppEventsSdk app(folder, log);
    app.Track("ad_shown_interstitial");
    app.Update();
    auto lines = ReadLines(folder / "analytics-app.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("ad_shown_interstitial"), std::string::npos);
}

TEST_F(AnalyticsSdkTest, UnwritableFolderLogsOnceAndKeepsEventsInMemory) {
    // A folder below a plain file can never be created, whoever runs the test.
    std::ofstream(folder / "plain-file") << "x";
    mf::AdAnalyticsSdk ads(folder / "plain-file" / "data", log);
    EXPECT_FALSE(ads.WritesToFile());
    ASSERT_EQ(mf::Log::Buffered().size(), 1u);
    EXPECT_NE(mf::Log::Buffered()[0].find("memory"), std::string::npos);

    ads.Track("video_ads_available", {{"result", "not_available"}});
    ads.Track("video_ads_available", {{"result", "success"}});
    ads.Update();
    // Two more events and an Update add no log line: the failure is reported once, not per event.
    EXPECT_EQ(mf::Log::Buffered().size(), 1u);
    EXPECT_EQ(log.Drain().size(), 2u);
}

TEST_F(AnalyticsSdkTest, InitialisationCompletesInTheNextUpdateAndTrackingDoesNotWaitForIt) {
    mf::AppEventsSdk app({}, log);
    bool called = false;
    // The callback tracks an event of its own, so it also checks that Track can be called from
    // inside Update.
    app.Initialise({"app-key", "en_US"}, [&] {
        called = true;
        app.ActivateApp();
    });
    app.Track("last_unlocked_minion", {{"index", "3"}});
    EXPECT_FALSE(app.IsInitialised());
    EXPECT_FALSE(called);
    app.Update();
    EXPECT_TRUE(app.IsInitialised());
    EXPECT_TRUE(called);
    EXPECT_EQ(app.Settings().locale, "en_US");
    // The event tracked before initialisation comes first, and the one sent by the callback
    // follows it.
    auto events = log.Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "last_unlocked_minion");
    EXPECT_EQ(events[1].name, mf::AppEventsSdk::kActivateAppEvent);
}

TEST_F(AnalyticsSdkTest, FullLogDropsTheOldestAndCountsThem) {
    // With room for three, the five events e0 to e4 push out e0 and e1 and leave e2 to e4.
    mf::AnalyticsEventLog small(3);
    mf::AppEventsSdk app({}, small);
    for (int i = 0; i < 5; ++i) app.Track("e" + std::to_string(i));
    EXPECT_EQ(small.Dropped(), 2u);
    auto events = small.Drain();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events.front().name, "e2");
    EXPECT_EQ(events.back().name, "e4");
}

TEST_F(AnalyticsSdkTest, TextThatIsNotUtf8StillWritesAValidLine) {
    mf::AdAnalyticsSdk ads(folder, log);
    // The bytes ff and fe never occur in UTF-8. By default nlohmann's dump throws on such text, so
    // both the file writer and RenderAnalyticsEvents have to handle it themselves.
    ads.Track("tutorial", {{"device", std::string("bad\xff\xfe")}});
    ads.Flush();
    auto lines = ReadLines(folder / "analytics-ads.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(nlohmann::json::accept(lines[0]));
    EXPECT_NO_THROW((void)mf::RenderAnalyticsEvents(log.Drain()));
}

}  // namespace
