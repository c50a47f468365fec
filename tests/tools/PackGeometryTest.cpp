/*
 * Pins down the picture's coordinate system and the shape of a marker, which is a circle when its
 * width and height are zero and otherwise a box centred on its x and y. The tests go from
 * converting pixels, through overlap and closeness to the picture's edge, to the pixels a marker
 * covers. Many of the numbers sit just to either side of a limit, so a changed radius or
 * comparison shows up.
 */
#include "tools/common/PackGeometry.hpp"

#include <gtest/gtest.h>

namespace dw {
namespace {

// The 1042 columns are an even number, so the centre falls between two of them and x ends in .5;
// the 763 rows are odd, so row 381 lies on y 0.
TEST(PackGeometry, PixelCentresAreMeasuredFromThePictureCentreWithYUp) {
    PackGeometry g;
    EXPECT_DOUBLE_EQ(g.pixelX(0), -520.5);
    EXPECT_DOUBLE_EQ(g.pixelX(1041), 520.5);
    EXPECT_DOUBLE_EQ(g.pixelY(0), 381.0);
    EXPECT_DOUBLE_EQ(g.pixelY(762), -381.0);
    EXPECT_EQ(g.colOf(g.pixelX(300)), 300);
    EXPECT_EQ(g.rowOf(g.pixelY(400)), 400);
}

struct OverlapCase {
    Marker a;
    Marker b;
    bool overlap;
};

// Circles have radius 50 and shapes that merely touch do not overlap. For the box corner, 86 - 50
// = 36 on both axes is 50.9 away, outside the circle, while 84 gives 34 and 48.1, inside.
TEST(PackGeometry, OverlapOfTapAreas) {
    const OverlapCase cases[] = {
        {{0, 0, 0, 0}, {100, 0, 0, 0}, false},  // circles touching
        {{0, 0, 0, 0}, {99, 0, 0, 0}, true},
        {{0, 0, 0, 0}, {71, 71, 0, 0}, false},  // 100.4 apart diagonally
        {{0, 0, 0, 0}, {70, 70, 0, 0}, true},
        {{0, 0, 0, 0}, {100, 0, 100, 100}, false},  // circle touching a box side
        {{0, 0, 0, 0}, {99, 0, 100, 100}, true},
        {{0, 0, 0, 0}, {86, 86, 100, 100}, false},  // box corner outside the circle
        {{0, 0, 0, 0}, {84, 84, 100, 100}, true},
        {{0, 0, 100, 100}, {100, 0, 100, 100}, false},
        {{0, 0, 100, 100}, {99, 99, 100, 100}, true},
        {{0, 0, 300, 20}, {0, 30, 20, 40}, false},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(PackGeometry::overlap(c.a, c.b), c.overlap)
            << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y;
        // The answer must not depend on the order of the two markers.
        EXPECT_EQ(PackGeometry::overlap(c.b, c.a), c.overlap);
    }
}

// An empty string means no fault. At x -471 a circle reaches exactly to -521, the left edge, and
// is accepted; at -472 it sticks out.
TEST(PackGeometry, EdgeRules) {
    PackGeometry g;
    EXPECT_EQ(g.edgeFault({-471, 331, 0, 0}), "");
    EXPECT_NE(g.edgeFault({-472, 0, 0, 0}), "");
    EXPECT_NE(g.edgeFault({0, 332, 0, 0}), "");
    EXPECT_EQ(g.edgeFault({-471, 0, 100, 100}), "");
    EXPECT_NE(g.edgeFault({-472, 0, 100, 100}), "");
    EXPECT_NE(g.edgeFault({0, -300, 100, 200}), "");
}

TEST(PackGeometry, CoverageUsesPixelCentres) {
    PackGeometry g;
    // Circle at the pixel centre of (521, 381): x = 0.5, y = 0.5 rounds to (0, 0).
    Marker circle{0, 0, 0, 0};
    EXPECT_TRUE(g.covers(circle, 521 + 49, 381));
    EXPECT_FALSE(g.covers(circle, 521 + 50, 381));
    Marker box{0, 0, 100, 40};
    EXPECT_TRUE(g.covers(box, 521 + 49, 381 - 19));
    EXPECT_FALSE(g.covers(box, 521 + 50, 381));
    EXPECT_TRUE(g.covers(box, 521, 381 - 20));  // centre exactly on the edge counts
    EXPECT_FALSE(g.covers(box, 521, 381 - 21));
}

}  // namespace
}  // namespace dw
