/*
 * Runs HTTP requests on libcurl's multi interface, driven by repeated calls to Poll. Send either
 * starts a transfer or queues a refusal, and both end in Poll, so a callback never runs inside
 * Send. Begin configures a transfer for its current url and is used again by FollowRedirect for
 * each hop, with the same id and deadline. A request waits in the transfer map or in the refused
 * list; Cancel takes it out of either without calling back. Curl's resources are freed by Release,
 * which has to run before a Transfer is dropped.
 */
#include "engine/CurlHttpClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "engine/Log.h"

namespace mf {

// The state of one request across all its hops. Curl keeps raw pointers to this object and to its
// error buffer, so it must stay at one address while the handle lives; the map therefore holds it
// by unique_ptr. It has no destructor that frees the handle or the header list.
struct CurlHttpClient::Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    int redirects = 0;
    // When the request's overall limit runs out (steady clock); unset without a limit.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    Callback done;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {
std::once_flag g_curlInit;

// Past a day a limit means "effectively none"; the clamp keeps the conversion defined.
long Milliseconds(double seconds) {
    // Rounded up because curl reads a limit of 0 as "use the default": 0.0004 s becomes 1 ms, not
    // 0. The largest result, 86,400,000, fits a 32-bit long.
    return static_cast<long>(std::ceil(std::min(seconds, 86400.0) * 1000.0));
}

}  // namespace

// Curl's write callback; user is the Transfer given as CURLOPT_WRITEDATA. Returning fewer bytes
// than were offered makes curl abort the transfer with a write error, and tooLarge tells Poll the
// real cause. The body never exceeds maxBytes, so the subtraction cannot wrap: with a limit of
// 1000 and 900 held, a chunk of 100 is kept and one of 101 ends the transfer.
std::size_t CurlHttpClient::OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Checked as the bytes arrive, so a hostile server cannot make us hold more than the limit.
    if (n > transfer->maxBytes - transfer->body.size()) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.append(data, n);
    return n;
}

namespace {
// Joins the pairs as name=value with '&' between them. Both parts are percent-encoded, so a '&' or
// '=' inside a value cannot be taken for a separator: {"a", "x&y"} gives a=x%26y.
std::string EncodeForm(CURL* easy, const std::vector<std::pair<std::string, std::string>>& form) {
    std::string out;
    for (const auto& [name, value] : form) {
        if (!out.empty()) out.push_back('&');
        for (const std::string* part : {&name, &value}) {
            char* escaped = curl_easy_escape(easy, part->data(), static_cast<int>(part->size()));
            if (escaped) out.append(escaped);
            curl_free(escaped);
            if (part == &name) out.push_back('=');
        }
    }
    return out;
}
}  // namespace

CurlHttpClient::CurlHttpClient() {
    // Global initialisation is per process, so all clients share the one flag.
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
    if (!m_multi) Log::Line("Http: could not create the transfer set; every request will fail");
}

CurlHttpClient::~CurlHttpClient() {
    for (auto& [id, transfer] : m_transfers) Release(*transfer);
    m_transfers.clear();
    if (m_multi) curl_multi_cleanup(m_multi);
}

// Each request uses up an id, refused ones too, so the caller holds the id before its callback can
// run. A refusal is queued for Poll with its reason.
HttpRequestId CurlHttpClient::Send(HttpRequest request, Callback done) {
    const HttpRequestId id = m_nextId++;
    std::string problem = HttpRequestProblem(request);
    if (problem.empty() && !m_multi) problem = "http client unavailable";
    if (!problem.empty()) {
        Log::Write("Http: refused ", request.method, ' ', UrlForLog(request.url), ": ", problem);
        m_refused.push_back({id, std::move(done), std::move(problem)});
        return id;
    }

    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->maxBytes = request.maxResponseBytes;
    transfer->done = std::move(done);
    // The deadline is fixed once here and not renewed by redirects. A timeout of 0 or less leaves
    // it unset, and then only connecting is bounded.
    if (request.timeoutSeconds > 0) {
        transfer->deadline = std::chrono::steady_clock::now() +
                             std::chrono::milliseconds(Milliseconds(request.timeoutSeconds));
    }
    transfer->request = std::move(request);
    if (!Begin(*transfer)) {
        Log::Write("Http: could not start ", UrlForLog(transfer->request.url));
        Callback callback = std::move(transfer->done);
        Release(*transfer);
        m_refused.push_back({id, std::move(callback), "http client unavailable"});
        return id;
    }
    m_transfers.emplace(id, std::move(transfer));
    return id;
}

