#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace dw {

// Timings of repeated runs: percentiles in the unit they were recorded in.
class BenchStats {
public:
    void add(double value) { values_.push_back(value); }
    double percentile(double p) const;
    double median() const { return percentile(50); }
    size_t count() const { return values_.size(); }
    // Peak resident memory of this process in MB (VmHWM).
    static double peakResidentMb();
    static double nowMs() {
        using namespace std::chrono;
        return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
    }

private:
    std::vector<double> values_;
};

}  // namespace dw
