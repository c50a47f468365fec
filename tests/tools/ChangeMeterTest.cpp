#include "tools/common/ChangeMeter.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dw {
namespace {

// Adds a square of side `side` at (left, top) whose grey goes from `from` to `to`.
void square(ChangeMeter& m, int left, int top, int side, uint8_t from, uint8_t to) {
    for (int row = top; row < top + side; ++row) {
        for (int col = left; col < left + side; ++col) m.add(col, row, from, from, from, to, to, to);
    }
}

TEST(ChangeMeter, OnlyPixelsThatVisiblyChangeCountTowardsAreaAndSide) {
    struct Case {
        const char* name;
        int strongSide;  // a square of grey 60 turned white
        int faintSide;   // a square around it of grey 128 shaded by a few levels
        long count;
        int side;
        std::string fault;
    };
    const Case cases[] = {
        {"a clear 30 px square passes", 30, 0, 900, 30, ""},
        {"a faint 80 px shade counts for nothing", 0, 80, 0, 0, "smaller than 0.11 % of the picture"},
        {"a faint fringe does not widen a 20 px change", 20, 80, 400, 20, "smaller than 0.11 % of the picture"},
    };
    for (const Case& c : cases) {
        ChangeMeter m;
        // The faint square first, the strong one over its middle (pixels are added once each).
        for (int row = 0; row < c.faintSide; ++row) {
            for (int col = 0; col < c.faintSide; ++col) {
                int inner = (c.faintSide - c.strongSide) / 2;
                bool strong = col >= inner && col < inner + c.strongSide && row >= inner && row < inner + c.strongSide;
                if (!strong) m.add(col, row, 128, 128, 128, 140, 140, 140);
            }
        }
        square(m, c.faintSide ? (c.faintSide - c.strongSide) / 2 : 0,
               c.faintSide ? (c.faintSide - c.strongSide) / 2 : 0, c.strongSide, 60, 255);
        EXPECT_EQ(m.count(), c.count) << c.name;
        EXPECT_EQ(std::min(m.width(), m.height()), c.side) << c.name;
        EXPECT_EQ(std::string(m.fault(1042, 763)), c.fault) << c.name;
        // The faint pixels still make a change perceptible; they only do not count as seen.
        EXPECT_EQ(m.perceptibleCount(),
                  long(c.faintSide) * c.faintSide + (c.faintSide ? 0 : long(c.strongSide) * c.strongSide))
            << c.name;
    }
}

TEST(ChangeMeter, FaintShadeIsBelowTheVisibleStep) {
    // Grey 128 to 140 is perceptible but well under a step of 10 in CIE76.
    double shade = ChangeMeter::delta(ChangeMeter::Normal, 128, 128, 128, 140, 140, 140);
    EXPECT_GT(shade, ChangeMeter::perceptible);
    EXPECT_LT(shade, ChangeMeter::visible);
}

}  // namespace
}  // namespace dw
