#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "engine/RandomRange.hpp"

namespace dw {
namespace {

// Seeded runs (the paced interstitial's 4 or 5 levels) must draw the same numbers in every
// build; these are the numbers the desktop has always drawn.
TEST(RandomRange, SeededDrawsAreTheSameEverywhere) {
    struct Case {
        unsigned seed;
        int lo, hi;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, 4, 6, {4, 5, 5, 5, 4, 4}},
        {3, 4, 6, {5, 4, 5, 5, 4, 4}},
        {7, -1000000000, 1500000000, {-809229273, 808662949, 1444973790}},
    };
    for (const Case& c : cases) {
        std::mt19937 engine(c.seed);
        std::vector<int> got;
        for (size_t i = 0; i < c.expected.size(); ++i) got.push_back(randomInRange(engine, c.lo, c.hi));
        EXPECT_EQ(got, c.expected) << "seed " << c.seed;
    }
}

TEST(RandomRange, StaysInRangeAndEmptyRangesGiveTheirLowerEnd) {
    std::mt19937 engine(5);
    for (int i = 0; i < 2000; ++i) {
        int v = randomInRange(engine, -3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
    }
    for (int i = 0; i < 100; ++i) {
        int v = randomInRange(engine, INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
    EXPECT_EQ(randomInRange(engine, 9, 9), 9);
    EXPECT_EQ(randomInRange(engine, 9, 2), 9);
}

}  // namespace
}  // namespace dw
