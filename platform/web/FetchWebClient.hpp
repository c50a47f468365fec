#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/WebClient.hpp"

namespace dw {

class FetchWebRequest;

// Web requests through the browser's fetch(), with the desktop client's rules: the body is
// read up to 1 MiB (the download stops there and the request still succeeds), and each
// request has its own deadline of timeoutSeconds from get(), which this side enforces itself
// (the browser's own connection time-outs are far longer). Answers arrive between frames in
// poll(); dropping a request aborts its fetch.
class FetchWebClient : public WebClient {
public:
    FetchWebClient() = default;
    ~FetchWebClient() override;
    FetchWebClient(const FetchWebClient&) = delete;
    FetchWebClient& operator=(const FetchWebClient&) = delete;

    std::shared_ptr<WebRequest> get(const std::string& url, int timeoutSeconds) override;
    void poll() override;

private:
    std::vector<std::weak_ptr<FetchWebRequest>> live_;
};

// One fetch(); its outcome is written once, by poll() or by the deadline, whichever is first.
class FetchWebRequest : public WebRequest {
public:
    FetchWebRequest(int id, double deadlineMs, int timeoutSeconds);
    ~FetchWebRequest() override;
    FetchWebRequest(const FetchWebRequest&) = delete;
    FetchWebRequest& operator=(const FetchWebRequest&) = delete;

    bool isDone() const override;
    bool isNetworkError() const override;
    std::string error() const override;
    long responseCode() const override;
    std::string body() const override;

    // Takes the browser's answer if it has come; true once the request is over.
    bool collect();
    void failAtOnce(std::string message);

private:
    void expireIfLate() const;
    void finish(bool networkError, std::string error, long code, std::string body) const;

    mutable int id_;  // the fetch on the JavaScript side; 0 once it is over there
    double deadlineMs_;
    int timeoutSeconds_;
    mutable bool done_ = false;
    mutable bool networkError_ = false;
    mutable std::string error_;
    mutable long code_ = 0;
    mutable std::string body_;
};

}  // namespace dw
