#pragma once
#include "tools/common/RgbaImage.hpp"

namespace dw {

// Makes a photo of any size and shape into a level picture: scaled to cover the picture's
// size exactly and cropped about its centre, averaging every source pixel that falls into a
// target pixel (a large photo scaled by picking pixels would shimmer with aliasing). Any
// transparency is laid on white: the level pictures are opaque.
class PhotoFit {
public:
    static RgbaImage cover(const RgbaImage& photo, int width, int height);
};

}  // namespace dw
