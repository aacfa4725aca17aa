/*
 * Runs an HTTP server on its own thread and answers from a table of routes keyed by path. Test
 * threads edit the table and read the request log, while the server's worker threads come in
 * through Answer, which logs the request and copies the route under the same mutex, then responds
 * with the lock released. A route's handler wins over its redirect, and the redirect over its
 * fault. Shutdown raises an atomic flag that the slow answers poll, then stops the listener and
 * joins its thread.
 */
#include "tests/support/LoopbackServer.h"

#include <chrono>
#include <memory>

namespace mf::test {

using namespace std::chrono_literals;

LoopbackServer::LoopbackServer() {
    m_server.set_keep_alive_timeout(1);
    // One request per connection: a body without a length then ends as the connection closes, at
    // once, instead of when the kept-alive connection times out.
    m_server.set_keep_alive_max_count(1);
    // Stalls and drips each hold a worker; enough of them that other requests never queue.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    // One catch-all pattern is registered per method and the path is looked up in Answer, so
    // routes can be added, changed or removed while the server is listening.
    auto answer = [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); };
    m_server.Get(".*", answer);
    m_server.Post(".*", answer);
    m_port = m_server.bind_to_any_port("127.0.0.1");
    // With no port the thread is never started, ok() stays false and the destructor finds nothing
    // to join.
    if (m_port <= 0) return;
    // The port is bound before this thread starts, so Url is valid once the constructor returns.
    // The loop below waits at most 500 x 10 ms = 5 s for the listener; after that the constructor
    // returns anyway and ok() tells the result.
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    // cpp-httplib 0.11 has no wait_until_ready.
    for (int i = 0; i < 500 && !m_server.is_running(); ++i) std::this_thread::sleep_for(10ms);
}

LoopbackServer::~LoopbackServer() {
    // The flag must be set before the join: the listening thread waits for its workers, and one
    // inside a stall would otherwise hold the destructor for up to 15 s.
    m_stopping = true;
    m_server.stop();
    if (m_thread.joinable()) m_thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackServer::Serve(const std::string& path, std::string body, std::string contentType) {
    std::lock_guard lock(m_mutex);
    Route& route = m_routes[path];
    // Starting from an empty route drops an earlier fault, redirect or handler. A request already
    // being answered is not disturbed, as it works on its own copy.
    route = Route{};
    route.body = std::move(body);
    route.contentType = std::move(contentType);
}

// Changes only the fault and keeps the body, so None brings the served body back. Call it after
// Serve, which would clear it. A path not known before gets a route with an empty body, and a
// handler or redirect on the path still takes precedence.
void LoopbackServer::SetFault(const std::string& path, LoopbackFault fault) {
    std::lock_guard lock(m_mutex);
    m_routes[path].fault = fault;
}

void LoopbackServer::Redirect(const std::string& path, std::string target) {
    std::lock_guard lock(m_mutex);
    Route& route = m_routes[path];
    route = Route{};
    // An empty target counts as no redirect in Answer, and the path would then answer 200 with an
    // empty body.
    route.redirect = std::move(target);
}

void LoopbackServer::Handle(const std::string& path, Handler handler) {
    std::lock_guard lock(m_mutex);
    Route& route = m_routes[path];
    route = Route{};
    route.handler = std::move(handler);
}

// Only the route goes; requests already logged for the path still count in Hits.
void LoopbackServer::Forget(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_routes.erase(path);
}

// Returns a copy made under the lock, because workers may append to the log at any moment.
std::vector<LoopbackServer::Seen> LoopbackServer::Requests() const {
    std::lock_guard lock(m_mutex);
    return m_seen;
}

int LoopbackServer::Hits(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    int hits = 0;
    for (const Seen& s : m_seen) hits += s.path == path ? 1 : 0;
    return hits;
}

// Waits in 5 ms slices so that a stop is noticed quickly; 0.05 s is at most about ten of them.
// Zero or less does not wait and just reports whether the server is still running.
bool LoopbackServer::Sleep(double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (m_stopping) return false;
        std::this_thread::sleep_for(5ms);
    }
    return !m_stopping;
}

