/*
 * Timing and waiting helpers for tests that drive a WebClient as a frame loop would. startGet
 * records when the request began and how long get() itself took, and playFramesUntilDone carries
 * both on into its Completion. The report functions print the worst values a test gathered over
 * its rounds.
 */
#include "tests/net/NetTestSupport.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace dw::test {

int rounds() {
    const char* text = std::getenv("DW_NET_ROUNDS");
    if (!text) return 1;
    int value = std::atoi(text);
    // Text that is no number gives 0 from atoi, so it falls back to one round, as zero and
    // negative values do.
    return value > 0 ? value : 1;
}

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double millisecondsSince(Clock::time_point start) { return secondsSince(start) * 1000.0; }

StartedGet startGet(WebClient& client, const std::string& url, int timeoutSeconds) {
    StartedGet started;
    started.start = Clock::now();
    started.request = client.get(url, timeoutSeconds);
    started.getMilliseconds = millisecondsSince(started.start);
    return started;
}

Completion playFramesUntilDone(WebClient& client, const StartedGet& get, double limitSeconds) {
    Completion completion;
    // Starts from the cost of get(), so a get() that blocks shows up even when the polls are fast.
    completion.worstCallMilliseconds = get.getMilliseconds;
    while (secondsSince(get.start) < limitSeconds) {
        Clock::time_point callStart = Clock::now();
        client.poll();
        bool done = get.request->isDone();
        // Measured before the sleep below, so only the client's own calls count as the frame's
        // cost.
        completion.worstCallMilliseconds = std::max(completion.worstCallMilliseconds, millisecondsSince(callStart));
        if (done) {
            completion.done = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    completion.seconds = secondsSince(get.start);
    return completion;
}

bool waitUntil(const std::function<bool()>& condition, double limitSeconds) {
    Clock::time_point start = Clock::now();
    // The condition is tested before the clock, so it is tried at least once even with a limit of
    // 0.
    while (!condition()) {
        if (secondsSince(start) > limitSeconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void reportFigure(const std::string& what, double worstSeconds, int roundCount) {
    std::printf("[ figure   ] %s: worst %.3f s over %d round%s\n", what.c_str(), worstSeconds, roundCount,
                roundCount == 1 ? "" : "s");
    std::fflush(stdout);
}

void reportCallFigure(const std::string& what, double worstMilliseconds, int roundCount) {
    std::printf("[ figure   ] %s: worst get/poll/isDone call %.3f ms over %d round%s\n", what.c_str(),
                worstMilliseconds, roundCount, roundCount == 1 ? "" : "s");
    std::fflush(stdout);
}

}  // namespace dw::test
