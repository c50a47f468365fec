#include "tools/photolevel/PhotoFill.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace dw {
namespace {

struct Scene {
    PhotoFill::Picture picture;
    std::vector<uint8_t> hole, usable;

    Scene(int w, int h) {
        picture.width = w;
        picture.height = h;
        picture.rgb.assign(size_t(w) * h * 3, 0);
        hole.assign(size_t(w) * h, 0);
        usable.assign(size_t(w) * h, 1);
    }
    float* at(int x, int y) { return &picture.rgb[(size_t(y) * picture.width + x) * 3]; }
    void paint(int x, int y, float r, float g, float b) {
        float* p = at(x, y);
        p[0] = r;
        p[1] = g;
        p[2] = b;
    }
    void punch(int cx, int cy, int radius) {
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (std::hypot(x - cx, y - cy) <= radius) {
                    hole[size_t(y) * picture.width + x] = 1;
                    paint(x, y, 255, 0, 255);  // what was there must not survive
                }
    }
};

// Two fields, dark left and light right, with a little texture each: a hole on the line
// between them must be filled with the line carried straight through, each side its own
// field, and every pixel outside the hole kept.
TEST(PhotoFill, CarriesAnEdgeThroughTheHoleAndKeepsTheRest) {
    Scene scene(120, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            float grain = float((x * 37 + y * 101) % 7);
            float v = x < 60 ? 60 + grain : 190 + grain;
            scene.paint(x, y, v, v * 0.9f, v * 0.7f);
        }
    PhotoFill::Picture before = scene.picture;
    scene.punch(60, 60, 20);
    ASSERT_TRUE(PhotoFill::fill(scene.picture, scene.hole, scene.usable, 7));
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            size_t i = size_t(y) * 120 + x;
            float v = scene.picture.rgb[i * 3];
            if (!scene.hole[i]) {
                EXPECT_EQ(v, before.rgb[i * 3]) << x << "," << y;
                continue;
            }
            if (x <= 56) {
                EXPECT_LT(std::abs(v - 63), 12) << x << "," << y;
            }
            if (x >= 63) {
                EXPECT_LT(std::abs(v - 193), 12) << x << "," << y;
            }
            EXPECT_LT(scene.picture.rgb[i * 3 + 2], 200) << x << "," << y;
        }
}

// Pixels that are not to be used (another change's place) never reach the hole, however
// alike their surroundings; with nothing usable at all, the fill says it cannot.
TEST(PhotoFill, NeverCopiesWhatItMayNotUse) {
    Scene scene(100, 100);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) scene.paint(x, y, 100, 140, 90);
    // A red square in the forbidden part, right beside the hole.
    for (int y = 10; y < 90; ++y)
        for (int x = 62; x < 100; ++x) {
            scene.usable[size_t(y) * 100 + x] = 0;
            if (x >= 70 && x < 90 && y >= 40 && y < 60) scene.paint(x, y, 250, 10, 10);
        }
    scene.punch(45, 50, 12);
    ASSERT_TRUE(PhotoFill::fill(scene.picture, scene.hole, scene.usable, 3));
    for (size_t i = 0; i < scene.hole.size(); ++i)
        if (scene.hole[i]) {
            EXPECT_LT(scene.picture.rgb[i * 3], 140) << i % 100 << "," << i / 100;
        }

    std::fill(scene.usable.begin(), scene.usable.end(), 0);
    EXPECT_FALSE(PhotoFill::fill(scene.picture, scene.hole, scene.usable, 3));
}

}  // namespace
}  // namespace dw
