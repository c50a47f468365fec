#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/WebClient.hpp"

namespace dw::test {

// Passes every request on to a real client and keeps an eye on it, so a test can tell how
// many requests were made and whether anyone still holds one.
class TrackingWebClient : public WebClient {
public:
    explicit TrackingWebClient(WebClient& inner) : inner_(inner) {}

    std::shared_ptr<WebRequest> get(const std::string& url, int timeoutSeconds) override;
    void poll() override { inner_.poll(); }

    int made() const { return static_cast<int>(requests_.size()); }
    int alive() const;
    const std::vector<std::string>& urls() const { return urls_; }
    const std::vector<int>& timeouts() const { return timeouts_; }

private:
    WebClient& inner_;
    std::vector<std::weak_ptr<WebRequest>> requests_;
    std::vector<std::string> urls_;
    std::vector<int> timeouts_;
};

}  // namespace dw::test
