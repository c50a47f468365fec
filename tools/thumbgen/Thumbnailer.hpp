#pragma once
#include <string>

#include "tools/common/RgbaImage.hpp"

namespace dw {

// Small copies of the pack's level pictures for the level list's cards: each side divided by
// `divisor`, every thumbnail pixel the mean of the picture pixels it covers (a box filter, so
// thin lines fade rather than vanish or alias).
class Thumbnailer {
public:
    static RgbaImage shrink(const RgbaImage& picture, int divisor);
    // Reads `from`, writes its thumbnail to `to` (RGB, no alpha: the pictures are opaque).
    static bool makeFile(const std::string& from, const std::string& to, int divisor, std::string& error);
};

}  // namespace dw
