/*
 * Decides whether a url may be requested and prepares urls for log lines, without doing any
 * network work. Request and redirect checks both end in UrlProblem, which takes the host from
 * UrlHost and asks IsLoopbackHost whether plain http is allowed for it. The checks return an empty
 * string for "allowed" and otherwise the reason as text. No state is kept between calls.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <cctype>

namespace mf {
namespace {
constexpr std::size_t kMaxLoggedUrl = 200;

// Lowers only `text`, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

std::string UrlProblem(std::string_view url) {
    for (unsigned char c : url) {
        // A blank or control character would be passed on or cut differently by each layer below.
        if (c <= 0x20 || c == 0x7f) return "bad url";
    }
    const bool https = StartsWithNoCase(url, "https://");
    if (!https && !StartsWithNoCase(url, "http://")) return "unsupported scheme";
    const std::string host = UrlHost(url);
    if (host.empty()) return "bad url";
    // Plain http can be read and changed on the way; only this machine is trusted without TLS.
    if (!https && !IsLoopbackHost(host)) return "plain http only to this machine";
    return {};
}
}  // namespace

std::string UrlHost(std::string_view url) {
    // curl's own parser, so the host checked here is the host curl connects to.
    CURLU* parsed = curl_url();
    if (!parsed) return {};
    std::string text(url);
    std::string host;
    // Flags of 0 make curl refuse a url without a scheme instead of guessing one; the host then
    // stays empty.
    if (curl_url_set(parsed, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) host = part;
        curl_free(part);
    }
    curl_url_cleanup(parsed);
    // IsLoopbackHost compares exactly, so "LOCALHOST" must be lowered and "[::1]" must lose its
    // brackets first.
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return host;
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    // A dotted IPv4 address in 127.0.0.0/8: four numbers of 0..255, the first 127.
    if (host.substr(0, 4) != "127.") return false;
    int parts = 0;
    std::size_t i = 0;
    // `<=` gives a trailing dot one more round: in "127.0.0." i reaches 8, the part is empty and
    // the host is refused.
    while (i <= host.size()) {
        std::size_t end = host.find('.', i);
        if (end == std::string_view::npos) end = host.size();
        std::string_view part = host.substr(i, end - i);
        // Three digits at most keep `value` under 1000, so it cannot overflow.
        if (part.empty() || part.size() > 3) return false;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value > 255) return false;
        ++parts;
        i = end + 1;
    }
    // Short forms such as "127.1" have only two parts and are refused.
    return parts == 4;
}

std::string HttpRequestProblem(const HttpRequest& request) {
    if (request.method != "GET" && request.method != "POST") return "unsupported method";
    return UrlProblem(request.url);
}

std::string RedirectProblem(std::string_view from, std::string_view to) {
    // Tested first because UrlProblem alone would accept plain http to a loopback host.
    if (StartsWithNoCase(from, "https://") && StartsWithNoCase(to, "http://")) return "redirect leaves https";
    return UrlProblem(to);
}

std::string UrlForLog(std::string_view url) {
    std::string out;
    const std::size_t n = url.size() < kMaxLoggedUrl ? url.size() : kMaxLoggedUrl;
    out.reserve(n + 3);
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        // A line break in the url would otherwise split the log line.
        out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
    }
    if (n < url.size()) out.append("...");
    return out;
}

}  // namespace mf
