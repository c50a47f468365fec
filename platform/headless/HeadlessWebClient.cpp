/*
 * Hands out web requests that are either the real client's or scripted ones settled on the game's
 * clock. The mode in force when get is called decides which, and weak references are kept here, so
 * dropping a request is enough to forget it. Each poll drives the real client and then settles the
 * scripted requests against the time last given to setClock, so the clock has to be set before
 * polling.
 */
#include "platform/headless/HeadlessWebClient.hpp"

#include <algorithm>

#include "engine/Log.hpp"

namespace dw {

class HeadlessWebClient::ScriptedRequest : public WebRequest {
public:
    ScriptedRequest(Mode mode, double startedAt, int timeoutSeconds)
        : mode_(mode), deadline_(startedAt + std::max(0, timeoutSeconds)) {}

    // Answers come with the first poll after the request (a frame later), or at the
    // deadline for a server that never answers.
    void advance(double now) {
        if (done_) return;
        // The small tolerance absorbs rounding in the clock: a request made at 2 s with a 3 s
        // limit ends at 4.9999999999 rather than a frame later.
        if (mode_ == Mode::Silent && now + 1e-9 < deadline_) return;
        done_ = true;
    }

    bool isDone() const override { return done_; }
    bool isNetworkError() const override { return done_ && mode_ != Mode::Ok; }
    std::string error() const override {
        if (!done_ || mode_ == Mode::Ok) return {};
        return mode_ == Mode::Silent ? "Timeout was reached" : "Couldn't connect to server";
    }
    long responseCode() const override { return done_ && mode_ == Mode::Ok ? 200 : 0; }
    std::string body() const override { return done_ && mode_ == Mode::Ok ? "ok" : ""; }

private:
    Mode mode_;
    double deadline_;
    bool done_ = false;
};

HeadlessWebClient::HeadlessWebClient(std::unique_ptr<WebClient> real) : real_(std::move(real)) {}

HeadlessWebClient::~HeadlessWebClient() = default;

bool HeadlessWebClient::setModeByName(const std::string& name) {
    if (name == "real")
        mode_ = Mode::Real;
    else if (name == "ok")
        mode_ = Mode::Ok;
    else if (name == "error")
        mode_ = Mode::Error;
    else if (name == "silent")
        mode_ = Mode::Silent;
    else
        return false;
    return true;
}

std::shared_ptr<WebRequest> HeadlessWebClient::get(const std::string& url, int timeoutSeconds) {
    if (mode_ == Mode::Real && real_) {
        auto request = real_->get(url, timeoutSeconds);
        realRequests_.push_back(request);
        return request;
    }
    // Real mode without a real client answers as an error. The request keeps the mode it is made
    // with, so a later setMode leaves it alone.
    auto request = std::make_shared<ScriptedRequest>(mode_ == Mode::Real ? Mode::Error : mode_, now_, timeoutSeconds);
    scripted_.push_back(request);
    return request;
}

void HeadlessWebClient::poll() {
    if (real_) real_->poll();
    std::erase_if(scripted_, [](const std::weak_ptr<ScriptedRequest>& w) { return w.expired(); });
    for (auto& w : scripted_)
        if (auto r = w.lock()) r->advance(now_);
}

bool HeadlessWebClient::realRequestPending() {
    // Finished and abandoned requests both leave the list, so neither holds the caller to real
    // time.
    std::erase_if(realRequests_, [](const std::weak_ptr<WebRequest>& w) {
        auto r = w.lock();
        return !r || r->isDone();
    });
    return !realRequests_.empty();
}

}  // namespace dw
