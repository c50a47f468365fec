#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dw {

// Decoded 8-bit pixels, rows top to bottom, straight (not premultiplied) alpha, in RGBA
// byte order, or BGRA when the renderer asked for it (its textures take BGRA as they are,
// so the swap is done on the decoding thread instead of the frame's).
struct Picture {
    int width = 0;
    int height = 0;
    bool bgra = false;
    std::vector<uint8_t> rgba;

    size_t bytes() const { return rgba.size(); }
};

}  // namespace dw
