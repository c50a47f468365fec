#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace dw {

// A small deterministic random source (xoshiro256**). The standard distributions are not
// fixed bit for bit, so the pack would change with the library; this one never does.
class Rng {
public:
    explicit Rng(uint64_t seed);
    // A stream for one item of a larger job, independent of how many other items exist.
    static Rng forItem(uint64_t seed, uint64_t item, uint64_t purpose = 0);

    uint64_t next();
    // Uniform in [0, 1).
    double unit();
    double range(double lo, double hi);
    // Uniform integer in [lo, hi], both included.
    int between(int lo, int hi);
    bool chance(double probability);
    // Index chosen with the given non-negative weights (at least one positive).
    int weighted(const std::vector<double>& weights);

    template <typename T>
    void shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            size_t j = size_t(next() % i);
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    uint64_t state_[4];
};

}  // namespace dw
