// The zoom controller on its own node: pan bounds, pinch rules and tap recognition.
#include <gtest/gtest.h>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/gameplay/PinchZoom.hpp"
#include "tests/support/TestWorld.hpp"

namespace dw {
namespace {

// Feeds made-up touch frames through the TestWorld loop to a PinchZoom on a root node, then checks
// the node's scale and anchored position and the flags in SharedState. The frame builders only
// describe input; nothing happens until run passes a frame to the world. SharedState outlives each
// test, so SetUp clears the flags used here before the first frame runs.
class PinchZoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        SharedState::current().isStop = false;
        SharedState::current().isnotanyclick = false;
        SharedState::current().isShowHintZoom = false;
        SharedState::current().ishitsingle = false;
        zoomNode = &Engine::instance().createRoot("MainOriginalImg1");
        // The size sets the pan bounds: half of what the scale adds to each side. At scale 1.5
        // that is 1042 * 0.5 / 2 = 260.5 across and 763 * 0.5 / 2 = 190.75 up and down, the limits
        // expected below.
        zoomNode->setSizeDelta({1042, 763});
        zoom = &zoomNode->addComponent<PinchZoom>();
        idle();  // start()
    }
    // Some tests end with these flags still raised; left so, they would reach later tests in the
    // same process.
    void TearDown() override {
        SharedState::current().isStop = false;
        SharedState::current().isnotanyclick = false;
    }
    // The controller reads the pointer with the UI's events, which the world's loop runs.
    void run(InputFrame f) { world.frame(std::move(f)); }
    void idle() { run({}); }
    // The pointer flags follow from the phase: Began is pressed and held, Moved is held only,
    // Ended is released only. The position is fixed at (540, 960), so a pan shows in delta alone.
    static InputFrame oneFinger(TouchPhase phase, Vec2 delta = {}, int taps = 1) {
        InputFrame f;
        f.pointerPressed = phase == TouchPhase::Began;
        f.pointerReleased = phase == TouchPhase::Ended;
        f.pointerHeld = phase != TouchPhase::Ended;
        f.touches.push_back({0, {540, 960}, delta, phase, taps});
        return f;
    }
    // The separation is the one after the move, and change is how much it grew, split evenly
    // between the fingers. With 300 and 20 they stand at x 390 and 690 with deltas -10 and 10, so
    // they were 280 apart before.
    static InputFrame twoFingers(TouchPhase a, TouchPhase b, float separation, float change) {
        InputFrame f;
        f.pointerHeld = true;
        f.touches.push_back({0, {540 - separation / 2, 960}, {-change / 2, 0}, a, 1});
        f.touches.push_back({1, {540 + separation / 2, 960}, {change / 2, 0}, b, 1});
        return f;
    }
    Node* zoomNode = nullptr;
    PinchZoom* zoom = nullptr;
    TestWorld world;
};

TEST_F(PinchZoomTest, PanMovesByNineTenthsOfTheFingerAndStaysWithinTheBoundsOfItsScale) {
    zoomNode->setLocalScale({1.5f, 1.5f, 1});
    run(oneFinger(TouchPhase::Began));
    run(oneFinger(TouchPhase::Moved, {100, 50}));
    EXPECT_FLOAT_EQ(zoomNode->anchoredPosition().x, 90);
    EXPECT_FLOAT_EQ(zoomNode->anchoredPosition().y, 45);
    // Twenty more moves ask for 20 * 90 = 1800 each way, far past the bounds, so the position must
    // stop at them.
    for (int i = 0; i < 20; ++i) run(oneFinger(TouchPhase::Moved, {100, 100}));
    EXPECT_FLOAT_EQ(zoomNode->anchoredPosition().x, 260.5f);
    EXPECT_FLOAT_EQ(zoomNode->anchoredPosition().y, 190.75f);
    // Forty moves back ask for 3600, enough to cross the whole range of 521 by 381.5 and reach the
    // opposite corner.
    for (int i = 0; i < 40; ++i) run(oneFinger(TouchPhase::Moved, {-100, -100}));
    EXPECT_FLOAT_EQ(zoomNode->anchoredPosition().x, -260.5f);
    EXPECT_FLOAT_EQ(zoomNode->anchoredPosition().y, -190.75f);
    run(oneFinger(TouchPhase::Ended));
    EXPECT_FALSE(SharedState::current().ishitsingle) << "a pan longer than 0.1 s is no tap";
}

