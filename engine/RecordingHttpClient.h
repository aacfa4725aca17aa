#pragma once
#include <memory>
#include <vector>

#include "engine/HttpClient.h"

namespace mf {

// Passes every request on to another client and keeps a list of the requests made (method, url,
// form), so a script can see what the game asked of the network.
class RecordingHttpClient final : public HttpClient {
  public:
    // One request as the game sent it.
    struct Made {
        std::string method;
        std::string url;
        std::vector<std::pair<std::string, std::string>> form;
    };

    explicit RecordingHttpClient(std::unique_ptr<HttpClient> inner);

    // The requests made since the last call, oldest first.
    std::vector<Made> TakeRequests();
    HttpClient& inner() { return *m_inner; }

    HttpRequestId Send(HttpRequest request, Callback done) override;
    void Cancel(HttpRequestId id) override { m_inner->Cancel(id); }
    void Poll() override { m_inner->Poll(); }
    std::size_t Pending() const override { return m_inner->Pending(); }

  private:
    // A script that never asks must not grow the list without end.
    static constexpr std::size_t kMaxKept = 1000;

    std::unique_ptr<HttpClient> m_inner;
    std::vector<Made> m_made;
};

}  // namespace mf
