#pragma once
#include <curl/curl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/HttpClient.h"

namespace mf {

// The HTTP client of the game over libcurl's multi interface: every transfer runs inside Poll
// without blocking the frame. Redirects are followed here, not by curl, so each target passes the
// same check as the first url (https stays https, plain http only to this machine), and the
// request's time limit covers the whole chain.
class CurlHttpClient final : public HttpClient {
  public:
    // How many redirects a request follows before it fails.
    static constexpr long kMaxRedirects = 5;
    // Upper bound on connecting, also for requests without an overall limit.
    static constexpr double kConnectTimeoutSeconds = 10;

    CurlHttpClient();
    // Drops every transfer still running without calling its callback.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId Send(HttpRequest request, Callback done) override;
    void Cancel(HttpRequestId id) override;
    void Poll() override;
    std::size_t Pending() const override;

  private:
    struct Transfer;
    struct Refused {
        HttpRequestId id;
        Callback done;
        std::string error;
    };

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user);
    // Sets the transfer's easy handle up for its current url and adds it to the set; false when
    // curl refuses.
    bool Begin(Transfer& transfer);
    // A 3xx answer: the transfer starts again on its target. False (with `error` set) when the
    // redirect may not be followed.
    bool FollowRedirect(Transfer& transfer, std::string& error);
    void Release(Transfer& transfer);

    CURLM* m_multi = nullptr;
    HttpRequestId m_nextId = 1;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> m_transfers;
    std::vector<Refused> m_refused;
};

}  // namespace mf
