/*
 * Paints rectangles of change on a blank pair of pictures, measures them with
 * MarkerFitter::measure and passes the changed area to fit, which picks a circle or a box. The
 * tests then check the marker's shape and that it covers the painted pixels. Painting has to come
 * before measuring, since the pair only points into the canvas.
 */
#include "tools/levelgen/MarkerFitter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace dw {
namespace {

// Two pictures of the pack's size that differ where the test paints.
struct Canvas {
    static constexpr int w = PackGeometry::pictureWidth;
    static constexpr int h = PackGeometry::pictureHeight;
    std::vector<uint32_t> a = std::vector<uint32_t>(size_t(w) * h, 0xff336699u);
    // Copies a, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::vector<uint32_t> b = a;

    // right and bottom are exclusive, so 300 to 360 paints 60 columns. Nothing clips the
    // rectangle; it must lie within the picture.
    void change(int left, int top, int right, int bottom, uint32_t colour = 0xffee3344u) {
        for (int row = top; row < bottom; ++row)
            for (int col = left; col < right; ++col) b[size_t(row) * w + col] = colour;
    }
    // Rows have no padding, so the stride equals the width. The result borrows both buffers and
    // must not outlive the canvas.
    PixelPair pair() const { return {a.data(), b.data(), w, w, h}; }
};

// Checks one direction only: no changed pixel lies outside the marker. An oversized marker passes
// too, which is why the tests check shape and size separately.
bool coversAll(const PackGeometry& g, const Canvas& c, const Marker& m) {
    for (int row = 0; row < c.h; ++row)
        for (int col = 0; col < c.w; ++col)
            if (c.a[size_t(row) * c.w + col] != c.b[size_t(row) * c.w + col] && !g.covers(m, col, row)) return false;
    return true;
}

TEST(MarkerFitter, SmallChangeGetsACircleOnItsCentre) {
    PackGeometry g;
    Canvas c;
    c.change(300, 200, 360, 250);
    ChangeMeasure m = MarkerFitter::measure(c.pair(), {0, 0, c.w, c.h});
    EXPECT_EQ(m.changedCount, 60 * 50);
    EXPECT_EQ(m.visibleCount, 60 * 50);
    Marker marker;
    ASSERT_TRUE(MarkerFitter(g).fit(c.pair(), m.changed, marker));
    EXPECT_TRUE(marker.isCircle());
    // The change is centred on pixel (330, 225). Marker coordinates count from the picture's
    // middle, 1042 / 2 = 521, which gives x = -191; y grows upwards and comes out as 157.
    EXPECT_EQ(marker.x, 330 - 521);
    EXPECT_EQ(marker.y, 381 - 225 + 1);
    EXPECT_TRUE(coversAll(g, c, marker));
}

TEST(MarkerFitter, ChangeBeyondTheRadiusGetsAPaddedBoxOfAtLeast100) {
    PackGeometry g;
    Canvas c;
    c.change(300, 200, 300 + 160, 230);  // 160 x 30: too long for the circle
    ChangeMeasure m = MarkerFitter::measure(c.pair(), {0, 0, c.w, c.h});
    Marker marker;
    ASSERT_TRUE(MarkerFitter(g).fit(c.pair(), m.changed, marker));
    EXPECT_FALSE(marker.isCircle());
    // The long side gets the pad at both ends, while the short side of 30 is raised to the
    // minimum.
    EXPECT_GE(marker.w, 160 + 2 * MarkerFitter::boxPad);
    EXPECT_EQ(marker.h, MarkerFitter::minBoxSide);
    EXPECT_TRUE(coversAll(g, c, marker));
}

TEST(MarkerFitter, DiagonalPairOfSpecksIsJudgedByItsPixelsNotItsBox) {
    PackGeometry g;
    Canvas c;
    // Two specks at opposite corners of a 70 x 70 square: each is 49 px from the centre,
    // past the circle's safe radius, so the fitter must fall back to a box.
    c.change(400, 300, 404, 304);
    // Together the specks span 400-470 by 300-370. Their outer corners lie about 35 * 1.41 = 49
    // from the centre (435, 335), against 39 for the 60 x 50 change that gets a circle.
    c.change(466, 366, 470, 370);
    ChangeMeasure m = MarkerFitter::measure(c.pair(), {0, 0, c.w, c.h});
    Marker marker;
    ASSERT_TRUE(MarkerFitter(g).fit(c.pair(), m.changed, marker));
    EXPECT_FALSE(marker.isCircle());
    EXPECT_TRUE(coversAll(g, c, marker));
}

TEST(MarkerFitter, BoxNearAnEdgeSlidesInsideThePicture) {
    PackGeometry g;
    Canvas c;
    // The change is centred on column 20. A box 100 wide around it would start at -30, so it has
    // to move right and still cover the change.
    c.change(10, 300, 30, 400);  // 20 x 100 against the left edge
    ChangeMeasure m = MarkerFitter::measure(c.pair(), {0, 0, c.w, c.h});
    Marker marker;
    ASSERT_TRUE(MarkerFitter(g).fit(c.pair(), m.changed, marker));
    EXPECT_FALSE(marker.isCircle());
    EXPECT_EQ(g.edgeFault(marker), "");
    EXPECT_TRUE(coversAll(g, c, marker));
}

TEST(MarkerFitter, FaintChangesAreChangedButNotVisible) {
    Canvas c;
    c.change(100, 100, 140, 140, 0xff33669fu);  // blue moves by 6
    ChangeMeasure m = MarkerFitter::measure(c.pair(), {0, 0, c.w, c.h});
    // All 40 x 40 pixels count as changed, since any difference does, but a step of 6 in one
    // channel is too small to count as visible.
    EXPECT_EQ(m.changedCount, 1600);
    EXPECT_EQ(m.visibleCount, 0);
}

}  // namespace
}  // namespace dw
