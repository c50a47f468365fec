/*
 * Produces a stream of 64-bit numbers from four state words and derives fractions, integers,
 * yes/no choices and weighted picks from it. A single seed is spread over the state by splitMix.
 * Draws move the state on, so an extra or missing draw changes what later calls on the same object
 * return.
 */
#include "tools/common/Rng.hpp"

namespace dw {

namespace {

uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// k must lie between 1 and 63, since shifting by 64 is undefined.
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Rng::Rng(uint64_t seed) {
    for (uint64_t& s : state_) s = splitMix(seed);
}

Rng Rng::forItem(uint64_t seed, uint64_t item, uint64_t purpose) {
    uint64_t mix = seed;
    uint64_t a = splitMix(mix);
    mix ^= item * 0xd1b54a32d192ed03ull;
    uint64_t b = splitMix(mix);
    mix ^= purpose * 0x8cb92ba72f3d8dd7ull;
    return Rng(a ^ b ^ splitMix(mix));
}

uint64_t Rng::next() {
    uint64_t result = rotl(state_[1] * 5, 7) * 9;
    uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

// The top 53 bits times 2^-53 fit a double exactly, so the largest result is 1 - 2^-53 and 1.0 is
// not reached.
double Rng::unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

double Rng::range(double lo, double hi) { return lo + (hi - lo) * unit(); }

int Rng::between(int lo, int hi) {
    // Returns without a draw, so the stream does not move on.
    if (hi <= lo) return lo;
    uint64_t span = uint64_t(int64_t(hi) - lo + 1);
    return int(int64_t(lo) + int64_t(next() % span));
}

bool Rng::chance(double probability) { return unit() < probability; }

int Rng::weighted(const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights) total += w;
    double pick = unit() * total;
    for (size_t i = 0; i < weights.size(); ++i) {
        pick -= weights[i];
        if (pick < 0) return int(i);
    }
    // Rounding can leave pick at 0 or just above after the last weight. The last positive weight
    // is then taken, not one of weight zero.
    for (size_t i = weights.size(); i > 0; --i) {
        if (weights[i - 1] > 0) return int(i - 1);
    }
    return 0;
}

}  // namespace dw
