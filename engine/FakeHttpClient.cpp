#include "engine/FakeHttpClient.h"

#include <algorithm>

#include "engine/Log.h"

namespace mf {

void FakeHttpClient::SetResponse(const std::string& url, HttpResponse response) {
    m_responses[url] = std::move(response);
}

void FakeHttpClient::SetHandler(Handler handler) {
    m_handler = std::move(handler);
}

void FakeHttpClient::Hold(bool hold) {
    m_hold = hold;
}

HttpRequestId FakeHttpClient::Send(HttpRequest request, Callback done) {
    const HttpRequestId id = m_nextId++;
    // Refused exactly like the real client, so game code sees the same failure in tests.
    std::string refusal = HttpRequestProblem(request);
    if (!refusal.empty()) {
        Log::Write("Http: refused ", request.method, ' ', UrlForLog(request.url), ": ", refusal);
    } else {
        m_requests.push_back(request);
    }
    m_pending.push_back({id, std::move(request), std::move(done), std::move(refusal)});
    return id;
}

void FakeHttpClient::Cancel(HttpRequestId id) {
    std::erase_if(m_pending, [id](const Entry& e) { return e.id == id; });
}

std::vector<HttpRequestId> FakeHttpClient::PendingIds() const {
    std::vector<HttpRequestId> ids;
    for (const Entry& e : m_pending) ids.push_back(e.id);
    return ids;
}

void FakeHttpClient::Poll() {
    if (m_hold) return;
    // Requests sent from a callback wait for the next Poll, as a real transfer would.
    for (HttpRequestId id : PendingIds()) Deliver(id);
}

bool FakeHttpClient::Deliver(HttpRequestId id) {
    auto found =
        std::find_if(m_pending.begin(), m_pending.end(), [id](const Entry& e) { return e.id == id; });
    if (found == m_pending.end()) return false;
    Entry entry = std::move(*found);
    m_pending.erase(found);
    HttpResponse response = Answer(entry);
    // The real client abandons a body past the request's limit; game code must see the same.
    if (response.body.size() > entry.request.maxResponseBytes)
        response = {false, response.status, {}, "too large"};
    if (entry.done) entry.done(response);
    return true;
}

HttpResponse FakeHttpClient::Answer(const Entry& entry) const {
    HttpResponse response;
    if (!entry.refusal.empty()) {
        response.error = entry.refusal;
        return response;
    }
    auto canned = m_responses.find(entry.request.url);
    if (canned != m_responses.end()) return canned->second;
    if (m_handler) return m_handler(entry.request);
    response.error = "no canned response";
    return response;
}

}  // namespace mf
