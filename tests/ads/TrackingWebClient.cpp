/*
 * Forwards requests to the inner client and remembers them through weak pointers, so alive()
 * counts those still held elsewhere without prolonging their lives.
 */
#include "tests/ads/TrackingWebClient.hpp"

namespace dw::test {

std::shared_ptr<WebRequest> TrackingWebClient::get(const std::string& url, int timeoutSeconds) {
    std::shared_ptr<WebRequest> request = inner_.get(url, timeoutSeconds);
    requests_.push_back(request);
    urls_.push_back(url);
    timeouts_.push_back(timeoutSeconds);
    return request;
}

int TrackingWebClient::alive() const {
    int count = 0;
    for (auto& r : requests_)
        if (!r.expired()) ++count;
    return count;
}

}  // namespace dw::test
