/*
 * Puts off loading the network module until start() or the first get(), then passes requests and
 * polls on to the client it produced. If the load fails, get() answers with a FailedRequest that
 * is already done, so callers see an ordinary network error. started_, client_ and failure_ are
 * shared without a lock, so calls must not overlap.
 */
#include "platform/net/LateWebClient.hpp"

#include "engine/Log.hpp"
#include "engine/WebRequest.hpp"
#include "platform/net/NetModule.hpp"

namespace dw {

namespace {
// A request that failed before it could start.
class FailedRequest : public WebRequest {
public:
    explicit FailedRequest(std::string error) : error_(std::move(error)) {}
    bool isDone() const override { return true; }
    bool isNetworkError() const override { return true; }
    std::string error() const override { return error_; }
    long responseCode() const override { return 0; }
    std::string body() const override { return ""; }

private:
    std::string error_;
};
}  // namespace

LateWebClient::LateWebClient(std::vector<std::string> modulePaths) : modulePaths_(std::move(modulePaths)) {}

// The module's client goes first; the module itself stays loaded.
LateWebClient::~LateWebClient() = default;

void LateWebClient::start() {
    if (started_) return;
    // Set before the load is tried, so a failed load is not repeated; later requests reuse
    // failure_.
    started_ = true;
    std::string error;
    client_ = NetModule::load(modulePaths_, error);
    if (client_) return;
    failure_ = "web client unavailable (no network module: " + error + ")";
    Log::error("web: no network module (" + error + "); every request fails");
}

std::shared_ptr<WebRequest> LateWebClient::get(const std::string& url, int timeoutSeconds) {
    start();
    if (client_) return client_->get(url, timeoutSeconds);
    Log::warning("web: GET " + Log::escape(url) + " failed: " + failure_);
    return std::make_shared<FailedRequest>(failure_);
}

void LateWebClient::poll() {
    // Polling doesn't trigger the load; without a client it does nothing.
    if (client_) client_->poll();
}

}  // namespace dw
