/*
 * Sends real requests from a running game to a loopback server and asks the headless driver about
 * them in JSON lines. The net op is tried with a wait long enough to finish, with one that runs
 * out, with none and with refused values. Replies are compared with the requests sent before them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/headless/Driver.h"
#include "engine/Log.h"
#include "tests/support/FinishedGame.h"
#include "tests/support/LoopbackServer.h"

namespace mf {
namespace {

using json = nlohmann::json;

TEST(NetOp, WaitsForTheRequestsInFlightWithoutRunningFramesAndListsWhatWasAsked) {
    test::LoopbackServer server;
    ASSERT_TRUE(server.ok());
    server.Serve("/config.json", "{}");
    server.Serve("/slow", "{}");
    server.SetFault("/slow", test::LoopbackFault::Stall);

    Log::SetEcho(false);
    AppOptions options = FinishedGame();
    options.demo = true;
    GameApp app(options);
    app.Start();
    Driver driver(app);

    std::optional<HttpResponse> answer;
    HttpRequest request;
    request.method = "POST";
    request.url = server.Url("/config.json");
    request.form = {{"udid", "a&b"}};
    app.http().Send(request, [&](const HttpResponse& r) { answer = r; });
    // Read after Start and Send, so a frame run by the net op itself is the one thing left to
    // change it.
    const long frameBefore = app.scene().time().frameCount;

    json reply = json::parse(driver.HandleLine(R"({"op":"net","wait":10})"));
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["pending"], 0);
    ASSERT_EQ(reply["requests"].size(), 1u);
    EXPECT_EQ(reply["requests"][0], (json{{"method", "POST"},
                                          {"url", request.url},
                                          {"form", json::array({json::array({"udid", "a&b"})})}}));
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(app.scene().time().frameCount, frameBefore);

    // A wait that ends first answers what is still in flight; the list is drained.
    request.method = "GET";
    request.url = server.Url("/slow");
    request.timeoutSeconds = 5;
    app.http().Send(request, [](const HttpResponse&) {});
    // The wait of 0.05 s is far below the request's 5 s timeout, so the stalled GET is still
    // pending. Only it is listed, because the first reply already handed over the POST.
    reply = json::parse(driver.HandleLine(R"({"op":"net","wait":0.05})"));
    EXPECT_EQ(reply["pending"], 1);
    EXPECT_EQ(reply["requests"].size(), 1u);
    reply = json::parse(driver.HandleLine(R"({"op":"net"})"));
    EXPECT_EQ(reply["requests"].size(), 0u);

    // With 10 accepted above, these fall outside the range at either end or have the wrong type.
    for (const char* bad :
         {R"({"op":"net","wait":-1})", R"({"op":"net","wait":61})", R"({"op":"net","wait":"1"})"}) {
        reply = json::parse(driver.HandleLine(bad));
        EXPECT_EQ(reply["ok"], false) << bad;
    }
    app.Quit();
    Log::SetEcho(true);
}

}  // namespace
}  // namespace mf
