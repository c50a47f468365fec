/*
 * Runs web requests on the browser's fetch() and turns its promises into state that C++ can poll.
 * get() starts a fetch under an integer id in a JavaScript table and keeps only a weak pointer to
 * the request, so the caller owns it. poll() makes requests collect their answers, which copies
 * the body out of JavaScript and drops the table entry. The getters check the deadline themselves,
 * so a time-out shows even between polls. Answers, failures and time-outs all end in finish(),
 * which keeps the first outcome.
 */
#include "platform/web/FetchWebClient.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

namespace dw {

namespace {

// The JavaScript half: one entry per fetch, read by the C++ half between frames. The body is
// read chunk by chunk so the download can stop at the cap instead of filling memory.
// A cross-site server that does not allow reading its reply makes fetch() fail just as a
// dead network does; a second, opaque fetch tells the two apart: when it comes back, the
// server did answer (status 0, empty body: the browser hides the rest).
EM_JS(int, dwFetchStart, (const char* url, int capBytes), {
    var all = Module.dwFetches || (Module.dwFetches = {next : 1, live : {}});
    var id = all.next++;
    var entry = {state : 0, status : 0, error : "", chunks : [], size : 0, controller : new AbortController()};
    all.live[id] = entry;
    var address = UTF8ToString(url);
    function fail(e) {
        if (entry.state == 0) {
            entry.state = 2;
            entry.error = String((e && e.message) || e);
        }
    }
    function read(response) {
        entry.status = response.status;
        if (!response.body) return;
        var reader = response.body.getReader();
        function pump() {
            return reader.read().then(function(part) {
                if (part.done) return;
                var room = capBytes - entry.size;
                // A chunk that crosses the cap is cut: with a cap of 1,048,576 and 1,000,000 bytes
                // held, room is 48,576, so a 65,536-byte chunk keeps its first 48,576 and the size
                // lands exactly on the cap.
                var chunk = part.value.length > room ? part.value.subarray(0, room) : part.value;
                entry.chunks.push(chunk);
                entry.size += chunk.length;
                // Cancelling resolves the chain, so it goes on to done() and the cut body counts
                // as an answer.
                if (entry.size >= capBytes) return reader.cancel();
                return pump();
            });
        }
        return pump();
    }
    function done() {
        if (entry.state == 0) entry.state = 1;
    }
    try {
        fetch(address, {signal : entry.controller.signal, cache : "no-store"})
            .then(read)
            .then(
                done, function(first) {
                    // Received bytes prove the server answered, and an abort means the C++ side
                    // has let go, so neither needs the second fetch. If that one fails too, the
                    // first error is the one kept.
                    if (entry.controller.signal.aborted || entry.size > 0) return fail(first);
                    return fetch(address, {signal : entry.controller.signal, cache : "no-store", mode : "no-cors"})
                        .then(
                            function() { done(); }, function() { fail(first); });
                });
    } catch (e) {
        fail(e);
    }
    return id;
});

// 0: still out, 1: answered, 2: failed.
EM_JS(int, dwFetchState, (int id), {
    var entry = Module.dwFetches && Module.dwFetches.live[id];
    return entry ? entry.state : 2;
});

// Needs a live id, unlike dwFetchState; collect() reads it only after state 1 and before the drop.
EM_JS(int, dwFetchStatus, (int id), { return Module.dwFetches.live[id].status; });

EM_JS(int, dwFetchBodySize, (int id), { return Module.dwFetches.live[id].size; });

EM_JS(void, dwFetchCopyBody, (int id, char* out), {
    var offset = 0;
    Module.dwFetches.live[id].chunks.forEach(function(chunk) {
        HEAPU8.set(chunk, out + offset);
        offset += chunk.length;
    });
});

// The failure's text, malloc'ed; the caller frees it.
EM_JS(char*, dwFetchError, (int id), {
    var entry = Module.dwFetches.live[id];
    var text = entry ? entry.error : "the request was lost";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

// Forgets the fetch, aborting it when it is still out.
EM_JS(void, dwFetchDrop, (int id), {
    var all = Module.dwFetches;
    var entry = all && all.live[id];
    if (!entry) return;
    if (entry.state == 0 && entry.controller) entry.controller.abort();
    delete all.live[id];
});

}  // namespace

FetchWebClient::~FetchWebClient() = default;

std::shared_ptr<WebRequest> FetchWebClient::get(const std::string& url, int timeoutSeconds) {
    if (timeoutSeconds <= 0) {
        // Ids start at 1, so 0 marks a request with no fetch behind it, and the destructor has
        // nothing to drop.
        auto request = std::make_shared<FetchWebRequest>(0, 0, timeoutSeconds);
        request->failAtOnce("invalid time-out of " + std::to_string(timeoutSeconds) + " s");
        return request;
    }
    int id = dwFetchStart(url.c_str(), static_cast<int>(WebClient::maxBodyBytes));
    double deadline = emscripten_get_now() + timeoutSeconds * 1000.0;
    auto request = std::make_shared<FetchWebRequest>(id, deadline, timeoutSeconds);
    live_.push_back(request);
    return request;
}

void FetchWebClient::poll() {
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [](const std::weak_ptr<FetchWebRequest>& weak) {
                                   // The lock keeps the request alive while collect() runs;
                                   // requests that the caller has released or that are over leave
                                   // the list.
                                   auto request = weak.lock();
                                   return !request || request->collect();
                               }),
                live_.end());
}

FetchWebRequest::FetchWebRequest(int id, double deadlineMs, int timeoutSeconds)
    : id_(id), deadlineMs_(deadlineMs), timeoutSeconds_(timeoutSeconds) {}

FetchWebRequest::~FetchWebRequest() {
    if (id_) dwFetchDrop(id_);
}

// Const, with mutable fields, because the const getters can end a request through expireIfLate().
void FetchWebRequest::finish(bool networkError, std::string error, long code, std::string body) const {
    if (done_) return;
    done_ = true;
    networkError_ = networkError;
    error_ = std::move(error);
    code_ = code;
    body_ = std::move(body);
}

void FetchWebRequest::failAtOnce(std::string message) { finish(true, std::move(message), 0, {}); }

bool FetchWebRequest::collect() {
    if (done_) return true;
    // The deadline comes first: an answer that arrived in time but is collected after it still
    // ends as a time-out.
    expireIfLate();
    if (done_) return true;
    int state = dwFetchState(id_);
    if (state == 0) return false;
    if (state == 1) {
        std::string body(static_cast<size_t>(dwFetchBodySize(id_)), '\0');
        if (!body.empty()) dwFetchCopyBody(id_, body.data());
        finish(false, {}, dwFetchStatus(id_), std::move(body));
    } else {
        // finish() gets its own std::string copy of the text, so the malloc'ed buffer can be freed
        // right after.
        char* text = dwFetchError(id_);
        finish(true, text, 0, {});
        std::free(text);
    }
    dwFetchDrop(id_);
    // With the entry gone, a zero id keeps the destructor from dropping it again.
    id_ = 0;
    return true;
}

void FetchWebRequest::expireIfLate() const {
    if (done_ || emscripten_get_now() < deadlineMs_) return;
    finish(true, "time-out after " + std::to_string(timeoutSeconds_) + " s", 0, {});
    if (id_) {
        dwFetchDrop(id_);
        id_ = 0;
    }
}

bool FetchWebRequest::isDone() const {
    expireIfLate();
    return done_;
}

bool FetchWebRequest::isNetworkError() const {
    expireIfLate();
    return networkError_;
}

std::string FetchWebRequest::error() const {
    expireIfLate();
    return error_;
}

long FetchWebRequest::responseCode() const {
    expireIfLate();
    return code_;
}

std::string FetchWebRequest::body() const {
    expireIfLate();
    return body_;
}

}  // namespace dw
