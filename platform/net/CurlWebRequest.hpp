#pragma once
#include <memory>
#include <string>

#include "engine/WebClient.hpp"

namespace dw {

class CurlTransfer;
class CurlWorker;

// The game's handle on one GET made by CurlWebClient. Reading it never waits on the network:
// it reports what the worker recorded, or the time-out once the deadline has passed. Dropping
// the last reference tells the worker to abandon the transfer.
class CurlWebRequest : public WebRequest {
public:
    CurlWebRequest(std::shared_ptr<CurlTransfer> transfer, std::weak_ptr<CurlWorker> worker);
    ~CurlWebRequest() override;
    CurlWebRequest(const CurlWebRequest&) = delete;
    CurlWebRequest& operator=(const CurlWebRequest&) = delete;

    bool isDone() const override;
    bool isNetworkError() const override;
    std::string error() const override;
    long responseCode() const override;
    std::string body() const override;

private:
    void expireIfLate() const;

    std::shared_ptr<CurlTransfer> transfer_;
    std::weak_ptr<CurlWorker> worker_;
};

}  // namespace dw
