/*
 * Measures this process's memory from /proc and the allocator, and judges whether recorded samples
 * grow over a run. The judgement skips the warm-up samples, then compares the peak of the first
 * quarter of the rest with that of the last. Samples must be added in rising order of their
 * position, because the warm-up is cut at the first one that reaches its end.
 */
#include "tests/reliability/MemoryTrend.hpp"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#if defined(__SANITIZE_ADDRESS__)
// Part of the sanitizer runtime's public interface; GCC installs no header for it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace dw {

namespace {
double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string name = field;
    // The value is in kB and stod ignores the unit after it: "VmRSS: 20480 kB" gives 20.0.
    while (std::getline(in, line))
        if (line.rfind(name, 0) == 0) return std::stod(line.substr(name.size())) / 1024.0;
    return 0;
}

double peakOf(const std::vector<MemoryTrend::Sample>& s, size_t from, size_t to) {
    double peak = 0;
    for (size_t i = from; i < to; ++i) peak = std::max(peak, s[i].mb);
    return peak;
}

size_t firstAfterWarmUp(const std::vector<MemoryTrend::Sample>& s, long warmUpEnd) {
    size_t i = 0;
    while (i < s.size() && s[i].at < warmUpEnd) ++i;
    return i;
}
}  // namespace

double MemoryTrend::residentMb() { return statusMb("VmRSS:"); }

double MemoryTrend::peakResidentMb() { return statusMb("VmHWM:"); }

double MemoryTrend::liveHeapMb() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<double>(__sanitizer_get_current_allocated_bytes()) / (1 << 20);
#else
    struct mallinfo2 info = mallinfo2();
    // Large blocks that malloc maps separately are counted in hblkhd, not uordblks, so both are
    // added.
    return static_cast<double>(info.uordblks + info.hblkhd) / (1 << 20);
#endif
}

bool MemoryTrend::judgeable(long warmUpEnd) const {
    size_t from = firstAfterWarmUp(samples_, warmUpEnd);
    return samples_.size() >= from + 4;
}

bool MemoryTrend::flat(long warmUpEnd, double tolerance, std::string& why, double slackMb) const {
    if (!judgeable(warmUpEnd)) {
        why = "too few samples after the warm-up to judge (" + std::to_string(samples_.size()) + " in all)";
        return false;
    }
    size_t from = firstAfterWarmUp(samples_, warmUpEnd);
    // Rounds down: 10 samples with 3 in the warm-up leave 7, so each quarter is one sample. The
    // check above guarantees at least one.
    size_t quarter = (samples_.size() - from) / 4;
    double first = peakOf(samples_, from, from + quarter);
    double last = peakOf(samples_, samples_.size() - quarter, samples_.size());
    char text[200];
    std::snprintf(text, sizeof text,
                  "first quarter's peak %.1f MB (from %ld), last quarter's peak %.1f MB (to %ld): x%.3f", first,
                  samples_[from].at, last, samples_.back().at, first > 0 ? last / first : 0.0);
    why = text;
    // With a first peak of 100 MB, a tolerance of 0.1 and 2 MB of slack, the last peak may reach
    // 112 MB.
    return last <= first * (1 + tolerance) + slackMb;
}

}  // namespace dw
