/*
 * Send notes each request before forwarding it, and TakeRequests drains those notes, so none is
 * reported twice.
 */
#include "engine/RecordingHttpClient.h"

namespace mf {

RecordingHttpClient::RecordingHttpClient(std::unique_ptr<HttpClient> inner) : m_inner(std::move(inner)) {}

std::vector<RecordingHttpClient::Made> RecordingHttpClient::TakeRequests() {
    std::vector<Made> out;
    out.swap(m_made);
    return out;
}

HttpRequestId RecordingHttpClient::Send(HttpRequest request, Callback done) {
    // With 1000 kept, the oldest makes room for the new one.
    if (m_made.size() >= kMaxKept) m_made.erase(m_made.begin());
    // Copied before the next line moves the request away.
    m_made.push_back({request.method, request.url, request.form});
    return m_inner->Send(std::move(request), std::move(done));
}

}  // namespace mf
