#pragma once
#include <cstdint>
#include <random>

namespace dw {

// A uniform integer in [minInclusive, maxExclusive) from a 32-bit Mersenne Twister, the same
// for the same seed with every standard library: std::uniform_int_distribution is left to
// each library, and a seeded scenario must play alike in the browser and on the desktop.
// This is the method GCC's library uses for such an engine (Lemire's nearly divisionless
// multiply-shift), so desktop runs keep the numbers they always had. An empty range gives
// its lower end.
inline int randomInRange(std::mt19937& engine, int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto range = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(engine())) * range;
    auto low = static_cast<uint32_t>(product);
    if (low < range) {
        const uint32_t threshold = static_cast<uint32_t>(0u - range) % range;
        while (low < threshold) {
            product = static_cast<uint64_t>(static_cast<uint32_t>(engine())) * range;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(product >> 32));
}

}  // namespace dw
