#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/WebClient.hpp"

namespace dw::test {

using Clock = std::chrono::steady_clock;

// How many times each case runs: 1 in CI, DW_NET_ROUNDS for the long reliability run.
int rounds();

// A GET timed the way the game sees it: from the moment get() is called.
struct StartedGet {
    std::shared_ptr<WebRequest> request;
    Clock::time_point start;
    double getMilliseconds = 0;
};
StartedGet startGet(WebClient& client, const std::string& url, int timeoutSeconds);

// Plays frames (poll, then isDone) until the request ends or the limit passes, timing the
// slowest call: the frame loop must never wait on the network.
struct Completion {
    bool done = false;
    double seconds = 0;
    double worstCallMilliseconds = 0;
};
Completion playFramesUntilDone(WebClient& client, const StartedGet& get, double limitSeconds = 15);

bool waitUntil(const std::function<bool()>& condition, double limitSeconds);
double secondsSince(Clock::time_point start);
double millisecondsSince(Clock::time_point start);

// Prints a measured figure so the long run's log carries it.
void reportFigure(const std::string& what, double worstSeconds, int roundCount);
void reportCallFigure(const std::string& what, double worstMilliseconds, int roundCount);

}  // namespace dw::test
