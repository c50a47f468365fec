#pragma once
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <curl/curl.h>

#include "platform/net/CurlTransfer.hpp"

namespace dw {

// Drives every transfer of one CurlWebClient through a curl multi handle, on a thread of its
// own. The main thread only hands transfers over and asks it to stop; it never waits on curl.
// The worker is shared with that thread, so it stays alive for as long as the thread runs,
// even when the client has long been destroyed.
class CurlWorker {
public:
    CurlWorker();
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    bool isUsable() const { return multi_ != nullptr; }

    // Main-thread side. Both only take a short lock and poke curl_multi_wakeup.
    void submit(std::shared_ptr<CurlTransfer> transfer);
    void wake();
    void requestStop();
    // True when run() has returned within the wait.
    bool waitUntilFinished(std::chrono::milliseconds wait);

    // The thread's body.
    void run();

private:
    void startTransfer(const std::shared_ptr<CurlTransfer>& transfer);
    void collectFinished();
    void dropExpiredAndAbandoned();
    void removeTransfer(CURL* easy);
    void finishTransfer(CurlTransfer& transfer, CURLcode code);
    int pollWaitMilliseconds() const;
    void report(const std::string& text, bool failure);
    void cleanUp();

    CURLM* multi_ = nullptr;

    std::mutex mutex_;
    std::condition_variable finishedChanged_;
    std::vector<std::shared_ptr<CurlTransfer>> incoming_;
    bool stopping_ = false;
    bool finished_ = false;

    // Worker thread only.
    std::map<CURL*, std::shared_ptr<CurlTransfer>> active_;
};

}  // namespace dw
