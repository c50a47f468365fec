#pragma once
#include <functional>

namespace dw {

// Runs job(0) .. job(count - 1) on `threads` std::threads, each taking the next index as it
// becomes free. Results must go to per-index slots so output never depends on timing.
class WorkerPool {
public:
    static int defaultThreads();
    static void run(int count, int threads, const std::function<void(int)>& job);
};

}  // namespace dw
