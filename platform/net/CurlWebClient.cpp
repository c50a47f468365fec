#include "platform/net/CurlWebClient.hpp"

#include <csignal>
#include <mutex>
#include <system_error>

#include <curl/curl.h>
#include <pthread.h>

#include "engine/Log.hpp"
#include "platform/net/CurlTransfer.hpp"
#include "platform/net/CurlWebRequest.hpp"
#include "platform/net/CurlWorker.hpp"

namespace dw {

namespace {

// How long the destructor gives the worker to close its transfers. A clean worker stops in a
// few milliseconds; one stuck inside curl is detached instead of holding up the quit.
constexpr std::chrono::milliseconds workerStopWait(150);

// curl's global state is set up once per process and deliberately never torn down: a worker
// detached at quit may still be inside curl while the process exits.
bool initialiseCurl() {
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] {
        CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
        ok = rc == CURLE_OK;
        if (!ok) Log::error(std::string("web: curl_global_init failed: ") + curl_easy_strerror(rc));
    });
    return ok;
}

// Starts the worker with every signal blocked, so it and the resolver threads curl starts
// from it inherit that mask: process signals go to the game's own threads, and a write to a
// closed socket inside curl or OpenSSL returns EPIPE instead of killing the game.
std::thread startWorker(const std::shared_ptr<CurlWorker>& worker) {
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    std::thread thread;
    try {
        thread = std::thread([worker] { worker->run(); });
    } catch (const std::system_error& e) {
        Log::error(std::string("web: couldn't start the worker thread: ") + e.what());
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return thread;
}

}  // namespace

CurlWebClient::CurlWebClient() {
    if (!initialiseCurl()) return;
    worker_ = std::make_shared<CurlWorker>();
    if (!worker_->isUsable()) return;
    thread_ = startWorker(worker_);
}

CurlWebClient::~CurlWebClient() {
    if (!thread_.joinable()) return;
    worker_->requestStop();
    if (worker_->waitUntilFinished(workerStopWait)) {
        thread_.join();
    } else {
        Log::warning("web: worker still busy in curl at shutdown; leaving it to finish alone");
        thread_.detach();
    }
}

std::shared_ptr<WebRequest> CurlWebClient::get(const std::string& url, int timeoutSeconds) {
    auto transfer = std::make_shared<CurlTransfer>(url, timeoutSeconds);
    auto request = std::make_shared<CurlWebRequest>(transfer, worker_);
    if (timeoutSeconds <= 0) {
        transfer->failAtOnce("invalid time-out of " + std::to_string(timeoutSeconds) + " s");
    } else if (!thread_.joinable()) {
        transfer->failAtOnce("web client unavailable (curl failed to start)");
    } else {
        worker_->submit(transfer);
        return request;
    }
    Log::warning("web: GET " + Log::escape(url) + " failed: " + transfer->error());
    return request;
}

}  // namespace dw
