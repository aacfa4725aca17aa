#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mf {

// Names one request of a client; 0 never names a request.
using HttpRequestId = std::uint64_t;

// One HTTP request as the game describes it.
struct HttpRequest {
    // "GET" or "POST".
    std::string method = "GET";
    // Absolute http:// or https:// address.
    std::string url;
    // Fields of a form POST, sent url-encoded in this order.
    std::vector<std::pair<std::string, std::string>> form;
    // Extra request headers (name, value).
    std::vector<std::pair<std::string, std::string>> headers;
    // Limit for the whole transfer; zero or less means no overall limit (connecting is still bounded).
    double timeoutSeconds = 10;
    // The transfer is abandoned as "too large" once the body grows past this.
    std::size_t maxResponseBytes = std::size_t{4} << 20;
};

// The outcome of one request.
struct HttpResponse {
    // The transfer succeeded and the status is 2xx.
    bool ok = false;
    // HTTP status, 0 when no answer arrived.
    long status = 0;
    std::string body;
    // Empty when ok; otherwise "timeout", "too large", "unsupported scheme", "plain http only to
    // this machine", "redirect leaves https", "too many redirects", "HTTP 404", or the transport's
    // own message.
    std::string error;
};

// Asynchronous HTTP client used from the one game thread: Send starts a request, Poll (once per
// frame) moves transfers on and delivers completions. A callback runs only from inside Poll, never
// from Send or Cancel, and may itself Send or Cancel (but not Poll).
class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    virtual ~HttpClient() = default;

    // Starts a request. A request that may not be made (bad scheme, bad method) is not sent; its
    // failure still arrives through the callback on the next Poll.
    virtual HttpRequestId Send(HttpRequest request, Callback done) = 0;
    // Drops a request; its callback is never called. Unknown or finished ids are ignored.
    virtual void Cancel(HttpRequestId id) = 0;
    // Moves transfers on without blocking and delivers the finished ones.
    virtual void Poll() = 0;
    // Requests sent whose callback has not run yet and that were not cancelled.
    virtual std::size_t Pending() const = 0;
};

// Why a request may not be made, or empty when it may: the method must be GET or POST and the url
// an https address without control characters or blanks; plain http only to a loopback host
// (127.0.0.0/8, ::1, localhost), which is where tests serve from.
std::string HttpRequestProblem(const HttpRequest& request);

// Why a redirect from `from` to `to` may not be followed, or empty when it may: the target must be
// a url a request may be made to, and an https request stays https.
std::string RedirectProblem(std::string_view from, std::string_view to);

// The host part of an http or https url as curl reads it (lower case, IPv6 without brackets);
// empty when the url has none.
std::string UrlHost(std::string_view url);

// The host is this machine: 127.0.0.0/8, ::1 or localhost.
bool IsLoopbackHost(std::string_view host);

// A url cut to a readable length with control characters shown as '?', for log lines.
std::string UrlForLog(std::string_view url);

}  // namespace mf
