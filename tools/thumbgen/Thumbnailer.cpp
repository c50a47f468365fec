/*
 * Shrinks a PNG by a whole-number divisor, averaging each square block of pixels into one.
 * makeFile() reads the picture, lets shrink() do the averaging, then writes the colours without
 * alpha. An empty image from shrink() means a divisor below 1 or an empty picture, and makeFile()
 * reports it as an error.
 */
#include "tools/thumbgen/Thumbnailer.hpp"

#include <algorithm>
#include <vector>

#include "tools/common/PngFile.hpp"

namespace dw {

RgbaImage Thumbnailer::shrink(const RgbaImage& picture, int divisor) {
    RgbaImage small;
    if (divisor < 1 || picture.width <= 0 || picture.height <= 0) return small;
    // Rounded up: the last row and column average what is left of the picture.
    small.width = (picture.width + divisor - 1) / divisor;
    // Ten rows with a divisor of 4 give (10 + 3) / 4 = 3 rows, the last averaging two.
    small.height = (picture.height + divisor - 1) / divisor;
    small.pixels.resize(size_t(small.width) * size_t(small.height) * 4);
    for (int y = 0; y < small.height; ++y) {
        int rowEnd = std::min(picture.height, (y + 1) * divisor);
        for (int x = 0; x < small.width; ++x) {
            int colEnd = std::min(picture.width, (x + 1) * divisor);
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned count = 0;
            for (int row = y * divisor; row < rowEnd; ++row)
                for (int col = x * divisor; col < colEnd; ++col, ++count) {
                    const uint8_t* p = picture.at(col, row);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            uint8_t* out = &small.pixels[(size_t(y) * size_t(small.width) + size_t(x)) * 4];
            // Adding half of count rounds to the nearest value: a sum of 7 over 4 pixels gives 9 /
            // 4 = 2, not 1.
            for (int c = 0; c < 4; ++c) out[c] = uint8_t((sum[c] + count / 2) / count);
        }
    }
    return small;
}

bool Thumbnailer::makeFile(const std::string& from, const std::string& to, int divisor, std::string& error) {
    RgbaImage picture;
    if (!PngFile::read(from, picture, error)) return false;
    RgbaImage small = shrink(picture, divisor);
    if (small.pixels.empty()) {
        error = "nothing to shrink";
        return false;
    }
    std::vector<uint8_t> rgb(size_t(small.width) * size_t(small.height) * 3);
    for (size_t i = 0, j = 0; i < small.pixels.size(); i += 4, j += 3) std::copy_n(&small.pixels[i], 3, &rgb[j]);
    return PngFile::writeRgb(to, small.width, small.height, rgb.data(), 9, error);
}

}  // namespace dw
