#include "platform/net/CurlWorker.hpp"

#include <algorithm>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/Log.hpp"

namespace dw {

namespace {

// Keeps what fits under the body cap; returning less than was offered makes curl stop the
// download, which is what keeps a huge reply from holding the transfer open until its deadline.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<CurlTransfer*>(user);
    size_t bytes = size * count;
    if (transfer->isAbandoned()) return 0;
    if (!transfer->appendBody(data, bytes)) return 0;
    return bytes;
}

// curl's own words, the system's reason when there is one ("Connection refused"), and
// curl's detail line.
std::string describe(CURLcode code, long osErrno, const char* detail) {
    std::string text = curl_easy_strerror(code);
    if (osErrno != 0) text += std::string(": ") + std::strerror(static_cast<int>(osErrno));
    std::string extra = detail;
    while (!extra.empty() && (extra.back() == '\n' || extra.back() == '\r')) extra.pop_back();
    if (!extra.empty() && extra != text) text += " (" + extra + ")";
    return text;
}

CURLcode configure(CURL* easy, CurlTransfer& transfer) {
    CURLcode rc = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, transfer.url().c_str());
    set(CURLOPT_HTTPGET, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is an answer from the server, which is all the probe asks for; following
    // it would only add another host that can fail.
    set(CURLOPT_FOLLOWLOCATION, 0L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // The deadline is the client's own (see CurlTransfer); curl's time-out is only the
    // backstop that ends a transfer nobody removes, set past the deadline so that a
    // request always fails the same way when it runs out of time.
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(transfer.timeoutSeconds()) * 1000L + 1000L);
    // Signals cannot carry curl's time-outs on a worker thread; the deadline is ours anyway.
    set(CURLOPT_NOSIGNAL, 1L);
    // Removing a transfer whose name lookup is still running must not wait for the
    // resolver thread: the lookup can hang for ten seconds and more.
    set(CURLOPT_QUICK_EXIT, 1L);
    // Every GET is a fresh look at the network; a pooled connection would answer for a
    // network that may be gone.
    set(CURLOPT_FRESH_CONNECT, 1L);
    set(CURLOPT_FORBID_REUSE, 1L);
    set(CURLOPT_USERAGENT, "Dapplewick");
    set(CURLOPT_WRITEFUNCTION, onBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_ERRORBUFFER, transfer.errorBuffer());
    return rc;
}

}  // namespace

CurlWorker::CurlWorker() : multi_(curl_multi_init()) {
    if (!multi_) Log::error("web: curl_multi_init failed; web requests will fail");
}

CurlWorker::~CurlWorker() { cleanUp(); }

void CurlWorker::submit(std::shared_ptr<CurlTransfer> transfer) {
    std::lock_guard lock(mutex_);
    if (stopping_ || !multi_) return;
    incoming_.push_back(std::move(transfer));
    curl_multi_wakeup(multi_);
}

void CurlWorker::wake() {
    std::lock_guard lock(mutex_);
    if (stopping_ || !multi_) return;
    curl_multi_wakeup(multi_);
}

void CurlWorker::requestStop() {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    stopping_ = true;
    if (multi_) curl_multi_wakeup(multi_);
}

bool CurlWorker::waitUntilFinished(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    return finishedChanged_.wait_for(lock, wait, [this] { return finished_; });
}

