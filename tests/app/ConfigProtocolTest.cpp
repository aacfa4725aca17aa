/*
 * Plays three launches over one data folder, sending JSON lines to a headless driver and reading
 * the replies. The first launch takes its configuration from the local server and draws a cohort,
 * the second gets a good answer again, and the third meets a server error and has to use what was
 * stored. The cohort from the first launch is the reference for the other two.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "app/headless/Driver.h"
#include "engine/Log.h"
#include "tests/support/FinishedGame.h"
#include "tests/support/LoopbackServer.h"

namespace mf {
namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// A headless run against a loopback server, as a script drives it: the served values reach the
// game, a cohort is drawn and kept across a restart and an offline launch.
TEST(ConfigProtocol, ServedValuesReachTheGameAndTheCohortIsKeptAcrossRestartsAndOfflineLaunches) {
    test::LoopbackServer server;
    ASSERT_TRUE(server.ok());
    // The two values are a number and a string on purpose: both must come out as strings, "45" and
    // "30". The cohort weights are strings with a decimal comma, 12,5 and 87,5, which add up to
    // 100.
    server.Serve("/config.json", R"({"DefaultValues":{"interstitials_frequency":45,"x2_boost_length":"30"},
        "ABTests":[{"id":"A","CohortWeight":"12,5"},{"id":"B","CohortWeight":"87,5"}]})");
    const fs::path dir = fs::temp_directory_path() / "mf-config-protocol";
    // The folder name is fixed, so anything left by an interrupted run would bring an old cohort
    // and cached values into the first launch.
    fs::remove_all(dir);

    Log::SetEcho(false);
    AppOptions options = FinishedGame();
    options.dataDir = dir.string();
    options.configUrl = server.Url("/config.json");
    options.configTimeoutSeconds = 1;
    options.seed = 3;
    options.seedGiven = true;
    GameApp app(options);
    app.Start();
    Driver driver(app);
    auto send = [&driver](const std::string& line) { return json::parse(driver.HandleLine(line)); };
    auto config = [&send] { return send(R"({"op":"state"})")["state"]["config"]; };

    EXPECT_EQ(send(R"({"op":"advance","seconds":0.1})")["ok"], true);
    json net = send(R"({"op":"net","wait":5})");
    EXPECT_EQ(net["pending"], 0);
    ASSERT_EQ(net["requests"].size(), 1u);
    EXPECT_EQ(net["requests"][0]["url"], options.configUrl);
    // Frames run between the network wait and the state query, so the game has a chance to take in
    // the answer first.
    send(R"({"op":"advance","seconds":0.1})");
    json c = config();
    EXPECT_EQ(c["source"], "server");
    EXPECT_EQ(c["consumers"]["interstitials_frequency"], "45");
    EXPECT_EQ(c["consumers"]["x2_boost_length"], "30");
    EXPECT_EQ(c["running"], false);
    const json cohort = c["abTest"];
    ASSERT_TRUE(cohort == "A" || cohort == "B") << cohort;
    bool drawn = false;
    const json events = send(R"({"op":"events"})")["events"];
    // One matching event is enough, since the flag stays true once set.
    for (const json& e : events)
        drawn |= e["name"] == "ab_test_cohort_drawn" && e["parameters"]["cohort"] == cohort;
    EXPECT_TRUE(drawn) << events.dump();

    send(R"({"op":"restart"})");
    send(R"({"op":"advance","seconds":0.1})");
    send(R"({"op":"net","wait":5})");
    send(R"({"op":"advance","seconds":0.1})");
    EXPECT_EQ(config()["source"], "server");
    EXPECT_EQ(config()["abTest"], cohort);

    // From here the server gives no usable values, so the 45 checked below has to come from the
    // cache.
    server.SetFault("/config.json", test::LoopbackFault::Status500);
    send(R"({"op":"restart"})");
    send(R"({"op":"advance","seconds":0.1})");
    send(R"({"op":"net","wait":5})");
    send(R"({"op":"advance","seconds":0.1})");
    c = config();
    EXPECT_EQ(c["source"], "cache");
    EXPECT_EQ(c["abTest"], cohort);
    EXPECT_EQ(c["consumers"]["interstitials_frequency"], "45");

    app.Quit();
    Log::SetEcho(true);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace mf
