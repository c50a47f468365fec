#pragma once
#include <string>
#include <vector>

namespace dw {

// Memory (resident, or heap in use) sampled along a long run, and the test that it stays
// flat: after the warm-up, the peak of the last quarter of the samples may exceed the peak
// of the first quarter by at most a tolerance. A slow leak shows as a rising last quarter;
// the caches filling up during warm-up do not count.
class MemoryTrend {
public:
    struct Sample {
        long at;  // levels played (or whatever the run counts)
        double mb;
    };

    // VmRSS and VmHWM of this process, in MB (0 when /proc cannot be read).
    static double residentMb();
    static double peakResidentMb();
    // Heap blocks in use, in MB: what the program holds, without the blocks the allocator
    // keeps for reuse (and, under AddressSanitizer, without its quarantine of freed blocks,
    // which fills over the first few hundred megabytes freed and dominates resident memory
    // until then).
    static double liveHeapMb();

    void add(long at, double mb) { samples_.push_back({at, mb}); }
    const std::vector<Sample>& samples() const { return samples_; }

    // Whether there are four or more samples taken at or after `warmUpEnd`.
    bool judgeable(long warmUpEnd) const;
    // Flat as described above, judged on the samples taken at or after `warmUpEnd`: the last
    // quarter's peak at most (1 + tolerance) times the first quarter's, plus `slackMb` for a
    // small measure that moves by whole pictures in flight. `why` gets both peaks and their
    // ratio either way.
    bool flat(long warmUpEnd, double tolerance, std::string& why, double slackMb = 0) const;

private:
    std::vector<Sample> samples_;
};

}  // namespace dw