void CurlWorker::run() {
    while (multi_) {
        std::vector<std::shared_ptr<CurlTransfer>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            fresh.swap(incoming_);
        }
        for (const auto& transfer : fresh) startTransfer(transfer);

        int running = 0;
        CURLMcode mc = curl_multi_perform(multi_, &running);
        if (mc != CURLM_OK) report(std::string("web: curl_multi_perform failed: ") + curl_multi_strerror(mc), true);
        collectFinished();
        dropExpiredAndAbandoned();

        mc = curl_multi_poll(multi_, nullptr, 0, pollWaitMilliseconds(), nullptr);
        if (mc != CURLM_OK) {
            report(std::string("web: curl_multi_poll failed: ") + curl_multi_strerror(mc), true);
            // Without a working poll the loop would spin; the deadlines still hold.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    cleanUp();
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    finishedChanged_.notify_all();
}

void CurlWorker::startTransfer(const std::shared_ptr<CurlTransfer>& transfer) {
    if (transfer->isAbandoned()) return;
    CURL* easy = curl_easy_init();
    if (!easy) {
        if (transfer->completeWithFailure("couldn't create a curl handle"))
            report("web: GET " + Log::escape(transfer->url()) + " failed: couldn't create a curl handle", true);
        return;
    }
    CURLcode rc = configure(easy, *transfer);
    CURLMcode mc = rc == CURLE_OK ? curl_multi_add_handle(multi_, easy) : CURLM_OK;
    if (rc != CURLE_OK || mc != CURLM_OK) {
        std::string why = rc != CURLE_OK ? describe(rc, 0, transfer->errorBuffer())
                                         : std::string("couldn't add the transfer: ") + curl_multi_strerror(mc);
        curl_easy_cleanup(easy);
        if (transfer->completeWithFailure(why))
            report("web: GET " + Log::escape(transfer->url()) + " failed: " + why, true);
        return;
    }
    transfer->setEasy(easy);
    active_[easy] = transfer;
}

void CurlWorker::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        auto it = active_.find(easy);
        if (it == active_.end()) continue;
        if (!it->second->isAbandoned()) finishTransfer(*it->second, code);
        removeTransfer(easy);
    }
}

void CurlWorker::finishTransfer(CurlTransfer& transfer, CURLcode code) {
    long status = 0;
    long osErrno = 0;
    curl_easy_getinfo(transfer.easy(), CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(transfer.easy(), CURLINFO_OS_ERRNO, &osErrno);
    // Stopping at the body cap is our own doing, not a failure of the server.
    bool reply = code == CURLE_OK || (code == CURLE_WRITE_ERROR && transfer.bodyWasCapped());
    bool recorded = reply ? transfer.completeWithReply(status, transfer.takeBody())
                          : transfer.completeWithFailure(describe(code, osErrno, transfer.errorBuffer()));
    if (!recorded) return;
    if (transfer.isNetworkError()) {
        report("web: GET " + Log::escape(transfer.url()) + " failed: " + transfer.error(), true);
    } else {
        std::string note = transfer.bodyWasCapped() ? " (body cut at 1 MiB)" : "";
        report("web: GET " + Log::escape(transfer.url()) + " answered " + std::to_string(status) + note, false);
    }
}

void CurlWorker::dropExpiredAndAbandoned() {
    std::vector<CURL*> leaving;
    for (const auto& [easy, transfer] : active_) {
        if (transfer->isAbandoned()) {
            leaving.push_back(easy);
        } else if (transfer->expireIfLate()) {
            report("web: GET " + Log::escape(transfer->url()) + " failed: " + transfer->error(), true);
            leaving.push_back(easy);
        } else if (transfer->isDone()) {
            // The reading side saw the deadline first.
            leaving.push_back(easy);
        }
    }
    for (CURL* easy : leaving) removeTransfer(easy);
}

void CurlWorker::removeTransfer(CURL* easy) {
    curl_multi_remove_handle(multi_, easy);
    curl_easy_cleanup(easy);
    active_.erase(easy);
}

int CurlWorker::pollWaitMilliseconds() const {
    using namespace std::chrono;
    // Idle, the worker sleeps until a wakeup; the cap only bounds how long a missed one costs.
    milliseconds wait(1000);
    auto now = CurlTransfer::Clock::now();
    for (const auto& entry : active_) {
        auto left = ceil<milliseconds>(entry.second->deadline() - now);
        wait = std::min(wait, std::max(left, milliseconds(0)));
    }
    return static_cast<int>(wait.count());
}

// Lines are written under the lock, and never once the client has asked the worker to stop:
// a worker that outlives the client may be running while the process tears down its log.
void CurlWorker::report(const std::string& text, bool failure) {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (failure) {
        Log::warning(text);
    } else {
        Log::line(text);
    }
}

void CurlWorker::cleanUp() {
    while (!active_.empty()) removeTransfer(active_.begin()->first);
    std::lock_guard lock(mutex_);
    incoming_.clear();
    if (multi_) curl_multi_cleanup(multi_);
    multi_ = nullptr;
}

}  // namespace dw
