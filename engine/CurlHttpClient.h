#pragma once
#include <curl/curl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/HttpClient.h"

namespace mf {

// The HTTP client of the game over libcurl's multi interface: every transfer runs inside Poll
// without blocking the frame. Only http and https are spoken, also across redirects.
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
    void Release(Transfer& transfer);

    CURLM* m_multi = nullptr;
    HttpRequestId m_nextId = 1;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> m_transfers;
    std::vector<Refused> m_refused;
};

}  // namespace mf
