// A scenario's gestures, frame by frame: a press, the moves along the way, the lift. A
// gesture makes each frame when it is asked for, so a long one holds no frames in memory
// (a drag of days once queued all of its hundreds of millions of frames at once).
#include <gtest/gtest.h>

#include "platform/headless/ScriptedInput.hpp"

namespace dw {
namespace {

TEST(ScriptedInput, ALongDragMakesItsFramesOneAtATime) {
    ScriptedInput input;
    const double seconds = 1000;  // 60,000 moving frames
    const long long moves = 60000;
    input.drag({0, 0}, {600, 0}, seconds);
    input.tap({5, 5});
    EXPECT_EQ(input.queued(), 2u);

    InputFrame first = input.next();
    ASSERT_EQ(first.touches.size(), 1u);
    EXPECT_EQ(first.touches[0].phase, TouchPhase::Began);
    EXPECT_TRUE(first.pointerPressed);
    long long moved = 0;
    InputFrame f;
    for (;;) {
        f = input.next();
        ASSERT_EQ(f.touches.size(), 1u);
        if (f.touches[0].phase != TouchPhase::Moved) break;
        ++moved;
        EXPECT_NEAR(f.touches[0].deltaPosition.x, 600.0 / moves, 1e-3) << "frame " << moved;
        if (moved == moves / 2) {
            EXPECT_NEAR(f.pointerPosition.x, 300, 1e-2);
        }
    }
    EXPECT_EQ(moved, moves);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(f.pointerPosition.x, 600);
    EXPECT_EQ(input.queued(), 1u);
    EXPECT_EQ(input.next().touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.next().touches[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(input.busy());
    EXPECT_TRUE(input.next().touches.empty());
}

TEST(ScriptedInput, APinchThatLiftsOneFingerFirstEndsOnTheOther) {
    ScriptedInput input;
    input.pinch({100, 100}, 100, 300, 2.0 / 60, 0);
    std::vector<InputFrame> frames;
    while (input.busy()) frames.push_back(input.next());
    ASSERT_EQ(frames.size(), 5u);  // press, two moves, one finger up, the other up
    EXPECT_EQ(frames[0].touches.size(), 2u);
    EXPECT_FLOAT_EQ(frames[2].touches[1].position.x, 250);
    EXPECT_EQ(frames[3].touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(frames[3].touches[1].phase, TouchPhase::Stationary);
    ASSERT_EQ(frames[4].touches.size(), 1u);
    EXPECT_EQ(frames[4].touches[0].fingerId, 1);
    EXPECT_EQ(frames[4].touches[0].phase, TouchPhase::Ended);
}

}  // namespace
}  // namespace dw