bool CurlHttpClient::Begin(Transfer& transfer) {
    const HttpRequest& request = transfer.request;
    // After a redirect the easy handle is still there and is reused; options set for the hop
    // before stay in force unless they are set again below.
    if (!transfer.easy) transfer.easy = curl_easy_init();
    CURL* easy = transfer.easy;
    if (!easy) return false;
    // The redirect's own body is dropped, so the size limit counts afresh for the target.
    transfer.body.clear();
    transfer.tooLarge = false;
    transfer.errorText[0] = '\0';

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // Redirects come back to Poll, which checks the target before it follows.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // The game thread must never get a signal from a resolver timing out.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    double connect = kConnectTimeoutSeconds;
    if (transfer.deadline) {
        // What is left of the request's limit after the hops before this one.
        const double left =
            std::chrono::duration<double>(*transfer.deadline - std::chrono::steady_clock::now()).count();
        const double limit = std::max(left, 0.001);
        // With a 30 s limit and 12 s spent on earlier hops, 18 s are left and connecting may take
        // 10; with 4 s left, connecting gets 4 as well. The floor of 1 ms keeps a deadline that
        // has just passed from turning into no limit.
        connect = std::min(connect, limit);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(limit));
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(connect));
    // A declared length over the limit ends the transfer before any body arrives.
    const auto declaredLimit = std::min<std::uint64_t>(request.maxResponseBytes, INT64_MAX);
    // This works only when the server declares a length; OnData covers the rest.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(declaredLimit));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);

    curl_slist_free_all(transfer.headers);
    transfer.headers = nullptr;
    for (const auto& [name, value] : request.headers) {
        std::string line = name + ": " + value;
        transfer.headers = curl_slist_append(transfer.headers, line.c_str());
    }
    if (request.method == "POST") {
        // Without this curl waits for a "100 Continue" on larger forms, a second lost per report.
        transfer.headers = curl_slist_append(transfer.headers, "Expect:");
        std::string body = EncodeForm(easy, request.form);
        // The size has to be set before the fields, because COPYPOSTFIELDS copies that many bytes
        // at once. The copy is what lets the local body go out of scope.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    } else {
        // Also turns a reused handle back from POST to GET after a redirect.
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    return curl_multi_add_handle(m_multi, easy) == CURLM_OK;
}

bool CurlHttpClient::FollowRedirect(Transfer& transfer, std::string& error) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    char* target = nullptr;
    curl_easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &target);
    // A 3xx without a target, such as 304, ends as a plain HTTP error.
    if (!target) {
        error = "HTTP " + std::to_string(status);
        return false;
    }
    // Five hops are followed and the sixth redirect fails.
    if (transfer.redirects >= kMaxRedirects) {
        error = "too many redirects";
        return false;
    }
    // Copied because the string belongs to the handle, which Begin is about to set up anew.
    std::string next = target;
    error = RedirectProblem(transfer.request.url, next);
    if (!error.empty()) {
        Log::Write("Http: redirect from ", UrlForLog(transfer.request.url), " to ", UrlForLog(next),
                   " not followed: ", error);
        return false;
    }
    if (transfer.deadline && std::chrono::steady_clock::now() >= *transfer.deadline) {
        error = "timeout";
        return false;
    }
    ++transfer.redirects;
    transfer.request.url = std::move(next);
    // As browsers do: 307 and 308 repeat the request as it was, the others fetch the target.
    if (status != 307 && status != 308) {
        transfer.request.method = "GET";
        transfer.request.form.clear();
    }
    // A handle that is still in the set cannot be added again, so it leaves before Begin adds it.
    curl_multi_remove_handle(m_multi, transfer.easy);
    if (!Begin(transfer)) {
        error = "http client unavailable";
        return false;
    }
    return true;
}

