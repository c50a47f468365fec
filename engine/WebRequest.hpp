#pragma once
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

}  // namespace dw
