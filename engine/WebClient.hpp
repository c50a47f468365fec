#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "engine/WebRequest.hpp"

namespace dw {

// The platform's way to the web: GET requests that never hold up a frame.
class WebClient {
public:
    // Every client reads a response body up to this much and stops the download there.
    static constexpr std::size_t maxBodyBytes = 1024 * 1024;

    virtual ~WebClient() = default;
    // Starts a GET at once; never blocks. The time-out is whole seconds and holds even when
    // the name lookup never answers.
    virtual std::shared_ptr<WebRequest> get(const std::string& url, int timeoutSeconds) = 0;
    // Called once per frame on the main thread.
    virtual void poll() {}
};

}  // namespace dw
