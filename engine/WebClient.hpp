#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace dw {

// One GET request. The request is owned by whoever made it; dropping the last reference
// abandons the transfer without waiting for it.
class WebRequest {
public:
    virtual ~WebRequest() = default;

    virtual bool isDone() const = 0;
    // A transport failure: no connection, failed name resolution, time-out, TLS failure.
    // An HTTP reply of any status is not a network error.
    virtual bool isNetworkError() const = 0;
    virtual std::string error() const = 0;
    virtual long responseCode() const = 0;
    virtual std::string body() const = 0;  // at most 1 MiB
};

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

enum class Reachability { NotReachable, ViaCarrier, ViaLocalArea };

class ReachabilitySource {
public:
    virtual ~ReachabilitySource() = default;
    virtual Reachability current() const = 0;
};

}  // namespace dw
