/*
 * Hands out the indices from 0 to count - 1 through a shared atomic counter and returns after the
 * threads it started have been joined.
 */
#include "tools/common/WorkerPool.hpp"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace dw {

int WorkerPool::defaultThreads() {
    unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 2 : int(n);
}

void WorkerPool::run(int count, int threads, const std::function<void(int)>& job) {
    threads = std::clamp(threads, 1, std::max(1, count));
    std::atomic<int> nextIndex{0};
    auto worker = [&] {
        for (int i = nextIndex++; i < count; i = nextIndex++) job(i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    // The calling thread works too, so threads = 4 starts three more.
    worker();
    for (std::thread& t : pool) t.join();
}

}  // namespace dw
