#pragma once
#include <httplib.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mf::test {

// What a path of the loopback server answers instead of its served body.
enum class LoopbackFault {
    None,              // the served body, 200, with its length
    Status500,         // 500 with a short text body
    Status404,         // 404 with a short text body
    Stall,             // nothing for 15 s (cut short when the server stops), then the body
    ShortBody,         // declares a length longer than the body it sends, then closes
    CutNoLength,       // half of the body with no declared length, then closes
    HtmlPage,          // 200 with an HTML sign-in page, as a captive portal answers
    Drip,              // the body one byte at a time, 50 ms apart
    Huge,              // 5 MiB of body, sent in chunks without a declared length
    DeepNesting,       // 100,000 nested JSON arrays
    RedirectToScheme,  // 302 to the same path under another scheme (ftp://)
};

// A real HTTP server on 127.0.0.1 (a free port) in the test process, for code that talks to the
// network: each path serves a body or injects a fault, and every request it saw is kept. Stops, and
// cuts stalls and drips short, when destroyed.
class LoopbackServer {
  public:
    // One request as the server saw it.
    struct Seen {
        std::string method;
        std::string path;
        std::string body;
        std::multimap<std::string, std::string> headers;
    };
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    static constexpr double kStallSeconds = 15;
    static constexpr std::size_t kHugeBytes = std::size_t{5} << 20;
    static constexpr int kDeepLevels = 100000;

    // Binds and starts listening; check ok() before use.
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool ok() const { return m_port > 0 && m_server.is_running(); }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(const std::string& path) const;

    // GET and POST of `path` answer `body` (200) from now on; the path's fault is cleared.
    void Serve(const std::string& path, std::string body, std::string contentType = "application/json");
    // The path answers with `fault` (built from its served body where the fault sends one).
    void SetFault(const std::string& path, LoopbackFault fault);
    // The path answers 302 to `target`.
    void Redirect(const std::string& path, std::string target);
    // The path is answered by `handler` (any method); replaces body and fault.
    void Handle(const std::string& path, Handler handler);
    // The path is unknown again: 404.
    void Forget(const std::string& path);

    // Requests seen so far (all paths), oldest first.
    std::vector<Seen> Requests() const;
    // How many requests reached `path`.
    int Hits(const std::string& path) const;
    // The server is shutting down: long handlers stop early.
    bool stopping() const { return m_stopping; }

  private:
    struct Route {
        std::string body;
        std::string contentType = "application/json";
        LoopbackFault fault = LoopbackFault::None;
        std::string redirect;
        Handler handler;
    };

    void Answer(const httplib::Request& request, httplib::Response& response);
    // Sleeps up to `seconds`, returning early (false) once the server stops.
    bool Sleep(double seconds) const;

    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    std::map<std::string, Route> m_routes;
    std::vector<Seen> m_seen;
};

// Short name of a fault for test traces.
const char* LoopbackFaultName(LoopbackFault fault);

}  // namespace mf::test
