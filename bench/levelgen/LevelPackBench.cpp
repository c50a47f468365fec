// Time to draw the whole level pack on two threads, the build machine's worst case.
// DW_BENCH_LEVELS=N draws only the first N levels of the 310-level pack (quick runs).
#include <benchmark/benchmark.h>

#include "tests/support/TempFolder.hpp"

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void wholePack(benchmark::State& state) {
    int levels = 310;
    if (const char* env = std::getenv("DW_BENCH_LEVELS")) levels = std::max(1, std::atoi(env));
    dw::TempFolder dir("dw-bench-pack");
    std::string command = std::string(DW_LEVELGEN_BINARY) + " --out " + dir.path() + " --levels 310 --first " +
                          std::to_string(levels) + " --jobs 2 2>/dev/null";
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the generator failed");
            break;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    double runs = double(state.iterations());
    state.counters["levels"] = levels;
    state.counters["seconds_total"] = total / runs;
    state.counters["ms_per_level"] = 1000.0 * total / runs / levels;
}

BENCHMARK(wholePack)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
