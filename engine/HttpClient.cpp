/*
 * Judges whether a request may be made and turns a url into text fit for a log line; both
 * functions work from their arguments alone and keep no state.
 */
#include "engine/HttpClient.h"

#include <cctype>

namespace mf {
namespace {
constexpr std::size_t kMaxLoggedUrl = 200;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}
}  // namespace

std::string HttpRequestProblem(const HttpRequest& request) {
    if (request.method != "GET" && request.method != "POST") return "unsupported method";
    for (unsigned char c : request.url) {
        // A blank or control character would be passed on or cut differently by each layer below.
        if (c <= 0x20 || c == 0x7f) return "bad url";
    }
    if (!StartsWithNoCase(request.url, "http://") && !StartsWithNoCase(request.url, "https://")) {
        return "unsupported scheme";
    }
    return {};
}

std::string UrlForLog(std::string_view url) {
    std::string out;
    // A 250-character url keeps its first 200 characters and gains "...", hence the 3 extra bytes
    // reserved.
    const std::size_t n = url.size() < kMaxLoggedUrl ? url.size() : kMaxLoggedUrl;
    out.reserve(n + 3);
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        out.push_back(c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c));
    }
    if (n < url.size()) out.append("...");
    return out;
}

}  // namespace mf
