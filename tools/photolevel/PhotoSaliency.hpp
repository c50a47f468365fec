#pragma once
#include "tools/common/RgbaImage.hpp"

#include <vector>

namespace dw {

// Where a photo has something in it: each pixel's colour (CIE L*a*b*) against the average
// of its surroundings some twenty pixels out, plus the sharpness of its edges. A flower on
// a lawn, a window in a wall or a boat on the sea stands out; a clear sky, a blank wall or
// an even lawn does not. Window means come from a summed-area table, so scoring thousands of
// candidate places costs next to nothing.
class PhotoSaliency {
public:
    explicit PhotoSaliency(const RgbaImage& picture);

    int width() const { return width_; }
    int height() const { return height_; }
    float at(int x, int y) const { return map_[size_t(y) * width_ + x]; }
    // Mean saliency over the rectangle [x, x + w) x [y, y + h), clipped to the picture.
    double mean(int x, int y, int w, int h) const;
    // The L*a*b* colour of a pixel (normal sight).
    const float* lab(int x, int y) const { return &lab_[(size_t(y) * width_ + x) * 3]; }

private:
    int width_;
    int height_;
    std::vector<float> lab_;
    std::vector<float> map_;
    std::vector<double> table_;  // (width + 1) x (height + 1) summed-area table of map_
};

}  // namespace dw
