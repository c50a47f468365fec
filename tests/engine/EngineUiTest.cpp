// Point queries, UI raycasts, clicks and drags on the 1080 x 1920 reference screen.
#include <gtest/gtest.h>

#include "engine/BoxCollider2D.hpp"
#include "engine/Button.hpp"
#include "engine/Camera.hpp"
#include "engine/CircleCollider2D.hpp"
#include "engine/DrawListBuilder.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Image.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Physics2D.hpp"
#include "engine/RectMask.hpp"
#include "engine/ScrollRect.hpp"
#include "tests/support/TestWorld.hpp"

namespace dw {
namespace {

// Nodes built with box() hang under one canvas root, and pointer() feeds them input a frame at a
// time. gtest makes a new fixture, and so a new TestWorld, for each test.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        canvas = &Engine::instance().createRoot("Canvas");
        // With this scale one canvas unit covers one pixel of the reference screen, which lets the
        // tests mix node sizes and pixel distances.
        canvas->setLocalScale({Camera::canvasScale(), Camera::canvasScale(), 1});
        canvas->setSizeDelta({1080, 1920});
    }
    // The position is the offset of the node's centre from its parent's centre, with y upwards:
    // {0, 0} on the canvas is pixel (540, 960).
    Node& box(Node& parent, const char* name, Vec2 pos, Vec2 size) {
        Node& n = parent.createChild(name);
        n.setSizeDelta(size);
        n.setAnchoredPosition(pos);
        return n;
    }
    // Screen pixels from the top-left, as scenarios give them.
    static Vec2 screen(float x, float y) { return {x, 1920 - y}; }
    // Runs one whole frame with this pointer state, so a click takes two calls: pressed and held
    // first, then released.
    void pointer(Vec2 p, bool pressed, bool held, bool released) {
        InputFrame f;
        f.pointerPosition = p;
        f.pointerPressed = pressed;
        f.pointerHeld = held;
        f.pointerReleased = released;
        session.frame(f);
    }
    TestWorld session;
    Node* canvas = nullptr;
};

TEST_F(UiTest, PointQueryReturnsTheTopMostEnabledColliderOnAnActiveNode) {
    Node& below = box(*canvas, "below", {0, 0}, {400, 400});
    below.addComponent<BoxCollider2D>().size = {400, 400};
    Node& above = box(*canvas, "above", {100, 0}, {100, 100});
    auto& circle = above.addComponent<CircleCollider2D>();
    // The circle covers canvas x 50 to 150, wholly inside the box's -200 to 200, so the hit at its
    // centre shows that the later sibling wins.
    circle.radius = 50;

    // Takes pixels from the top-left and flips y, since screenToWorld counts y from the bottom.
    auto world = [](float x, float y) { return Camera::main().screenToWorld({x, 1920 - y, 0}).xy(); };
    EXPECT_EQ(Physics2D::raycastPoint(world(540 + 100, 960)), &circle);
    EXPECT_EQ(&Physics2D::raycastPoint(world(540 - 100, 960))->node(), &below);
    // 49 is just inside the radius of 50; the corner probe after it, 45 off on both axes, is about
    // 63.6 away.
    EXPECT_EQ(Physics2D::raycastPoint(world(540 + 100 + 49, 960)), &circle);
    // Outside the circle but inside its square bounds falls through to the box below.
    EXPECT_EQ(&Physics2D::raycastPoint(world(540 + 100 + 45, 960 - 45))->node(), &below);
    circle.setEnabled(false);
    EXPECT_EQ(&Physics2D::raycastPoint(world(540 + 100, 960))->node(), &below);
    below.setActive(false);
    EXPECT_EQ(Physics2D::raycastPoint(world(540 + 100, 960)), nullptr);
    EXPECT_EQ(Physics2D::raycastPoint(world(10, 10)), nullptr);
}

