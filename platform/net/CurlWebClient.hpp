#pragma once
#include <memory>
#include <string>
#include <thread>

#include "engine/WebClient.hpp"

namespace dw {

class CurlWorker;

// WebClient on libcurl. Transfers run on a worker thread through a curl multi handle, so
// get() and poll() never wait on the network. GET only, certificates verified against the
// system's CA bundle, redirects not followed (a 3xx is an answer like any other), bodies cut
// at 1 MiB (the download stops there and the request still succeeds).
//
// Each request has its own deadline of timeoutSeconds from get(): at that moment it reports
// the network error "time-out after N s" whatever curl is doing, and a later result is
// dropped. Destroying the client never waits for a stuck transfer; the worker is left to
// finish on its own, or to end with the process.
class CurlWebClient : public WebClient {
public:
    CurlWebClient();
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::shared_ptr<WebRequest> get(const std::string& url, int timeoutSeconds) override;

private:
    std::shared_ptr<CurlWorker> worker_;
    std::thread thread_;
};

}  // namespace dw
