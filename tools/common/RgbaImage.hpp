#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace dw {

// A decoded picture: straight (not premultiplied) 8-bit RGBA, rows top to bottom.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    const uint8_t* at(int col, int row) const { return &pixels[(size_t(row) * width + col) * 4]; }
};

}  // namespace dw