TEST_F(UiTest, PointQueryFollowsScaleAndParentOffsets) {
    Node& picture = box(*canvas, "picture", {0, 300}, {1042, 763});
    picture.setLocalScale({2, 2, 1});
    Node& marker = box(picture, "marker", {100, 50}, {100, 100});
    marker.addComponent<CircleCollider2D>().radius = 50;
    // Marker centre: canvas (0 + 2*100, 300 + 2*50) -> screen (740, 960 - 400).
    auto world = Camera::main().screenToWorld({740, 960 + 400, 0}).xy();
    ASSERT_NE(Physics2D::raycastPoint(world), nullptr);
    // 99 and 101 pixels bracket the scaled radius of 100; a query that ignored the scale would
    // stop at 50.
    auto edge = Camera::main().screenToWorld({740 + 99, 960 + 400, 0}).xy();  // radius 50 scaled by 2
    EXPECT_NE(Physics2D::raycastPoint(edge), nullptr);
    auto outside = Camera::main().screenToWorld({740 + 101, 960 + 400, 0}).xy();
    EXPECT_EQ(Physics2D::raycastPoint(outside), nullptr);
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    Node& b = box(*canvas, "b", {0, 0}, {300, 150});
    b.addComponent<Image>();
    auto& button = b.addComponent<Button>();
    int clicks = 0;
    button.onClick("ShowHintBtnClick", [&clicks] { ++clicks; });

    pointer(screen(540, 960), true, true, false);
    pointer(screen(540, 960), false, false, true);
    EXPECT_EQ(clicks, 1);

    pointer(screen(540, 960), true, true, false);
    // The button spans x 390 to 690 and y 885 to 1035, so this release is well off it.
    pointer(screen(900, 300), false, false, true);  // released elsewhere
    EXPECT_EQ(clicks, 1);

    button.setInteractable(false);
    pointer(screen(540, 960), true, true, false);
    pointer(screen(540, 960), false, false, true);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, APanelBackdropBlocksButtonsBehindIt) {
    Node& b = box(*canvas, "b", {0, 0}, {300, 150});
    b.addComponent<Image>();
    int clicks = 0;
    b.addComponent<Button>().onClick("Behind", [&clicks] { ++clicks; });
    Node& backdrop = box(*canvas, "backdrop", {0, 0}, {1080, 1920});
    // An Image without a Button is enough to catch the pointer; created after b, it lies on top.
    backdrop.addComponent<Image>();
    pointer(screen(540, 960), true, true, false);
    pointer(screen(540, 960), false, false, true);
    EXPECT_EQ(clicks, 0);
    backdrop.setActive(false);
    pointer(screen(540, 960), true, true, false);
    pointer(screen(540, 960), false, false, true);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AMaskClipsRaycastsToItsRect) {
    Node& mask = box(*canvas, "mask", {0, 0}, {200, 200});
    mask.addComponent<RectMask>();
    Node& big = box(mask, "big", {0, 0}, {800, 800});
    big.addComponent<Image>();
    // The mask shows x 440 to 640 while big spans 140 to 940, so the second probe at 840 is inside
    // big and still misses.
    EXPECT_EQ(EventSystem::raycast(screen(540, 960)), &big);
    EXPECT_EQ(EventSystem::raycast(screen(540 + 300, 960)), nullptr);
}

// A row of cards under a mask narrower than the screen: only those that reach into the mask
// are listed, with the mask as their clip; a card outside it lists nothing, but its children
// are still visited (one hangs back inside the view), and an item touching the mask's edge
// only is left out.
TEST_F(UiTest, TheDrawListHoldsOnlyWhatReachesIntoItsMask) {
    Node& mask = box(*canvas, "mask", {0, 0}, {400, 400});
    mask.addComponent<RectMask>();
    Node& row = box(mask, "row", {0, 0}, {0, 0});
    // With 400-wide cards and a mask from -200 to 200, the spans are -200 to 200, 100 to 500, 200
    // to 600 and 1000 to 1400.
    const float xs[] = {0, 300, 400, 1200};  // inside, across the edge, touching it, far off
    for (float x : xs) box(row, "card", {x, 0}, {400, 400}).addComponent<Image>().color = {1, 0, 0, 1};
    // 1200 - 1200 puts it at the mask's centre, although its parent card lies far outside.
    Node& back = box(*row.child(3), "back", {-1200, 0}, {100, 100});
    back.addComponent<Image>().color = {0, 0, 1, 1};
    DrawList list = DrawListBuilder::build();
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(list.items[1].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(list.items[2].color, (Color{0, 0, 1, 1})) << "a child of a card outside the mask may lie inside it";
    for (const DrawItem& item : list.items) {
        EXPECT_TRUE(item.clipped);
        // The clip is the mask's full width in pixels, even for the card at 300, of which just 100
        // units show.
        EXPECT_FLOAT_EQ(item.clip.w, 400 * Camera::main().pixelsPerCanvasUnit());
    }
}

TEST_F(UiTest, APressThatBecomesADragScrollsAndNeverClicks) {
    Node& view = box(*canvas, "view", {0, 0}, {1000, 600});
    view.addComponent<Image>();
    auto& scroll = view.addComponent<ScrollRect>();
    Node& content = box(view, "content", {0, 0}, {3000, 600});
    scroll.content = &content;
    Node& page = box(content, "page", {0, 0}, {800, 500});
    page.addComponent<Image>();
    int clicks = 0;
    page.addComponent<Button>().onClick("StartBtnClick", [&clicks] { ++clicks; });

    pointer(screen(540, 960), true, true, false);
    for (int i = 1; i <= 10; ++i) pointer(screen(540 - 15.0f * i, 960), false, true, false);
    // Ten moves of 15 make 150, and no part of it is lost to recognising the drag.
    EXPECT_FLOAT_EQ(content.anchoredPosition().x, -150) << "content follows the finger from the press point";
    // The page has moved along with the finger, so this release is on the button that was pressed;
    // the drag is what cancels the click.
    pointer(screen(540 - 150, 960), false, false, true);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace dw
