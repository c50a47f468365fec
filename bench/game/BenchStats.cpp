/*
 * Sorts recorded timings for percentiles and reads peak memory from Linux's /proc; either gives 0
 * when it finds no data.
 */
#include "BenchStats.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace dw {

double BenchStats::percentile(double p) const {
    if (values_.empty()) return 0;
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank, no interpolation: four values at p50 give 0.5 * 3 + 0.5 = 2, the third
    // smallest.
    size_t index = static_cast<size_t>(p / 100.0 * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

double BenchStats::peakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        std::istringstream in(line.substr(6));
        double kb = 0;
        in >> kb;
        return kb / 1024.0;
    }
    return 0;
}

}  // namespace dw
