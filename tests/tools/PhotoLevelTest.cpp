#include "tools/common/PackGeometry.hpp"
#include "tools/common/PngFile.hpp"
#include "tools/common/Rng.hpp"
#include "tools/levelcheck/PackChecker.hpp"
#include "tools/photolevel/PhotoDecoder.hpp"
#include "tools/photolevel/PhotoEdits.hpp"
#include "tools/photolevel/PhotoFit.hpp"
#include "tools/photolevel/PhotoLevelMaker.hpp"
#include "tools/photolevel/PhotoPack.hpp"

#include <gtest/gtest.h>

#include <spng.h>
#include <turbojpeg.h>
#include <unistd.h>
#include <webp/encode.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

namespace dw {
namespace {

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};

// A picture in four flat quarters, red green over blue white: every turn and mirror of it
// puts a different colour in its top-left corner.
RgbaImage quarters(int w, int h) {
    RgbaImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = y < h / 2 ? (x < w / 2 ? red : green) : (x < w / 2 ? blue : white);
            uint8_t* p = &image.pixels[(size_t(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = 255;
        }
    return image;
}

Rgb pixel(const RgbaImage& image, int x, int y) {
    const uint8_t* p = image.at(x, y);
    return {p[0], p[1], p[2]};
}

// Near enough for a lossy encoder's flat colours.
bool near(Rgb a, Rgb b) { return std::abs(a.r - b.r) < 40 && std::abs(a.g - b.g) < 40 && std::abs(a.b - b.b) < 40; }

// The smallest EXIF block a camera writes for its orientation: "Exif\0\0", a little-endian
// TIFF head and one entry, tag 0x0112 (SHORT, count 1).
std::vector<uint8_t> exifWithOrientation(int orientation) {
    std::vector<uint8_t> b = {'E',  'x',  'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                              0x12, 0x01, 3,   0,   1, 0, 0,   0,   0,  0, 0, 0, 0, 0, 0, 0};
    b[6 + 8 + 2 + 8] = uint8_t(orientation);
    return b;
}

std::vector<uint8_t> jpegOf(const RgbaImage& image, int orientation) {
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(
        tjCompress2(tj, image.pixels.data(), image.width, 0, image.height, TJPF_RGBA, &out, &size, TJSAMP_444, 95, 0),
        0);
    std::vector<uint8_t> jpeg(out, out + size);
    tjFree(out);
    tjDestroy(tj);
    if (orientation) {
        std::vector<uint8_t> exif = exifWithOrientation(orientation);
        std::vector<uint8_t> segment = {0xff, 0xe1, uint8_t((exif.size() + 2) >> 8), uint8_t(exif.size() + 2)};
        segment.insert(segment.end(), exif.begin(), exif.end());
        jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    }
    return jpeg;
}

TEST(PhotoDecoder, EveryExifOrientationComesOutTheRightWayUp) {
    RgbaImage photo = quarters(8, 4);
    struct Case {
        int orientation;
        Rgb topLeft;
        Rgb bottomRight;
    };
    const Case cases[] = {{1, red, white}, {2, green, blue}, {3, white, red}, {4, blue, green},
                          {5, red, white}, {6, blue, green}, {7, white, red}, {8, green, blue}};
    for (const Case& c : cases) {
        RgbaImage upright = PhotoDecoder::orient(photo, c.orientation);
        bool turned = c.orientation >= 5;
        EXPECT_EQ(upright.width, turned ? 4 : 8) << c.orientation;
        EXPECT_EQ(pixel(upright, 0, 0), c.topLeft) << c.orientation;
        EXPECT_EQ(pixel(upright, upright.width - 1, upright.height - 1), c.bottomRight) << c.orientation;
    }
}

TEST(PhotoDecoder, ReadsJpegWithItsExifTurnPngAndWebp) {
    RgbaImage photo = quarters(64, 32);
    RgbaImage out;
    std::string error;
    // A phone held upright writes a landscape picture and orientation 6.
    ASSERT_TRUE(PhotoDecoder::decode(jpegOf(photo, 6), out, error)) << error;
    EXPECT_EQ(out.width, 32);
    EXPECT_EQ(out.height, 64);
    EXPECT_TRUE(near(pixel(out, 2, 2), blue));
    EXPECT_TRUE(near(pixel(out, 29, 61), green));

    ASSERT_TRUE(PhotoDecoder::decode(jpegOf(photo, 0), out, error)) << error;
    EXPECT_EQ(out.width, 64);
    EXPECT_TRUE(near(pixel(out, 2, 2), red));

    uint8_t* webp = nullptr;
    size_t webpSize = WebPEncodeLosslessRGBA(photo.pixels.data(), 64, 32, 64 * 4, &webp);
    ASSERT_GT(webpSize, 0u);
    std::vector<uint8_t> webpBytes(webp, webp + webpSize);
    WebPFree(webp);
    ASSERT_TRUE(PhotoDecoder::decode(webpBytes, out, error)) << error;
    EXPECT_EQ(pixel(out, 63, 31), white);

    std::string path = testing::TempDir() + "photo_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(PngFile::writeRgba(path, 64, 32, photo.pixels.data(), 6, error)) << error;
    ASSERT_TRUE(PhotoDecoder::decodeFile(path, out, error)) << error;
    EXPECT_EQ(pixel(out, 40, 2), green);
    std::filesystem::remove(path);
}

TEST(PhotoDecoder, RefusesWhatIsNoPhotoWithAReason) {
    RgbaImage out;
    std::string error;
    std::vector<uint8_t> jpeg = jpegOf(quarters(64, 32), 0);
    const std::vector<std::vector<uint8_t>> refused = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        {jpeg.begin(), jpeg.begin() + 20},  // a JPEG cut off inside its headers
        {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13},
    };
    for (const auto& bytes : refused) {
        error.clear();
        EXPECT_FALSE(PhotoDecoder::decode(bytes, out, error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(PhotoDecoder::decodeFile("/nonexistent/photo.jpg", out, error));
}

TEST(PhotoFit, CoversThePictureByCroppingNotSquashing) {
    // Red, green and blue bands side by side: a wide photo keeps only its middle band.
    RgbaImage wide;
    wide.width = 2000;
    wide.height = 500;
    wide.pixels.resize(size_t(2000) * 500 * 4);
    for (int y = 0; y < 500; ++y)
        for (int x = 0; x < 2000; ++x) {
            uint8_t* p = &wide.pixels[(size_t(y) * 2000 + x) * 4];
            p[0] = x < 500 ? 255 : 0;
            p[1] = x >= 500 && x < 1500 ? 255 : 0;
            p[2] = x >= 1500 ? 255 : 0;
            p[3] = 255;
        }
    RgbaImage fitted = PhotoFit::cover(wide, 1042, 763);
    ASSERT_EQ(fitted.width, 1042);
    ASSERT_EQ(fitted.height, 763);
    EXPECT_EQ(pixel(fitted, 0, 0), green);
    EXPECT_EQ(pixel(fitted, 1041, 762), green);
    // Shrinking averages: a fine checkerboard becomes an even grey, without aliasing.
    RgbaImage fine;
    fine.width = 2084;
    fine.height = 1526;
    fine.pixels.resize(size_t(2084) * 1526 * 4);
    for (int y = 0; y < 1526; ++y)
        for (int x = 0; x < 2084; ++x) {
            uint8_t v = (x + y) % 2 ? 255 : 0;
            uint8_t* p = &fine.pixels[(size_t(y) * 2084 + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    fitted = PhotoFit::cover(fine, 1042, 763);
    EXPECT_NEAR(pixel(fitted, 500, 400).r, 128, 1);
}

// A photo-like fixture: a soft, uneven ground with round things of many colours on it,
// spread over the whole picture, and a sky with nothing in it.
RgbaImage busyPhoto(uint64_t seed) {
    RgbaImage image;
    image.width = 1400;
    image.height = 1000;
    image.pixels.resize(size_t(1400) * 1000 * 4);
    Rng rng(seed);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 1400; ++x) {
            uint8_t* p = &image.pixels[(size_t(y) * 1400 + x) * 4];
            double shade = 20 * std::sin(x / 90.0) * std::cos(y / 70.0);
            p[0] = uint8_t(std::clamp(110 + shade, 0.0, 255.0));
            p[1] = uint8_t(std::clamp(150 + shade, 0.0, 255.0));
            p[2] = uint8_t(std::clamp(90 + shade, 0.0, 255.0));
            p[3] = 255;
        }
    for (int gy = 0; gy < 5; ++gy)
        for (int gx = 0; gx < 6; ++gx) {
            double cx = 120 + gx * 230 + rng.range(-30, 30), cy = 110 + gy * 195 + rng.range(-25, 25);
            double r = rng.range(22, 40);
            uint8_t colour[3] = {uint8_t(rng.between(30, 250)), uint8_t(rng.between(30, 250)),
                                 uint8_t(rng.between(30, 250))};
            for (int y = int(cy - r - 2); y <= int(cy + r + 2); ++y)
                for (int x = int(cx - r * 1.3 - 2); x <= int(cx + r * 1.3 + 2); ++x) {
                    double d = std::hypot((x - cx) / 1.3, y - cy);
                    if (d > r) continue;
                    uint8_t* p = &image.pixels[(size_t(y) * 1400 + x) * 4];
                    // A highlight on one side, so a mirrored thing is not its own image.
                    double light = 1 + 0.35 * (x - cx) / r;
                    for (int c = 0; c < 3; ++c) p[c] = uint8_t(std::clamp(colour[c] * light, 0.0, 255.0));
                }
        }
    return image;
}

// A lawn with one lighter clump on it and a cyan pool beside: a recolour of the clump may
// turn it autumn yellow but never the pool's cyan, nor blue or pink; the pool itself, a blue
// thing, is never recoloured at all.
TEST(PhotoEdits, RecoloursKeepToHuesTheThingsStuffCanHave) {
    RgbaImage lawn;
    lawn.width = 480;
    lawn.height = 300;
    lawn.pixels.resize(size_t(480) * 300 * 4);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 480; ++x) {
            uint8_t* p = &lawn.pixels[(size_t(y) * 480 + x) * 4];
            double grain = 6 * std::sin(x * 0.7) * std::cos(y * 0.9);
            bool clump = std::hypot((x - 120) / 1.2, y - 150) < 24;
            bool pool = std::hypot(x - 360, y - 150) < 26;
            double r = clump  ? 150
                       : pool ? 40
                              : 60,
                   g = clump  ? 210
                       : pool ? 200
                              : 130,
                   b = clump  ? 80
                       : pool ? 215
                              : 50;
            p[0] = uint8_t(std::clamp(r + grain, 0.0, 255.0));
            p[1] = uint8_t(std::clamp(g + grain, 0.0, 255.0));
            p[2] = uint8_t(std::clamp(b + grain, 0.0, 255.0));
            p[3] = 255;
        }
    PhotoSaliency saliency(lawn);
    PhotoEdits edits(lawn, saliency);
    const PhotoWindow clump{70, 100, 100}, pool{310, 100, 100};
    int recoloured = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        Rng rng(seed);
        RgbaImage changed = lawn;
        if (!edits.apply(PhotoEdits::Recolour, clump, {pool}, {}, rng, changed)) continue;
        ++recoloured;
        for (int y = clump.y; y < clump.y + clump.size; ++y)
            for (int x = clump.x; x < clump.x + clump.size; ++x) {
                const uint8_t* q = changed.at(x, y);
                if (std::equal(q, q + 3, lawn.at(x, y))) continue;
                double lab[3];
                ChangeMeter::lab(ChangeMeter::Normal, q[0], q[1], q[2], lab);
                double hue = std::atan2(lab[2], lab[1]) * 180 / M_PI;
                EXPECT_GE(hue, 40) << "seed " << seed << " at " << x << "," << y;
                EXPECT_LT(hue, 115) << "seed " << seed << " at " << x << "," << y;
            }
        Rng again(seed);
        RgbaImage untouched = lawn;
        EXPECT_FALSE(edits.apply(PhotoEdits::Recolour, pool, {clump}, {}, again, untouched));
    }
    EXPECT_GT(recoloured, 0);
}

// A dark pebble 14 L* below grey ground is removed where the ground is smooth or its grain is
// faint; where the ground is a grain of light and dark squares the pebble is found as a thing
// but lost in that grain, and removing it would be a difference no one could find. Squares
// 8 L* either side of the ground's mean are enough to lose it: on photos, removed things
// standing less than twice as far from their surroundings as the grain went unnoticed.
TEST(PhotoEdits, RemovesOnlyWhatStandsApartFromTheGrain) {
    struct Ground {
        const char* name;
        int dark, light;  // the grey of the squares; the pebble is 85 (L* 36)
        bool removed;
    };
    // Grey 119 is L* 50; 110 and 128 are 4 either side, 100 and 139 about 8, 94 and 145 10.
    for (const Ground& g :
         {Ground{"smooth", 119, 119, true}, Ground{"faint grain", 110, 128, true},
          Ground{"grain half the pebble's step", 100, 139, false}, Ground{"coarse grain", 94, 145, false}}) {
        RgbaImage ground;
        ground.width = 400;
        ground.height = 300;
        ground.pixels.resize(size_t(400) * 300 * 4);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                uint8_t* p = &ground.pixels[(size_t(y) * 400 + x) * 4];
                bool pebble = std::hypot(x - 200, y - 150) < 22;
                bool dark = (x / 10 + y / 10) % 2 == 0;
                int v = pebble ? 85 : dark ? g.dark : g.light;
                p[0] = p[1] = p[2] = uint8_t(v);
                p[3] = 255;
            }
        PhotoSaliency saliency(ground);
        PhotoEdits edits(ground, saliency);
        const PhotoWindow window{140, 90, 120};
        std::vector<uint8_t> thing = edits.objectMask(window);
        ASSERT_NE(std::count(thing.begin(), thing.end(), uint8_t(1)), 0) << g.name;
        Rng rng(1);
        RgbaImage changed = ground;
        EXPECT_EQ(edits.apply(PhotoEdits::Remove, window, {}, {}, rng, changed), g.removed) << g.name;
        EXPECT_EQ(changed.pixels != ground.pixels, g.removed) << g.name;
    }
}

TEST(PhotoLevelMaker, MakesEightFairDifferencesTheLevelCheckerAccepts) {
    PhotoLevel level;
    std::string reason;
    std::vector<double> progress;
    ASSERT_TRUE(PhotoLevelMaker::make(busyPhoto(5), 3, level, reason, [&](double p) { progress.push_back(p); }))
        << reason;
    ASSERT_EQ(level.markers.size(), 8u);
    ASSERT_EQ(level.changes.size(), 8u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
    // The bar moves in small steps all the way, the looking and each place alike.
    for (size_t i = 0; i < progress.size(); ++i)
        EXPECT_LE(progress[i] - (i ? progress[i - 1] : 0.0), 0.12) << "report " << i;
    std::set<std::string> kinds;
    for (const ChangeNote& c : level.changes) kinds.insert(c.kind);
    EXPECT_GE(kinds.size(), 3u);
    // Far enough apart that no two changes read as one, and clear of the edges.
    PackGeometry g;
    for (size_t i = 0; i < level.markers.size(); ++i) {
        EXPECT_EQ(g.edgeFault(level.markers[i]), "");
        for (size_t j = i + 1; j < level.markers.size(); ++j) {
            Marker grown = level.markers[i];
            grown.w += 8;
            grown.h += 8;
            EXPECT_FALSE(PackGeometry::overlap(grown, level.markers[j])) << i << " " << j;
        }
    }
    std::string dir = testing::TempDir() + "photopack_" + std::to_string(getpid());
    std::string error;
    ASSERT_TRUE(PhotoPack::write(dir, level, error)) << error;
    PackChecker checker(dir);
    std::vector<std::string> faults;
    ASSERT_TRUE(checker.loadInfo(faults));
    std::vector<std::string> level1 = checker.checkLevel(1);
    faults.insert(faults.end(), level1.begin(), level1.end());
    EXPECT_TRUE(faults.empty()) << faults.front();
    std::filesystem::remove_all(dir);

    // The seed alone decides the level.
    PhotoLevel again;
    ASSERT_TRUE(PhotoLevelMaker::make(busyPhoto(5), 3, again, reason));
    EXPECT_EQ(again.markers, level.markers);
    EXPECT_EQ(again.different.pixels, level.different.pixels);
}

TEST(PhotoLevelMaker, RefusesAPhotoWithTooLittleInIt) {
    struct Case {
        const char* what;
        int width, height;
        std::function<void(int, int, uint8_t*)> paint;
    };
    const Case cases[] = {
        {"clear sky", 1600, 1200,
         [](int, int y, uint8_t* p) {
             p[0] = uint8_t(90 + y / 20);
             p[1] = uint8_t(150 + y / 30);
             p[2] = 240;
         }},
        {"blank wall with sensor noise", 1200, 900,
         [](int x, int y, uint8_t* p) {
             uint8_t n = uint8_t((x * 7919 + y * 104729) % 5);
             p[0] = uint8_t(200 + n);
             p[1] = uint8_t(190 + n);
             p[2] = uint8_t(175 + n);
         }},
        {"a few things only", 1042, 763,
         [](int x, int y, uint8_t* p) {
             bool thing = (std::hypot(x - 200, y - 300) < 40) || (std::hypot(x - 800, y - 500) < 40);
             p[0] = thing ? 200 : 120;
             p[1] = thing ? 40 : 160;
             p[2] = thing ? 40 : 220;
         }},
    };
    for (const Case& c : cases) {
        RgbaImage photo;
        photo.width = c.width;
        photo.height = c.height;
        photo.pixels.resize(size_t(c.width) * c.height * 4);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint8_t* p = &photo.pixels[(size_t(y) * c.width + x) * 4];
                c.paint(x, y, p);
                p[3] = 255;
            }
        PhotoLevel level;
        std::string reason;
        EXPECT_FALSE(PhotoLevelMaker::make(photo, 1, level, reason)) << c.what;
        EXPECT_NE(reason.find("too little in this photo"), std::string::npos) << c.what << ": " << reason;
    }
    PhotoLevel level;
    std::string reason;
    EXPECT_FALSE(PhotoLevelMaker::make(quarters(150, 100), 1, level, reason));
    EXPECT_NE(reason.find("too small"), std::string::npos) << reason;
}

}  // namespace
}  // namespace dw
