/*
 * Keeps the state of one transfer: the bytes arriving and its single outcome, which is read and
 * written under a mutex. Replies, failures and expiry all end in recordLocked, where the first
 * outcome wins and later ones return false. appendBody and takeBody take no lock, so they must not
 * run at the same time.
 */
#include "platform/net/CurlTransfer.hpp"

#include <utility>

namespace dw {

CurlTransfer::CurlTransfer(std::string url, int timeoutSeconds)
    : url_(std::move(url)),
      timeoutSeconds_(timeoutSeconds),
      deadline_(Clock::now() + std::chrono::seconds(timeoutSeconds)) {}

bool CurlTransfer::isDone() {
    std::lock_guard lock(mutex_);
    return done_;
}

bool CurlTransfer::isNetworkError() {
    std::lock_guard lock(mutex_);
    return done_ && networkError_;
}

std::string CurlTransfer::error() {
    std::lock_guard lock(mutex_);
    return error_;
}

long CurlTransfer::responseCode() {
    std::lock_guard lock(mutex_);
    return responseCode_;
}

std::string CurlTransfer::body() {
    std::lock_guard lock(mutex_);
    return body_;
}

bool CurlTransfer::completeWithReply(long code, std::string replyBody) {
    std::lock_guard lock(mutex_);
    // A late reply becomes a time-out, so the outcome does not depend on whether expireIfLate ran
    // first.
    if (Clock::now() >= deadline_) return recordLocked(true, timeoutMessage(), 0, {});
    return recordLocked(false, {}, code, std::move(replyBody));
}

bool CurlTransfer::completeWithFailure(std::string message) {
    std::lock_guard lock(mutex_);
    if (Clock::now() >= deadline_) return recordLocked(true, timeoutMessage(), 0, {});
    return recordLocked(true, std::move(message), 0, {});
}

bool CurlTransfer::expireIfLate() {
    std::lock_guard lock(mutex_);
    if (done_ || Clock::now() < deadline_) return false;
    return recordLocked(true, timeoutMessage(), 0, {});
}

void CurlTransfer::failAtOnce(std::string message) {
    std::lock_guard lock(mutex_);
    recordLocked(true, std::move(message), 0, {});
}

// The caller must hold mutex_, which cannot be locked a second time here.
bool CurlTransfer::recordLocked(bool networkError, std::string message, long code, std::string replyBody) {
    if (done_) return false;
    done_ = true;
    networkError_ = networkError;
    error_ = std::move(message);
    responseCode_ = code;
    body_ = std::move(replyBody);
    return true;
}

std::string CurlTransfer::timeoutMessage() const { return "time-out after " + std::to_string(timeoutSeconds_) + " s"; }

bool CurlTransfer::appendBody(const char* data, std::size_t size) {
    // Cannot wrap around, as no append here goes past maxBodyBytes. With 10 bytes of room, a
    // 15-byte piece keeps its first 10 and returns false.
    std::size_t room = maxBodyBytes - incoming_.size();
    if (size <= room) {
        incoming_.append(data, size);
        return true;
    }
    incoming_.append(data, room);
    bodyCapped_ = true;
    return false;
}

std::string CurlTransfer::takeBody() { return std::move(incoming_); }

}  // namespace dw
