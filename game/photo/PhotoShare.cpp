/*
 * Stacks a photo level's two pictures into one PNG, the original on top. The work is done in order
 * and stops at the first failure, with the reason in the error argument: read both, compare sizes,
 * copy the pixels, write, rename.
 */
#include "game/photo/PhotoShare.hpp"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "tools/common/PngFile.hpp"

namespace dw {

bool PhotoShare::write(const std::string& packFolder, const std::string& target, std::string& error) {
    RgbaImage original, different;
    if (!PngFile::read(packFolder + "/OriginalImg/img_original_1.png", original, error)) return false;
    if (!PngFile::read(packFolder + "/DiffrentImg/img_different_1.png", different, error)) return false;
    if (original.width != different.width || original.height != different.height) {
        error = "the photo level's pictures differ in size";
        return false;
    }
    // A white band between the two, as the game shows them apart.
    const int gap = 12;
    int w = original.width, h = original.height;
    // Filling with 255 makes the band white without drawing it. At a height of 100 the second
    // picture starts at row 112 of 212.
    std::vector<uint8_t> rgb(size_t(w) * (2 * h + gap) * 3, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) {
                rgb[(size_t(y) * w + x) * 3 + c] = original.at(x, y)[c];
                rgb[(size_t(y + h + gap) * w + x) * 3 + c] = different.at(x, y)[c];
            }
    // Written under another name first, so a failed write leaves an earlier shared picture whole.
    std::string partial = target + ".partial";
    if (!PngFile::writeRgb(partial, w, 2 * h + gap, rgb.data(), 6, error)) return false;
    std::error_code ec;
    std::filesystem::rename(partial, target, ec);
    if (ec) error = "cannot save " + target + ": " + ec.message();
    return !ec;
}

}  // namespace dw
