// The group-unlock step: its threshold as 32-bit arithmetic with wrapping and a truncating
// division, and raises that stop at the largest count instead of wrapping negative.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/MemorySettingsStore.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Services.hpp"
#include "game/progress/GroupUnlock.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/shell/HomeManagerScript.hpp"

namespace dw {
namespace {

// The threshold worked out in 64 bits, each step reduced to 32 bits as the hardware would.
int32_t wrapped(int64_t v) {
    uint64_t low = static_cast<uint64_t>(v) & 0xffffffffu;
    return low >= 0x80000000u ? static_cast<int32_t>(static_cast<int64_t>(low) - (int64_t(1) << 32))
                              : static_cast<int32_t>(low);
}

int32_t model(int32_t n) {
    int32_t stars = wrapped(8 * int64_t(n) + 8);
    int32_t share = wrapped(200 * int64_t(n) + 200) / 100;
    return wrapped(int64_t(stars) - share);
}

TEST(GroupUnlockTest, ThresholdIsSixPerOpenLevelUntilItWrapsAsThirtyTwoBitsDo) {
    struct Case {
        int n;
        int threshold;  // 0 where only the model says
    };
    const Case cases[] = {{0, 6},        {19, 120},      {309, 1860},  {-1, 0},      {10737417, 64424508},
                          {10737418, 0}, {300000000, 0}, {INT_MAX, 0}, {INT_MIN, 0}, {-10737420, 0}};
    for (const Case& c : cases) {
        if (c.threshold != 0) {
            EXPECT_EQ(GroupUnlock::threshold(c.n), c.threshold) << c.n;
        }
        EXPECT_EQ(GroupUnlock::threshold(c.n), model(c.n)) << c.n;
    }
    // Past the wrap of 200 (n + 1) the division truncates a negative share toward zero.
    EXPECT_EQ(GroupUnlock::threshold(10737418),
              wrapped(8 * int64_t(10737418) + 8) - wrapped(200 * int64_t(10737419)) / 100);
}

class GroupUnlockRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::current().store = &store;
        total = SharedState::current().TotalLvlCount;
    }
    void TearDown() override {
        Services::current().store = nullptr;
        SharedState::current().TotalLvlCount = total;
    }
    int after(int lvlCount, int stars, int levels) {
        PlayerPrefs::setInt(SavedKeys::LvlCount, lvlCount);
        PlayerPrefs::setInt(SavedKeys::StarCount, stars);
        SharedState::current().TotalLvlCount = levels;
        GroupUnlock::run(false);
        return PlayerPrefs::getInt(SavedKeys::LvlCount);
    }
    MemorySettingsStore store;
    int total = 0;
};

TEST_F(GroupUnlockRunTest, RaisesOneGroupAndStopsAtTheLargestCount) {
    EXPECT_EQ(after(19, 119, 310), 19);
    EXPECT_EQ(after(19, 120, 310), 39);
    EXPECT_EQ(after(309, 1860, 310), 329);
    EXPECT_EQ(after(310, 1866, 310), 620);
    // n + 20 and n + N near the top: the count stays at the largest value, never negative.
    EXPECT_EQ(after(INT_MAX - 5, INT_MAX, INT_MAX), INT_MAX);
    EXPECT_EQ(after(INT_MAX - 5, INT_MAX, 310), INT_MAX);
    EXPECT_EQ(after(INT_MAX, INT_MAX, 310), INT_MAX);
}

}  // namespace
}  // namespace dw
