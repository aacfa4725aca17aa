/*
 * Checks which URLs and redirects may be requested, then runs the real curl client against a
 * loopback server that can be told to misbehave. The rule checks are plain function calls that
 * answer with a problem text, empty when the URL is allowed. The transfer tests share a fixture
 * that owns one server and one client; its Run helper turns the callback interface into a blocking
 * call by polling until a response arrives. Routes and faults must be set on the server before the
 * request is sent, because the server answers from them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "engine/CurlHttpClient.h"
#include "engine/Log.h"
#include "engine/RecordingHttpClient.h"
#include "tests/support/LoopbackServer.h"

using namespace std::chrono_literals;
using mf::test::LoopbackFault;
using mf::test::LoopbackServer;

namespace {

TEST(HttpUrlRules, PlainHttpOnlyToThisMachineAndHttpsStaysHttpsAcrossRedirects) {
    struct Case {
        const char* url;
        const char* problem;
    };
    const Case requests[] = {
        {"https://config.example.test/v3/config.json", ""},
        {"http://127.0.0.1:8080/config.json", ""},
        {"http://127.45.3.2/x", ""},
        {"http://localhost:1/x", ""},
        {"http://LOCALHOST/x", ""},
        {"http://[::1]:99/x", ""},
        {"http://config.example.test/config.json", "plain http only to this machine"},
        {"http://127.0.0.1.example.test/x", "plain http only to this machine"},
        {"http://127.0.0.1@config.example.test/x", "plain http only to this machine"},
        {"http://128.0.0.1/x", "plain http only to this machine"},
        {"http://127.0.0.256/x", "plain http only to this machine"},
        {"http://[::2]/x", "plain http only to this machine"},
        {"ftp://127.0.0.1/x", "unsupported scheme"},
    };
    for (const Case& c : requests) {
        SCOPED_TRACE(c.url);
        mf::HttpRequest request;
        request.url = c.url;
        EXPECT_EQ(mf::HttpRequestProblem(request), c.problem);
    }

    struct Redirect {
        const char* from;
        const char* to;
        const char* problem;
    };
    // Leaving https is refused even towards loopback, where plain http would be fine as a first
    // request. The scheme is judged before that rule: https to ftp reports the unsupported scheme,
    // not the loss of https.
    const Redirect redirects[] = {
        {"https://a.test/x", "https://b.test/y", ""},
        {"https://a.test/x", "http://b.test/y", "redirect leaves https"},
        {"https://127.0.0.1/x", "http://127.0.0.1/y", "redirect leaves https"},
        {"http://127.0.0.1/x", "https://b.test/y", ""},
        {"http://127.0.0.1/x", "http://127.0.0.1:81/y", ""},
        {"http://127.0.0.1/x", "http://b.test/y", "plain http only to this machine"},
        {"http://127.0.0.1/x", "file:///etc/passwd", "unsupported scheme"},
        {"https://a.test/x", "ftp://a.test/y", "unsupported scheme"},
    };
    for (const Redirect& r : redirects) {
        SCOPED_TRACE(std::string(r.from) + " -> " + r.to);
        EXPECT_EQ(mf::RedirectProblem(r.from, r.to), r.problem);
    }
}

class HttpFaultsTest : public ::testing::Test {
  protected:
    // A failed ASSERT here makes gtest skip the test body, so no case runs against a server that
    // did not start. TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(m_server.ok());
        mf::Log::SetEcho(false);
    }
    void TearDown() override {
        // Drops the client while the server is still up and echo is still off.
        m_client.reset();
        mf::Log::SetEcho(true);
    }

    // Sends one request and blocks until its callback has stored a response. Without one, the
    // expectation fails and a default response is returned, so the caller's own checks still run.
    mf::HttpResponse Run(mf::HttpRequest request) {
        std::optional<mf::HttpResponse> result;
        m_client->Send(std::move(request), [&](const mf::HttpResponse& r) { result = r; });
        // Bounded well past any limit a case sets.
        for (int i = 0; i < 2000 && !result; ++i) {
            // Transfers advance through Poll, so the wait has to keep calling it. 2000 rounds of 2
            // ms give at least 4 s, against case limits of 0.6 s and less.
            m_client->Poll();
            std::this_thread::sleep_for(2ms);
        }
        EXPECT_TRUE(result.has_value());
        return result.value_or(mf::HttpResponse{});
    }

    // Declared before the client so that it is destroyed after it.
    LoopbackServer m_server;
    std::unique_ptr<mf::CurlHttpClient> m_client = std::make_unique<mf::CurlHttpClient>();
};

TEST_F(HttpFaultsTest, EveryInjectedFaultEndsInAFailureOrABodyTheReaderMustJudge) {
    const std::string good = R"({"DefaultValues":{"interstitials_frequency":"45"}})";
    struct Case {
        LoopbackFault fault;
        bool ok;            // the transfer itself succeeds; the body is then the reader's to judge
        const char* error;  // exact text, or nullptr for any non-empty text
    };
    // An ok of true says only that the transfer ended properly. A body cut off without a declared
    // length counts as ok, since the closing connection is then the sole sign of its end; a web
    // page or absurdly nested text is likewise a complete transfer.
    const Case cases[] = {
        {LoopbackFault::None, true, ""},
        {LoopbackFault::Status500, false, "HTTP 500"},
        {LoopbackFault::Status404, false, "HTTP 404"},
        {LoopbackFault::Stall, false, "timeout"},
        {LoopbackFault::ShortBody, false, nullptr},
        {LoopbackFault::CutNoLength, true, ""},
        {LoopbackFault::HtmlPage, true, ""},
        {LoopbackFault::Drip, false, "timeout"},
        {LoopbackFault::Huge, false, "too large"},
        {LoopbackFault::DeepNesting, true, ""},
        {LoopbackFault::RedirectToScheme, false, "unsupported scheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(mf::test::LoopbackFaultName(c.fault));
        // Both calls are repeated for each case because the cases share one path on one server,
        // and the fault of the previous case must be replaced.
        m_server.Serve("/config.json", good);
        m_server.SetFault("/config.json", c.fault);
        mf::HttpRequest request;
        request.url = m_server.Url("/config.json");
        request.timeoutSeconds = 0.6;
        // 1 << 20 is 1,048,576 bytes, the cap that the Huge case has to run into.
        request.maxResponseBytes = 1 << 20;
        const auto started = std::chrono::steady_clock::now();
        // Run takes its request by value, so the copy here stays intact for the size check below.
        mf::HttpResponse r = Run(request);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
        EXPECT_EQ(r.ok, c.ok);
        if (c.error) {
            EXPECT_EQ(r.error, c.error);
        } else {
            EXPECT_FALSE(r.error.empty());
        }
        if (!r.ok) {
            // A failed transfer may still hand over part of a body, but not more than the cap.
            EXPECT_EQ(r.body.size() <= request.maxResponseBytes, true);
        }
        if (c.fault == LoopbackFault::None) {
            EXPECT_EQ(r.body, good);
        }
        if (c.fault == LoopbackFault::CutNoLength) {
            // The good text is 50 characters long, so the first 25 must arrive unchanged.
            EXPECT_EQ(r.body, good.substr(0, good.size() / 2));
        }
    }
}

TEST_F(HttpFaultsTest, RedirectsAreFollowedOnlyToAllowedTargetsWithinTheOneTimeLimit) {
    m_server.Serve("/config.json", "{}");
    m_server.Redirect("/moved", "/config.json");
    m_server.Redirect("/away", "http://config.example.test/config.json");
    m_server.Redirect("/loop", "/loop");
    // This redirect itself is answered promptly; the delay sits on its target, so a limit that
    // covered just the first hop would not catch it.
    m_server.Redirect("/to-stall", "/stall");
    m_server.Serve("/stall", "{}");
    m_server.SetFault("/stall", LoopbackFault::Stall);

    mf::HttpRequest request;
    request.timeoutSeconds = 0.5;
    request.url = m_server.Url("/moved");
    mf::HttpResponse moved = Run(request);
    EXPECT_TRUE(moved.ok) << moved.error;
    EXPECT_EQ(moved.body, "{}");

    request.url = m_server.Url("/away");
    mf::HttpResponse away = Run(request);
    EXPECT_FALSE(away.ok);
    EXPECT_EQ(away.error, "plain http only to this machine");
    // The refused redirect must not leak its own response body to the caller.
    EXPECT_EQ(away.body, "");

    request.url = m_server.Url("/loop");
    EXPECT_EQ(Run(request).error, "too many redirects");
    // One hit for the original request and one for each redirect followed; the redirect that
    // exceeds the limit is not requested.
    EXPECT_EQ(m_server.Hits("/loop"), 1 + mf::CurlHttpClient::kMaxRedirects);

    request.url = m_server.Url("/to-stall");
    EXPECT_EQ(Run(request).error, "timeout");
}

TEST_F(HttpFaultsTest, RecordingClientKeepsWhatWasAskedAndPassesItOn) {
    m_server.Serve("/track", "ok");
    // The recorder takes ownership of a client of its own, so this test leaves the fixture's
    // client idle.
    mf::RecordingHttpClient recording(std::make_unique<mf::CurlHttpClient>());
    std::optional<mf::HttpResponse> result;
    mf::HttpRequest request;
    request.method = "POST";
    request.url = m_server.Url("/track");
    request.form = {{"udid", "u 1"}, {"id", "7"}};
    recording.Send(request, [&](const mf::HttpResponse& r) { result = r; });
    EXPECT_EQ(recording.Pending(), 1u);
    for (int i = 0; i < 1000 && !result; ++i) {
        recording.Poll();
        std::this_thread::sleep_for(2ms);
    }
    // Fatal on failure, because the next lines dereference the result.
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok);
    auto made = recording.TakeRequests();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].method, "POST");
    EXPECT_EQ(made[0].url, request.url);
    EXPECT_EQ(made[0].form, request.form);
    // Taking the requests also empties the record, so a second take finds nothing.
    EXPECT_TRUE(recording.TakeRequests().empty());
    ASSERT_EQ(m_server.Requests().size(), 1u);
    // Form fields are joined in the order given and percent-encoded: the space in "u 1" becomes
    // %20, which gives u%201, not a plus sign.
    EXPECT_EQ(m_server.Requests()[0].body, "udid=u%201&id=7");
}

}  // namespace
