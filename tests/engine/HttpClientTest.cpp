/*
 * Runs the curl client against a live httplib server on the loopback address, and the fake client
 * against canned answers. The fixture listens on a thread of its own, while the test thread calls
 * Send and then Poll in a loop, as a game's frame loop would; callbacks are expected from Poll and
 * not from Send. The fake is held to the same order of calls, and adds control over what is
 * answered and when. The last test covers how a URL is shortened for the log.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/CurlHttpClient.h"
#include "engine/FakeHttpClient.h"
#include "engine/Log.h"

using namespace std::chrono_literals;

namespace {

// Far above the 1024-byte limit of most requests here and exactly the limit of one, so both sides
// of the size check are reached.
constexpr std::size_t kBigBody = 64 * 1024;

// A real server on 127.0.0.1 with one route per behaviour the client has to handle.
class CurlHttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_server.set_keep_alive_timeout(1);
        // Each kept-alive connection holds a worker; enough of them that no request queues on a small
        // machine.
        m_server.new_task_queue = [] { return new httplib::ThreadPool(16); };
        m_server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        m_server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("gone", "text/plain");
        });
        m_server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kBigBody, 'x'), "text/plain");
        });
        m_server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            // A chunked reply announces no length, so the client can notice the excess only while
            // the body arrives. The provider is called again with a growing offset: 16 chunks of
            // 4096 make 65536, and the next call ends the body.
            res.set_chunked_content_provider("text/plain", [](std::size_t offset, httplib::DataSink& sink) {
                if (offset >= kBigBody) {
                    sink.done();
                    return true;
                }
                std::string chunk(4096, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // Sleeps up to 300 x 10 ms, about 3 s: longer than the 0.3 s timeout that is tested,
        // shorter than the 5 s given to other requests.
        m_server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Bounded, and cut short at tear-down so the server stops promptly.
            for (int i = 0; i < 300 && !m_stopping; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        m_server.Get("/redirect",
                     [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        m_server.Get("/redirect-to-file", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "file:///etc/passwd");
            // Without a body length the client would wait for the server to close.
            res.set_content("moved", "text/plain");
        });
        m_server.Get("/redirect-loop", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/redirect-loop");
            res.set_content("moved", "text/plain");
        });
        m_server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test reads the copy on its own, so
            // both take this lock.
            std::lock_guard lock(m_mutex);
            m_lastPost = req;
            res.set_content("{\"success\":true}", "application/json");
        });

        // Binding before the thread starts means the port is known, and connections have somewhere
        // to go, before any URL is built. listen_after_bind then blocks its thread until stop().
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        for (int i = 0; i < 500 && !m_server.is_running(); ++i) std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(m_server.is_running());
    }

    void TearDown() override {
        // The client goes first so its kept-alive connections close before the server waits on them.
        m_client.reset();
        // Set before stop(), so a /slow handler still sleeping leaves its loop at the next 10 ms
        // step instead of holding up the join.
        m_stopping = true;
        m_server.stop();
        // GoogleTest runs TearDown even after a fatal failure in SetUp, when the thread may not
        // have been started; joining it then would throw.
        if (m_thread.joinable()) m_thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // Polls as a frame loop would until done() holds, for at most five seconds.
    template <class Done>
    bool PollUntil(Done done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            m_client->Poll();
            std::this_thread::sleep_for(5ms);
        }
        // Asked once more, so a request that finished in the very last Poll still counts.
        return done();
    }

    // Sends one request and polls until its callback has filled the result. The result is empty if
    // polling gave up first, so callers check it before reading it.
    std::optional<mf::HttpResponse> Run(mf::HttpRequest request) {
        std::optional<mf::HttpResponse> result;
        m_client->Send(std::move(request), [&](const mf::HttpResponse& r) { result = r; });
        PollUntil([&] { return result.has_value(); });
        return result;
    }

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    // Written by the test thread and read by server threads, hence atomic.
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    httplib::Request m_lastPost;
    std::unique_ptr<mf::CurlHttpClient> m_client = std::make_unique<mf::CurlHttpClient>();
};

TEST_F(CurlHttpClientTest, RequestsInFlightTogetherEachGetTheirOwnOutcome) {
    struct Case {
        const char* path;
        double timeoutSeconds;
        std::size_t maxResponseBytes;
        bool ok;
        long status;
        const char* body;
        const char* error;  // exact text, or nullptr for "any non-empty text"
    };
    // The limit is inclusive: 65536 bytes fail at 1024 but pass at 65536. A reply cut for its size
    // keeps its status 200 but loses its body, while a 404 keeps its body and still is not ok.
    // Status 0 means that no reply came before the timeout. Refused redirects report the 302 they
    // stopped at. A null body is not compared in the loop.
    const Case cases[] = {
        {"/hello", 5, 1024, true, 200, "hello", ""},
        {"/redirect", 5, 1024, true, 200, "hello", ""},
        {"/missing", 5, 1024, false, 404, "gone", "HTTP 404"},
        {"/big", 5, 1024, false, 200, "", "too large"},
        {"/big-chunked", 5, 1024, false, 200, "", "too large"},
        {"/big", 5, kBigBody, true, 200, nullptr, ""},
        {"/slow", 0.3, 1024, false, 0, "", "timeout"},
        {"/redirect-to-file", 5, 1024, false, 302, "", nullptr},
        {"/redirect-loop", 5, 1024, false, 302, "", nullptr},
    };
    // All at once, through one client. The server's short listen queue may make a connection or two
    // retry after a second; the wait below allows for that.
    constexpr std::size_t kCount = std::size(cases);
    std::optional<mf::HttpResponse> results[kCount];
    for (std::size_t i = 0; i < kCount; ++i) {
        mf::HttpRequest request;
        request.url = Url(cases[i].path);
        request.timeoutSeconds = cases[i].timeoutSeconds;
        request.maxResponseBytes = cases[i].maxResponseBytes;
        // i is captured by value because the loop has moved on by the time callbacks run in Poll;
        // each result then lands beside its own case, in whatever order requests finish.
        m_client->Send(request, [&results, i](const mf::HttpResponse& r) { results[i] = r; });
    }
    // No Poll has run yet, so even requests that will fail are still counted.
    EXPECT_EQ(m_client->Pending(), kCount);
    ASSERT_TRUE(PollUntil([&] {
        for (const auto& r : results)
            if (!r) return false;
        return true;
    }));
    EXPECT_EQ(m_client->Pending(), 0u);

    for (std::size_t i = 0; i < kCount; ++i) {
        const Case& c = cases[i];
        const mf::HttpResponse& r = *results[i];
        SCOPED_TRACE(c.path);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.status, c.status);
        if (c.body) {
            EXPECT_EQ(r.body, c.body);
        }
        if (c.error) {
            EXPECT_EQ(r.error, c.error);
        } else {
            EXPECT_FALSE(r.error.empty());
        }
    }
    // Case 5 is /big at its exact limit; its body is checked by length here.
    EXPECT_EQ(results[5]->body.size(), kBigBody);
}

TEST_F(CurlHttpClientTest, FormPostIsUrlEncodedInOrderWithALengthAndTheGivenHeaders) {
    mf::HttpRequest request;
    request.method = "POST";
    request.url = Url("/form");
    // Unescaped, "12&3=4" would be read as appId=12 and a second field 3=4. The brackets test a
    // field name that needs escaping, and the last value is one character of two UTF-8 bytes.
    request.form = {{"udid", "a b"}, {"appId", "12&3=4"}, {"placementIds[0]", "5"}, {"lang", "\xC3\xA9"}};
    request.headers = {{"X-Game", "mergeforge"}};
    auto response = Run(request);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->ok) << response->error;
    EXPECT_EQ(response->body, "{\"success\":true}");

    std::lock_guard lock(m_mutex);
    // A space becomes %20 and not a plus sign, and each UTF-8 byte is escaped by itself, giving
    // %C3%A9. The order is that of the form list.
    EXPECT_EQ(m_lastPost.body, "udid=a%20b&appId=12%263%3D4&placementIds%5B0%5D=5&lang=%C3%A9");
    for (const auto& [name, value] : request.form) EXPECT_EQ(m_lastPost.get_param_value(name.c_str()), value);
    EXPECT_EQ(m_lastPost.get_header_value("Content-Type"), "application/x-www-form-urlencoded");
    // The body goes out with its length and not in chunks.
    EXPECT_EQ(m_lastPost.get_header_value("Content-Length"), std::to_string(m_lastPost.body.size()));
    EXPECT_FALSE(m_lastPost.has_header("Transfer-Encoding"));
    EXPECT_EQ(m_lastPost.get_header_value("X-Game"), "mergeforge");
}

TEST_F(CurlHttpClientTest, RefusedConnectionIsReportedAsFailure) {
    // A socket bound but not listening answers every connection with a reset.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // Zeroed, so the port is 0 and the system picks a free one. getsockname reads it back in
    // network byte order, which is why ntohs is needed for the URL.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length), 0);

    mf::HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/hello";
    auto response = Run(request);
    // Closed only after the request has finished, so no other program can take the port and answer
    // meanwhile.
    close(fd);
    ASSERT_TRUE(response);
    EXPECT_FALSE(response->ok);
    EXPECT_EQ(response->status, 0);
    EXPECT_FALSE(response->error.empty());
}

TEST_F(CurlHttpClientTest, DisallowedRequestsFailOnTheNextPollWithoutATransfer) {
    struct Case {
        const char* method;
        std::string url;
        const char* error;
    };
    // An address without a scheme is refused too, although curl itself would guess one. The line
    // break comes behind a valid http scheme, so it is caught by a check of the URL's characters;
    // sent as it is, it could end the request line and add a header.
    const Case cases[] = {
        {"GET", "file:///etc/passwd", "unsupported scheme"},
        {"GET", "ftp://127.0.0.1:" + std::to_string(m_port) + "/hello", "unsupported scheme"},
        {"GET", "javascript:alert(1)", "unsupported scheme"},
        {"GET", "127.0.0.1/hello", "unsupported scheme"},
        {"GET", Url("/hello\r\nX-Injected: 1"), "bad url"},
        {"DELETE", Url("/hello"), "unsupported method"},
    };
    mf::Log::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        mf::Log::Clear();
        bool called = false;
        mf::HttpResponse result;
        mf::HttpRequest request;
        request.method = c.method;
        request.url = c.url;
        m_client->Send(request, [&](const mf::HttpResponse& r) {
            called = true;
            result = r;
        });
        EXPECT_FALSE(called) << "completions come only from Poll";
        // The refusal is logged during Send, one line for each request; the log was cleared at the
        // top of the loop, so earlier cases do not count.
        EXPECT_EQ(mf::Log::Buffered().size(), 1u);
        // A single Poll must be enough, since there is no transfer to wait for.
        m_client->Poll();
        ASSERT_TRUE(called);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.body, "");
        EXPECT_EQ(result.error, c.error);
    }
    mf::Log::SetEcho(true);
}

TEST_F(CurlHttpClientTest, CancelledRequestNeverCallsBack) {
    bool called = false;
    mf::HttpRequest request;
    request.url = Url("/hello");
    const mf::HttpRequestId cancelled =
        m_client->Send(request, [&](const mf::HttpResponse&) { called = true; });
    std::optional<mf::HttpResponse> other;
    // An identical request that is not cancelled gives the polling something to wait for, and
    // shows that cancelling one leaves the other alone.
    m_client->Send(request, [&](const mf::HttpResponse& r) { other = r; });
    m_client->Cancel(cancelled);
    m_client->Cancel(cancelled);  // a second cancel is harmless
    ASSERT_TRUE(PollUntil([&] { return other.has_value(); }));
    EXPECT_TRUE(other->ok);
    EXPECT_FALSE(called);
    EXPECT_EQ(m_client->Pending(), 0u);
}

TEST_F(CurlHttpClientTest, DestroyingTheClientDropsPendingRequestsSilently) {
    bool called = false;
    mf::HttpRequest request;
    request.url = Url("/slow");
    m_client->Send(request, [&](const mf::HttpResponse&) { called = true; });
    m_client->Poll();
    // Two kinds of pending request are dropped: the first waits on the server, the second is
    // already refused but has had no Poll to report it.
    request.url = "file:///etc/passwd";
    m_client->Send(request, [&](const mf::HttpResponse&) { called = true; });
    m_client.reset();
    EXPECT_FALSE(called);
}

TEST_F(CurlHttpClientTest, CallbackMaySendAndCancelOtherRequests) {
    mf::HttpRequest request;
    request.url = Url("/slow");
    // Longer than /slow takes to answer, so a timeout cannot be what ends this request.
    request.timeoutSeconds = 5;
    bool slowCalled = false;
    const mf::HttpRequestId slow =
        m_client->Send(request, [&](const mf::HttpResponse&) { slowCalled = true; });

    std::optional<mf::HttpResponse> second;
    request.url = Url("/hello");
    m_client->Send(request, [&](const mf::HttpResponse& first) {
        EXPECT_TRUE(first.ok);
        // This runs inside Poll, so the client's set of requests shrinks and grows while it is
        // delivering a result. Neither change may upset that delivery, and the new request must be
        // picked up by later polls.
        m_client->Cancel(slow);
        mf::HttpRequest next;
        next.url = Url("/redirect");
        m_client->Send(next, [&](const mf::HttpResponse& r) { second = r; });
    });
    ASSERT_TRUE(PollUntil([&] { return second.has_value(); }));
    EXPECT_EQ(second->body, "hello");
    EXPECT_FALSE(slowCalled);
    EXPECT_EQ(m_client->Pending(), 0u);
}

mf::HttpResponse Ok(std::string body) {
    return {true, 200, std::move(body), ""};
}

TEST(FakeHttpClient, CannedAnswersArriveOnTheNextPollAndRequestsAreRecorded) {
    mf::FakeHttpClient client;
    client.SetResponse("https://example.test/config.json", Ok("{}"));
    // The handler answers what has no canned response. The GET for config.json shows which comes
    // first: the handler would have given it HTTP 500, yet "{}" is expected.
    client.SetHandler([](const mf::HttpRequest& r) {
        return r.method == "POST" ? Ok("{\"success\":true}") : mf::HttpResponse{false, 500, "", "HTTP 500"};
    });

    std::vector<std::string> seen;
    auto record = [&](const mf::HttpResponse& r) { seen.push_back(r.ok ? r.body : r.error); };
    client.Send({"GET", "https://example.test/config.json", {}, {}, 1, 100}, record);
    client.Send({"POST", "https://example.test/track", {{"udid", "u"}}, {}, 1, 100}, record);
    client.Send({"GET", "https://example.test/other", {}, {}, 1, 100}, record);
    // The last field limits the reply to 1 byte; the canned "{}" has 2, so the fake reports "too
    // large" as the real client does.
    client.Send({"GET", "https://example.test/config.json", {}, {}, 1, 1}, record);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(client.Pending(), 4u);

    client.Poll();
    EXPECT_EQ(seen, (std::vector<std::string>{"{}", "{\"success\":true}", "HTTP 500", "too large"}));
    ASSERT_EQ(client.Requests().size(), 4u);
    EXPECT_EQ(client.Requests()[1].form[0].second, "u");
    EXPECT_EQ(client.Pending(), 0u);
}

TEST(FakeHttpClient, UnansweredAndRefusedRequestsFail) {
    mf::Log::SetEcho(false);
    mf::FakeHttpClient client;
    std::vector<std::string> errors;
    auto record = [&](const mf::HttpResponse& r) { errors.push_back(r.error); };
    client.Send({"GET", "https://example.test/nothing"}, record);
    client.Send({"GET", "file:///etc/passwd"}, record);
    client.Poll();
    EXPECT_EQ(errors, (std::vector<std::string>{"no canned response", "unsupported scheme"}));
    // Only the request with an allowed scheme is recorded; the refused one still gets its callback
    // but leaves no entry.
    EXPECT_EQ(client.Requests().size(), 1u);
    mf::Log::SetEcho(true);
}

TEST(FakeHttpClient, HeldRequestsFinishInTheOrderTheTestChooses) {
    mf::FakeHttpClient client;
    client.SetHandler([](const mf::HttpRequest& r) { return Ok(r.url); });
    // While holding, Poll delivers nothing and Deliver finishes one request by its id. Here a is
    // cancelled, c is delivered by hand, and b comes with the first Poll after the hold ends, so
    // the order is c, b.
    client.Hold(true);
    std::vector<std::string> order;
    auto record = [&](const mf::HttpResponse& r) { order.push_back(r.body); };
    const auto a = client.Send({"GET", "https://a.test/"}, record);
    const auto b = client.Send({"GET", "https://b.test/"}, record);
    const auto c = client.Send({"GET", "https://c.test/"}, record);
    client.Poll();
    EXPECT_TRUE(order.empty());
    client.Cancel(a);
    EXPECT_TRUE(client.Deliver(c));
    // False, because a was cancelled and is no longer pending.
    EXPECT_FALSE(client.Deliver(a));
    client.Hold(false);
    client.Poll();
    EXPECT_EQ(order, (std::vector<std::string>{"https://c.test/", "https://b.test/"}));
    EXPECT_EQ(client.PendingIds(), std::vector<mf::HttpRequestId>{});
    (void)b;
}

}  // namespace

namespace mf {
namespace {

// A ping's query carries the device id: the log line keeps the address and marks the cut.
TEST(UrlForLog, LeavesOutTheQueryAndMarksControlCharacters) {
    struct Case {
        const char* url;
        const char* logged;
    };
    // A query and a fragment are both cut and marked with the same "?...", while a control
    // character becomes a lone "?" and the rest of the path stays. The escape \x01 ends before q,
    // which is no hex digit.
    for (Case c : {Case{"https://a.example/click?device=1234&app=7", "https://a.example/click?..."},
                   Case{"https://a.example/path#token", "https://a.example/path?..."},
                   Case{"https://a.example/p\x01q", "https://a.example/p?q"},
                   Case{"https://a.example/plain", "https://a.example/plain"}})
        EXPECT_EQ(UrlForLog(c.url), c.logged) << c.url;
}

}  // namespace
}  // namespace mf
