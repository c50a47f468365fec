#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>

#include <curl/curl.h>

#include "engine/WebClient.hpp"

namespace dw {

// The state of one GET, shared by the worker thread that drives it and the WebRequest the
// game holds. The result is written once; whichever comes first wins: curl's outcome or the
// deadline. The deadline is checked by the reading side too, so a worker stuck inside curl
// (a name lookup that never answers) cannot hold the game's request past its time-out.
class CurlTransfer {
public:
    static constexpr std::size_t maxBodyBytes = WebClient::maxBodyBytes;
    using Clock = std::chrono::steady_clock;

    CurlTransfer(std::string url, int timeoutSeconds);

    const std::string& url() const { return url_; }
    int timeoutSeconds() const { return timeoutSeconds_; }
    Clock::time_point deadline() const { return deadline_; }

    // Reading side, any thread. These report what was recorded; the reader calls
    // expireIfLate() first so that the deadline holds without the worker.
    bool isDone();
    bool isNetworkError();
    std::string error();
    long responseCode();
    std::string body();

    // Each returns true when it recorded the result, false when the transfer had already
    // ended (a late result is dropped). A reply or failure arriving after the deadline is
    // recorded as the time-out, so the outcome never depends on which thread looked first.
    bool completeWithReply(long code, std::string replyBody);
    bool completeWithFailure(std::string message);
    bool expireIfLate();
    // For a request refused before it starts (bad arguments, no curl): records the failure
    // whatever the deadline says.
    void failAtOnce(std::string message);

    // Set when the game drops its request; the worker then removes the transfer.
    void abandon() { abandoned_.store(true); }
    bool isAbandoned() const { return abandoned_.load(); }

    // Worker side only: the body as it arrives. Keeps what fits under the cap and returns
    // false once the cap is reached, so the worker can stop the download there.
    bool appendBody(const char* data, std::size_t size);
    bool bodyWasCapped() const { return bodyCapped_; }
    std::string takeBody();
    char* errorBuffer() { return errorBuffer_; }

    void setEasy(CURL* easy) { easy_ = easy; }
    CURL* easy() const { return easy_; }

private:
    std::string timeoutMessage() const;
    bool recordLocked(bool networkError, std::string message, long code, std::string replyBody);

    const std::string url_;
    const int timeoutSeconds_;
    const Clock::time_point deadline_;
    std::atomic<bool> abandoned_{false};

    std::mutex mutex_;
    bool done_ = false;
    bool networkError_ = false;
    std::string error_;
    long responseCode_ = 0;
    std::string body_;

    // Touched by the worker thread alone while the transfer runs.
    CURL* easy_ = nullptr;
    std::string incoming_;
    bool bodyCapped_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace dw
