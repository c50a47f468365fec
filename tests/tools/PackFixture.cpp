/*
 * Writes a valid level pack into a temporary folder: two pictures for each level that differ in
 * eight painted squares, and a LevelInfo file with one line for each level. spots() is the common
 * source, from which both the painted squares and the markers come, so they agree until a test
 * rewrites one side. The constructor builds the whole pack, and writeLevel and writeInfo can then
 * be called again to replace single files.
 */
#include "PackFixture.hpp"

#include "tools/common/LevelInfoLine.hpp"
#include "tools/common/PackGeometry.hpp"
#include "tools/common/PngFile.hpp"

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace dw::test {

namespace fs = std::filesystem;

PackFixture::PackFixture(int levels) : levels_(levels) {
    fs::create_directories(dir_ + "/OriginalImg");
    // The spelling must stay the same as in differentPath, which writeLevel uses for its output.
    fs::create_directories(dir_ + "/DiffrentImg");
    for (int level = 1; level <= levels_; ++level) writeLevel(level, spots());
    writeInfo(standardLines());
}

std::string PackFixture::originalPath(int level) const {
    return dir_ + "/OriginalImg/img_original_" + std::to_string(level) + ".png";
}

std::string PackFixture::differentPath(int level) const {
    return dir_ + "/DiffrentImg/img_different_" + std::to_string(level) + ".png";
}

std::vector<PackFixture::Spot> PackFixture::spots() {
    // Two rows of four, well apart and away from the edges.
    std::vector<Spot> s;
    // Gives columns 130, 380, 630 and 880 in rows 200 and 560, counted along the upper row first.
    for (int i = 0; i < 8; ++i) s.push_back({130 + (i % 4) * 250, 200 + (i / 4) * 360, 20});
    return s;
}

std::vector<Marker> PackFixture::markersFor(const std::vector<Spot>& spots) {
    PackGeometry g;
    std::vector<Marker> markers;
    for (const Spot& s : spots) {
        markers.push_back({int(std::lround(g.pixelX(s.col))), int(std::lround(g.pixelY(s.row))), 0, 0});
    }
    return markers;
}

// Squares must lie wholly inside the picture, since paint checks no bounds. An extraChangeAt of 0
// means no extra blob.
void PackFixture::writeLevel(int level, const std::vector<Spot>& changes, uint32_t extraChangeAt) {
    const int w = PackGeometry::pictureWidth;
    const int h = PackGeometry::pictureHeight;
    std::vector<uint8_t> a(size_t(w) * h * 3);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            uint8_t* p = &a[(size_t(row) * w + col) * 3];
            p[0] = 120;
            p[1] = uint8_t(180 + (row * 60) / h);
            p[2] = 230;
        }
    }
    // Copied before anything is painted, so the two pictures differ only inside the squares.
    std::vector<uint8_t> b = a;
    auto paint = [&](int col, int row, int half) {
        // Both ends are included, so a half of 20 paints 41 x 41 pixels.
        for (int r = row - half; r <= row + half; ++r) {
            for (int c = col - half; c <= col + half; ++c) {
                uint8_t* p = &b[(size_t(r) * w + c) * 3];
                p[0] = 230;
                p[1] = 60;
                p[2] = 60;
            }
        }
    };
    for (const Spot& s : changes) paint(s.col, s.row, s.half);
    // extraChangeAt packs (col << 16 | row) of one more, unmarked, changed blob.
    if (extraChangeAt) paint(int(extraChangeAt >> 16), int(extraChangeAt & 0xffff), 6);
    std::string error;
    if (!PngFile::writeRgb(originalPath(level), w, h, a.data(), 3, error) ||
        !PngFile::writeRgb(differentPath(level), w, h, b.data(), 3, error)) {
        throw std::runtime_error(error);
    }
}

// Entry i describes the square at spots()[i], and tests address entries by index, so the order
// matters.
std::vector<ChangeNote> PackFixture::changes() {
    return {{"removed", "house"},   {"added", "tree"},         {"moved", "car"},
            {"recoloured", "kite"}, {"count", "shop"},         {"part-rotated", "windmill"},
            {"expression", "fox"},  {"colour-swap", "balloon"}};
}

std::vector<std::string> PackFixture::standardLines() const {
    std::vector<std::string> lines;
    for (int level = 1; level <= levels_; ++level)
        lines.push_back(LevelInfoLine::format(markersFor(spots()), changes()));
    return lines;
}

void PackFixture::writeInfo(const std::vector<std::string>& lines, bool trailingNewline) {
    std::ofstream file(infoPath(), std::ios::binary | std::ios::trunc);
    for (size_t i = 0; i < lines.size(); ++i) {
        file << lines[i];
        // By default the last line gets no line feed, because the checker reports one as a fault.
        if (i + 1 < lines.size() || trailingNewline) file << '\n';
    }
}

}  // namespace dw::test