void LoopbackServer::Answer(const httplib::Request& req, httplib::Response& res) {
    // The route is copied so that the lock is not held through a stall or a handler. A handler may
    // thus call Serve or Hits itself; with the lock held that would deadlock, as the mutex is not
    // recursive.
    Route route;
    bool known = false;
    {
        std::lock_guard lock(m_mutex);
        // Logged before the lookup, so requests answered 404 are counted too. The copied header
        // map keeps repeated headers but compares names by case, unlike the library's own map.
        Seen seen{req.method, req.path, req.body, {}};
        for (const auto& [name, value] : req.headers) seen.headers.emplace(name, value);
        m_seen.push_back(std::move(seen));
        auto found = m_routes.find(req.path);
        if (found != m_routes.end()) {
            route = found->second;
            known = true;
        }
    }
    if (!known) {
        res.status = 404;
        res.set_content("not here", "text/plain");
        return;
    }
    if (route.handler) {
        route.handler(req, res);
        return;
    }
    if (!route.redirect.empty()) {
        res.status = 302;
        res.set_header("Location", route.redirect);
        // With a length the client need not wait for the server to close.
        res.set_content("moved", "text/plain");
        return;
    }
    // The content providers below run after this method has returned and the local route is gone;
    // sharing ownership keeps the body alive until the last of them is released.
    auto shared = std::make_shared<std::string>(std::move(route.body));
    switch (route.fault) {
        case LoopbackFault::None:
            res.set_content(*shared, route.contentType);
            return;
        case LoopbackFault::Status500:
            res.status = 500;
            res.set_content("internal error", "text/plain");
            return;
        case LoopbackFault::Status404:
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        case LoopbackFault::Stall:
            Sleep(kStallSeconds);
            res.set_content(*shared, route.contentType);
            return;
        case LoopbackFault::ShortBody:
            // A body of 300 bytes is declared as 400: the first call sends all 300, the next comes
            // with offset 300 and returns false, which makes the library drop the connection.
            res.set_content_provider(shared->size() + 100, route.contentType,
                                     [shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset < shared->size())
                                             return sink.write(shared->data() + offset,
                                                               shared->size() - offset);
                                         return false;  // the rest never comes: the connection closes
                                     });
            return;
        case LoopbackFault::CutNoLength: {
            // Rounds down: 301 bytes send 150, and a one-byte body sends nothing.
            const std::size_t half = shared->size() / 2;
            // Without a length the end of the body is the end of the connection.
            res.set_header("Connection", "close");
            res.set_content_provider(route.contentType,
                                     [shared, half](std::size_t offset, httplib::DataSink& sink) {
                                         if (offset < half)
                                             return sink.write(shared->data() + offset, half - offset);
                                         // Ends the body in the normal way, so nothing in the HTTP
                                         // exchange tells the client that half is missing.
                                         sink.done();
                                         return true;
                                     });
            return;
        }
        case LoopbackFault::HtmlPage:
            res.set_content(
                "<!DOCTYPE html><html><head><title>Sign in</title></head><body><form action=\"/login\">"
                "<input name=\"user\"></form></body></html>",
                "text/html");
            return;
        case LoopbackFault::Drip:
            res.set_header("Connection", "close");
            res.set_content_provider(route.contentType,
                                     [this, shared](std::size_t offset, httplib::DataSink& sink) {
                                         if (offset >= shared->size()) {
                                             sink.done();
                                             return true;
                                         }
                                         // The pause comes before each byte, so 200 bytes take at
                                         // least 10 s. A stop during the pause aborts the answer.
                                         if (!Sleep(0.05)) return false;
                                         return sink.write(shared->data() + offset, 1);
                                     });
            return;
        case LoopbackFault::Huge:
            res.set_chunked_content_provider(route.contentType,
                                             [this](std::size_t offset, httplib::DataSink& sink) {
                                                 // The offset grows by 64 KiB per call, so 80 chunks
                                                 // make up the 5 MiB. The served body is not used;
                                                 // the spaces are plain whitespace to a JSON parser.
                                                 if (offset >= kHugeBytes || m_stopping) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 const std::string chunk(64 * 1024, ' ');
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
            return;
        case LoopbackFault::DeepNesting: {
            // The brackets balance, so the text is valid JSON of 200,000 bytes and only its depth
            // is unusual.
            std::string deep(kDeepLevels, '[');
            deep.append(kDeepLevels, ']');
            res.set_content(deep, "application/json");
            return;
        }
        case LoopbackFault::RedirectToScheme:
            res.status = 302;
            res.set_header("Location", "ftp://127.0.0.1:" + std::to_string(m_port) + req.path);
            res.set_content("moved", "text/plain");
            return;
    }
}

const char* LoopbackFaultName(LoopbackFault fault) {
    switch (fault) {
        case LoopbackFault::None:
            return "none";
        case LoopbackFault::Status500:
            return "500";
        case LoopbackFault::Status404:
            return "404";
        case LoopbackFault::Stall:
            return "stall";
        case LoopbackFault::ShortBody:
            return "declared length longer than the body";
        case LoopbackFault::CutNoLength:
            return "body cut with no length";
        case LoopbackFault::HtmlPage:
            return "HTML page answered 200";
        case LoopbackFault::Drip:
            return "one-byte drip";
        case LoopbackFault::Huge:
            return "5 MiB body";
        case LoopbackFault::DeepNesting:
            return "100,000 levels of nesting";
        case LoopbackFault::RedirectToScheme:
            return "redirect to another scheme";
    }
    // Reached only by a value outside the enum. Without a default label compilers can warn when a
    // new fault has no name here.
    return "?";
}

}  // namespace mf::test
