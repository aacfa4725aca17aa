#pragma once
#include <deque>
#include <map>
#include <vector>

#include "engine/HttpClient.h"

namespace mf {

// HTTP client for tests of game code: answers come from canned responses by url or from a
// handler, and arrive on the next Poll like real ones. Every request made is recorded.
class FakeHttpClient final : public HttpClient {
  public:
    // Computes the answer to a request that has no canned response.
    using Handler = std::function<HttpResponse(const HttpRequest&)>;

    // Answers every later request to exactly this url with response.
    void SetResponse(const std::string& url, HttpResponse response);
    // Answers requests that have no canned response; without one they fail with "no canned response".
    void SetHandler(Handler handler);
    // While held, Poll delivers nothing, so a test can keep requests in flight and finish them in
    // any order with Deliver.
    void Hold(bool hold);
    // Delivers one pending request now, held or not; false when it is not pending.
    bool Deliver(HttpRequestId id);

    // Every request made (not those refused for a bad url or method), oldest first.
    const std::vector<HttpRequest>& Requests() const { return m_requests; }
    // Ids of the requests still pending, oldest first.
    std::vector<HttpRequestId> PendingIds() const;
    void ClearRequests() { m_requests.clear(); }

    HttpRequestId Send(HttpRequest request, Callback done) override;
    void Cancel(HttpRequestId id) override;
    void Poll() override;
    std::size_t Pending() const override { return m_pending.size(); }

  private:
    struct Entry {
        HttpRequestId id;
        HttpRequest request;
        Callback done;
        std::string refusal;
    };

    HttpResponse Answer(const Entry& entry) const;

    HttpRequestId m_nextId = 1;
    bool m_hold = false;
    std::map<std::string, HttpResponse> m_responses;
    Handler m_handler;
    std::vector<HttpRequest> m_requests;
    std::deque<Entry> m_pending;
};

}  // namespace mf