TEST_F(PinchZoomTest, ASecondTapOfADoubleTapIsNoTap) {
    run(oneFinger(TouchPhase::Began, {}, 2));
    run(oneFinger(TouchPhase::Ended, {}, 2));
    EXPECT_FALSE(SharedState::current().ishitsingle);
    // The same press and release with a tap count of 1 does register, so the count alone made the
    // difference.
    run(oneFinger(TouchPhase::Began));
    run(oneFinger(TouchPhase::Ended));
    EXPECT_TRUE(SharedState::current().ishitsingle);
}

TEST_F(PinchZoomTest, PanelsBlockTapsAndAPressWhileBlockedKeepsAPendingTap) {
    run(oneFinger(TouchPhase::Began));
    run(oneFinger(TouchPhase::Ended));
    ASSERT_TRUE(SharedState::current().ishitsingle);
    SharedState::current().isnotanyclick = true;
    run(oneFinger(TouchPhase::Began));
    run(oneFinger(TouchPhase::Ended));
    EXPECT_TRUE(SharedState::current().ishitsingle) << "the press did not start a gesture";
    // Cleared by hand, because the tap kept from before would otherwise hide whether the next
    // press makes a new one.
    SharedState::current().ishitsingle = false;
    run(oneFinger(TouchPhase::Began));
    run(oneFinger(TouchPhase::Ended));
    EXPECT_FALSE(SharedState::current().ishitsingle) << "no tap while a panel is up";
}

TEST_F(PinchZoomTest, OneFingerHeldStillIsNoPinchAndLiftingOneClampsIntoBounds) {
    // The separation grows by 20, yet the scale stays 1 because one finger is Stationary.
    run(twoFingers(TouchPhase::Stationary, TouchPhase::Moved, 300, 20));
    EXPECT_FLOAT_EQ(zoomNode->localScale().x, 1);
    zoomNode->setLocalScale({1.5f, 1.5f, 1});
    zoomNode->setAnchoredPosition({400, -300});
    // With no change in separation, only the clamp can move the picture: 400 comes in to 260.5 and
    // -300 to -190.75.
    run(twoFingers(TouchPhase::Ended, TouchPhase::Moved, 300, 0));
    EXPECT_FLOAT_EQ(zoomNode->anchoredPosition().x, 260.5f);
    EXPECT_FLOAT_EQ(zoomNode->anchoredPosition().y, -190.75f);
}

TEST_F(PinchZoomTest, AnUnchangedSeparationStillMarksTheGestureAsAZoom) {
    run(oneFinger(TouchPhase::Began));
    // The scale stays at 1, but iszoomtouch is set, and that gesture's release then gives no tap.
    run(twoFingers(TouchPhase::Moved, TouchPhase::Moved, 300, 0));
    EXPECT_FLOAT_EQ(zoomNode->localScale().x, 1);
    EXPECT_TRUE(zoom->iszoomtouch);
    run(oneFinger(TouchPhase::Ended));
    EXPECT_FALSE(SharedState::current().ishitsingle);
}

TEST_F(PinchZoomTest, AZoomedPictureSnapsBackWhenTheLevelEndsOrAHintIsShown) {
    // Each flag gets its own round, with zoom and pan set again because the round before has reset
    // them.
    for (bool* flag : {&SharedState::current().isStop, &SharedState::current().isShowHintZoom}) {
        zoomNode->setLocalScale({1.5f, 1.5f, 1});
        zoomNode->setAnchoredPosition({100, 50});
        *flag = true;
        idle();
        EXPECT_FLOAT_EQ(zoomNode->localScale().x, 1);
        EXPECT_FLOAT_EQ(zoomNode->anchoredPosition().x, 0);
        *flag = false;
    }
    // A panel raised from the board holds the zoom where it is.
    zoomNode->setLocalScale({1.5f, 1.5f, 1});
    // isStop alone snapped the picture back in the loop above; with isnotanyclick raised as well,
    // the scale must stay at 1.5.
    SharedState::current().isStop = true;
    SharedState::current().isnotanyclick = true;
    idle();
    EXPECT_FLOAT_EQ(zoomNode->localScale().x, 1.5f);
}

}  // namespace
}  // namespace dw
