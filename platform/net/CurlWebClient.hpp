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
//
// curl's set-up (its TLS library reads the system's configuration) and the worker's start
// are done at start(), which the first get() calls when nobody did before: a window can show
// its first frame without waiting for them.
class CurlWebClient : public WebClient {
public:
    enum class Starting { Now, Later };
    explicit CurlWebClient(Starting starting = Starting::Now);
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    // Sets curl up and starts the worker (once; later calls do nothing). A failure is logged
    // and every request then fails at once with the reason.
    void start();
    std::shared_ptr<WebRequest> get(const std::string& url, int timeoutSeconds) override;

private:
    bool started_ = false;
    std::shared_ptr<CurlWorker> worker_;
    std::thread thread_;
};

}  // namespace dw
