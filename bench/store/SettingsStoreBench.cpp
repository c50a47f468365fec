// Write latency on the calling (frame) thread, read throughput, and the cost of checkpoint()
// and of opening the store. The store lives under $DW_BENCH_DIR when set, else the system temp
// folder: the figures are as good as that file system's write and fsync.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/Log.hpp"
#include "platform/store/SqliteSettingsFile.hpp"
#include "platform/store/SqliteSettingsStore.hpp"
#include "tests/support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class BenchFolder : public dw::TempFolder {
public:
    BenchFolder() : TempFolder("dw-store-bench", std::getenv("DW_BENCH_DIR") ? std::getenv("DW_BENCH_DIR") : "") {}
};

std::string coin(int i) { return "LCoin" + std::to_string(i); }

// This thread's processor time in microseconds.
double threadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double percentile(std::vector<double>& samples, double fraction) {
    if (samples.empty()) return 0;
    size_t at = static_cast<size_t>(fraction * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(at), samples.end());
    return samples[at];
}

// The game's write pattern: a star, a level, a coin; a scene load (checkpoint, not timed)
// every `sceneLength` writes.
void BM_SetInt(benchmark::State& state) {
    dw::Log::setEchoToStderr(false);
    const int sceneLength = static_cast<int>(state.range(0));
    BenchFolder folder;
    auto store = dw::SqliteSettingsStore::open(folder.path());
    std::vector<double> samples, cpu;
    samples.reserve(1 << 20);
    cpu.reserve(1 << 20);
    int i = 0;
    for (auto _ : state) {
        const std::string key = i % 3 == 0 ? "StarCount" : i % 3 == 1 ? "LvlCount" : coin(i % 60);
        double cpuStart = threadCpuUs();
        auto start = Clock::now();
        store->setInt(key, i);
        auto end = Clock::now();
        cpu.push_back(threadCpuUs() - cpuStart);
        double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e6);
        if (++i % sceneLength == 0) store->checkpoint();
    }
    state.counters["p50_us"] = percentile(samples, 0.50);
    state.counters["p99_us"] = percentile(samples, 0.99);
    state.counters["max_us"] = *std::max_element(samples.begin(), samples.end());
    // The slowest write's own work on the thread: far below max_us, the rest of max_us was the
    // thread waiting (another process had the core, or the disk).
    state.counters["max_cpu_us"] = *std::max_element(cpu.begin(), cpu.end());
    state.counters["over_1ms"] =
        static_cast<double>(std::count_if(samples.begin(), samples.end(), [](double us) { return us > 1000; }));
}
BENCHMARK(BM_SetInt)->Arg(200)->Arg(5000)->UseManualTime()->Iterations(20000);

void BM_GetInt(benchmark::State& state) {
    dw::Log::setEchoToStderr(false);
    BenchFolder folder;
    auto store = dw::SqliteSettingsStore::open(folder.path());
    std::vector<std::string> keys;
    for (int i = 0; i < 300; ++i) {
        keys.push_back(coin(i));
        store->setInt(keys.back(), i);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->getInt(keys[i]));
        if (++i == keys.size()) i = 0;
    }
    state.counters["reads_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GetInt);

// checkpoint() after a scene of `range(0)` writes: the checkpoint, the file check and the
// backup refresh.
void BM_Checkpoint(benchmark::State& state) {
    dw::Log::setEchoToStderr(false);
    BenchFolder folder;
    auto store = dw::SqliteSettingsStore::open(folder.path());
    int i = 0;
    for (auto _ : state) {
        for (int w = 0; w < state.range(0); ++w) store->setInt(coin(w % 60), ++i);
        auto start = Clock::now();
        store->checkpoint();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_Checkpoint)->Arg(1)->Arg(50)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// Opening a store of range(0) values: the lock, the check, the load, the backup copy.
void BM_Open(benchmark::State& state) {
    dw::Log::setEchoToStderr(false);
    BenchFolder folder;
    {
        auto store = dw::SqliteSettingsStore::open(folder.path());
        for (int i = 0; i < state.range(0); ++i) store->setInt(coin(i), i);
    }
    for (auto _ : state) {
        auto start = Clock::now();
        auto store = dw::SqliteSettingsStore::open(folder.path());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(store->getInt("LCoin7"));
    }
}
BENCHMARK(BM_Open)->Arg(300)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// The file check that every open and every checkpoint's backup refresh runs, on a store of
// range(0) keys: the integrity check (indexes against rows, range(1) = 1) against the quick
// check it replaced (range(1) = 0).
void BM_FileCheck(benchmark::State& state) {
    dw::Log::setEchoToStderr(false);
    BenchFolder folder;
    {
        auto store = dw::SqliteSettingsStore::open(folder.path());
        for (int i = 0; i < state.range(0); ++i) store->setInt(coin(i), i);
    }
    sqlite3* db = nullptr;
    const std::string path = (fs::path(folder.path()) / dw::SqliteSettingsStore::fileName).string();
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the store");
        sqlite3_close(db);
        return;
    }
    const char* sql = state.range(1) ? "PRAGMA integrity_check" : "PRAGMA quick_check";
    for (auto _ : state) {
        std::string problem;
        if (state.range(1)) {
            if (!dw::SqliteSettingsFile::passesCheck(db, problem)) state.SkipWithError(problem.c_str());
        } else if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            state.SkipWithError("the quick check failed");
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_FileCheck)->Args({1000, 1})->Args({1000, 0})->Args({300, 1})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
