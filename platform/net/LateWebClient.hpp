#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/WebClient.hpp"

namespace dw {

// The game's way to the web on the desktop: the network module's client (curl), loaded at
// start() or at the first request, whichever comes first. Without the module every request fails at once with the
// reason, and the load's failure is logged once.
class LateWebClient : public WebClient {
public:
    explicit LateWebClient(std::vector<std::string> modulePaths);
    ~LateWebClient() override;
    LateWebClient(const LateWebClient&) = delete;
    LateWebClient& operator=(const LateWebClient&) = delete;

    // Loads the module and makes its client (once; later calls do nothing).
    void start();
    bool started() const { return started_; }

    std::shared_ptr<WebRequest> get(const std::string& url, int timeoutSeconds) override;
    void poll() override;

private:
    std::vector<std::string> modulePaths_;
    bool started_ = false;
    std::unique_ptr<WebClient> client_;
    std::string failure_;  // why there is no client
};

}  // namespace dw
