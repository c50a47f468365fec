#include "platform/net/CurlWebRequest.hpp"

#include <utility>

#include "engine/Log.hpp"
#include "platform/net/CurlTransfer.hpp"
#include "platform/net/CurlWorker.hpp"

namespace dw {

CurlWebRequest::CurlWebRequest(std::shared_ptr<CurlTransfer> transfer, std::weak_ptr<CurlWorker> worker)
    : transfer_(std::move(transfer)), worker_(std::move(worker)) {}

CurlWebRequest::~CurlWebRequest() {
    if (transfer_->isDone()) return;
    transfer_->abandon();
    // Wake the worker so the socket closes now rather than at its next time-out check.
    if (auto worker = worker_.lock()) worker->wake();
}

// The deadline is enforced here as well as on the worker, so it holds even while the worker
// is held up inside curl.
void CurlWebRequest::expireIfLate() const {
    if (transfer_->expireIfLate())
        Log::warning("web: GET " + Log::escape(transfer_->url()) + " failed: " + transfer_->error());
}

bool CurlWebRequest::isDone() const {
    expireIfLate();
    return transfer_->isDone();
}

bool CurlWebRequest::isNetworkError() const {
    expireIfLate();
    return transfer_->isNetworkError();
}

std::string CurlWebRequest::error() const {
    expireIfLate();
    return transfer_->error();
}

long CurlWebRequest::responseCode() const {
    expireIfLate();
    return transfer_->responseCode();
}

std::string CurlWebRequest::body() const {
    expireIfLate();
    return transfer_->body();
}

}  // namespace dw
