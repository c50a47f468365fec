// The level list's thumbnails: the box filter, and the set the build made beside the pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/PngDecoder.hpp"
#include "tools/thumbgen/Thumbnailer.hpp"

namespace dw {
namespace {

RgbaImage filled(int width, int height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height) * 4);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            uint8_t* p = &image.pixels[(size_t(row) * size_t(width) + size_t(col)) * 4];
            // Red by column, green by row, blue alternating, opaque.
            p[0] = uint8_t(col * 10);
            p[1] = uint8_t(row * 20);
            p[2] = (col + row) % 2 ? 255 : 0;
            p[3] = 255;
        }
    return image;
}

TEST(ThumbnailerTest, EachPixelIsTheRoundedMeanOfTheBlockItCoversAndRaggedEdgesAverageWhatIsLeft) {
    RgbaImage small = Thumbnailer::shrink(filled(5, 3), 2);
    ASSERT_EQ(small.width, 3);
    ASSERT_EQ(small.height, 2);
    struct Case {
        int col, row;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {0, 0, 5, 10, 128},   // cols 0-1, rows 0-1: (0+10)/2, (0+20)/2, two of four blue
        {2, 0, 40, 10, 128},  // the last column alone: red 40, rows 0-1
        {0, 1, 5, 40, 128},   // the last row alone: green 40, (0+255)/2 rounded
        {2, 1, 40, 40, 0},    // the corner pixel (4, 2) itself
    };
    for (const Case& c : cases) {
        const uint8_t* p = small.at(c.col, c.row);
        EXPECT_EQ(int(p[0]), c.r) << c.col << "," << c.row;
        EXPECT_EQ(int(p[1]), c.g) << c.col << "," << c.row;
        EXPECT_EQ(int(p[2]), c.b) << c.col << "," << c.row;
        EXPECT_EQ(int(p[3]), 255);
    }
    EXPECT_TRUE(Thumbnailer::shrink(filled(4, 4), 0).pixels.empty());
    EXPECT_TRUE(Thumbnailer::shrink(RgbaImage{}, 4).pixels.empty());
}

TEST(ThumbnailerTest, TheBuildMadeAQuarterSizedThumbnailForEveryLevelPicture) {
    namespace fs = std::filesystem;
    fs::path assets = DW_TEST_ASSET_DIR;
    if (!fs::exists(assets / "OriginalImg")) GTEST_SKIP() << "no level pack in " << assets;
    int pictures = 0;
    for (auto& entry : fs::directory_iterator(assets / "OriginalImg")) {
        if (entry.path().extension() != ".png") continue;
        ++pictures;
        fs::path thumb = assets / "Thumbs" / entry.path().filename();
        int w = 0, h = 0, tw = 0, th = 0;
        ASSERT_TRUE(PngDecoder::readSize(entry.path().string(), w, h)) << entry.path();
        ASSERT_TRUE(PngDecoder::readSize(thumb.string(), tw, th)) << "no thumbnail " << thumb;
        EXPECT_EQ(tw, (w + 3) / 4) << thumb;
        EXPECT_EQ(th, (h + 3) / 4) << thumb;
    }
    EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace dw
