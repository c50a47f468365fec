#pragma once
#include <cstdint>
#include <vector>

namespace dw {

// Fills a hole in a picture from the picture's own pixels around it, the way a removed thing
// should leave its background behind: small overlapping patches, each matched to the most
// alike patch of the surroundings, are averaged into every hole pixel, so no square of copied
// pixels can show its edge. The search runs coarse to fine: on a shrunken picture the hole is
// small and its broad shapes (a horizon, a shadow) are found first, and each finer level only
// sharpens what the coarser one laid out.
class PhotoFill {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<float> rgb;  // 3 floats a pixel, rows top to bottom
    };

    // Fills the pixels where `hole` is 1 and returns the picture; the other pixels stay as they
    // are. Patches are taken only where every pixel is `usable` (and not in the hole). False
    // when the usable part is too small to hold a single patch.
    static bool fill(Picture& picture, const std::vector<uint8_t>& hole, const std::vector<uint8_t>& usable,
                     uint64_t seed);

    // The side of a patch is 2 * radius + 1.
    static constexpr int radius = 3;
};

}  // namespace dw
