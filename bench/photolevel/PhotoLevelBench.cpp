// Time to make a level from a photo, as the player waits for it behind the progress bar: the
// optimised maker reads the photo, fits it, makes the eight changes and writes the pack (the
// tool also checks the pack it wrote, which the game does not, so this is an upper bound).
// The photo is one of the pack's own pictures; DW_BENCH_PHOTO=FILE times another (a phone's
// 12-megapixel JPEG is the case that matters).
#include <benchmark/benchmark.h>

#include "tests/support/TempFolder.hpp"

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

void makePhotoLevel(benchmark::State& state) {
    std::string photo = std::string(DW_BENCH_ASSET_DIR) + "/OriginalImg/img_original_12.png";
    if (const char* env = std::getenv("DW_BENCH_PHOTO")) photo = env;
    dw::TempFolder dir("dw-bench-photo");
    std::string command = std::string(DW_PHOTOLEVEL_BINARY) + " '" + photo + "' " + dir.path() + "/level >/dev/null";
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("the photo made no level");
            break;
        }
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["seconds_per_level"] = total / double(state.iterations());
}

BENCHMARK(makePhotoLevel)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