// Drops the request without calling back; an id that is unknown or already finished is ignored.
void CurlHttpClient::Cancel(HttpRequestId id) {
    auto found = m_transfers.find(id);
    if (found != m_transfers.end()) {
        Release(*found->second);
        m_transfers.erase(found);
        return;
    }
    std::erase_if(m_refused, [id](const Refused& r) { return r.id == id; });
}

void CurlHttpClient::Poll() {
    // Callbacks may send or cancel, so the ids due now are taken first and each is looked up again
    // just before its callback runs.
    std::vector<HttpRequestId> refused;
    for (const Refused& r : m_refused) refused.push_back(r.id);

    // Results are copied out before any handle is touched, since curl's messages do not survive
    // the removal of their handle.
    std::vector<std::pair<HttpRequestId, CURLcode>> finished;
    if (!m_transfers.empty()) {
        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
            if (transfer) finished.emplace_back(transfer->id, message->data.result);
        }
    }

    for (HttpRequestId id : refused) {
        auto found =
            std::find_if(m_refused.begin(), m_refused.end(), [id](const Refused& r) { return r.id == id; });
        if (found == m_refused.end()) continue;
        // The entry is erased before the call, because the callback may change m_refused and
        // invalidate the iterator. A request refused during a callback waits for the next Poll.
        Callback done = std::move(found->done);
        HttpResponse response;
        response.error = std::move(found->error);
        m_refused.erase(found);
        if (done) done(response);
    }

    for (const auto& [id, code] : finished) {
        auto found = m_transfers.find(id);
        if (found == m_transfers.end()) continue;
        // Taken out of the map first, so a callback that cancels its own id finds nothing and
        // Pending no longer counts it. A followed redirect puts it back under the same id.
        std::unique_ptr<Transfer> transfer = std::move(found->second);
        m_transfers.erase(found);

        HttpResponse response;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &response.status);
        std::string redirectError;
        bool redirected = false;
        if (code == CURLE_OK && !transfer->tooLarge && response.status >= 300 && response.status <= 399) {
            redirected = true;
            if (FollowRedirect(*transfer, redirectError)) {
                m_transfers.emplace(id, std::move(transfer));
                continue;
            }
        }
        // The order matters: a transfer stopped by OnData also carries a curl error code, so "too
        // large" is tested before the general case.
        if (redirected) {
            response.error = std::move(redirectError);
        } else if (transfer->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = "too large";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            response.error = "timeout";
        } else if (code != CURLE_OK) {
            response.error = transfer->errorText[0] ? transfer->errorText : curl_easy_strerror(code);
        } else if (response.status < 200 || response.status > 299) {
            response.error = "HTTP " + std::to_string(response.status);
        } else {
            response.ok = true;
        }
        // The body of a redirect not followed is the server's note about it, not an answer.
        if (code == CURLE_OK && !redirected) response.body = std::move(transfer->body);
        Callback done = std::move(transfer->done);
        Release(*transfer);
        if (done) done(response);
    }
}

std::size_t CurlHttpClient::Pending() const {
    return m_transfers.size() + m_refused.size();
}

// The handle leaves the set before it is cleaned up, and the headers go last because the handle
// refers to them. Clearing both pointers makes a second call harmless.
void CurlHttpClient::Release(Transfer& transfer) {
    if (transfer.easy) {
        curl_multi_remove_handle(m_multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    curl_slist_free_all(transfer.headers);
    transfer.headers = nullptr;
}

}  // namespace mf
