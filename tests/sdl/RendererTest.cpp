// The offscreen renderer on a 200 x 200 software surface: no display, no video subsystem.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/Log.hpp"
#include "engine/PngDecoder.hpp"
#include "engine/Resources.hpp"
#include "platform/sdl/SdlPngWriter.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/SdlTextCache.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "tests/sdl/LogMark.hpp"
#include "tests/support/ChildCheck.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

// Plain ints, so that near() can subtract channels and get negative differences instead of wrapped
// bytes. Alpha is left out.
struct Rgb {
    int r = 0, g = 0, b = 0;
};

// Rows run from the top, four bytes a pixel: (20, 25) in a 200 wide picture starts at byte (25 *
// 200 + 20) * 4 = 20,080. Nothing checks the range, so x and y must lie inside the picture.
Rgb at(const Picture& p, int x, int y) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(p.width) + static_cast<size_t>(x)) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

// Each channel must be within the tolerance on its own. The slack takes in rounding in blends,
// such as 127 where 128 is expected.
bool near(Rgb a, Rgb b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

const Rgb black{0, 0, 0}, white{255, 255, 255}, red{255, 0, 0}, blue{0, 0, 255}, green{0, 255, 0};

// Corners of a screen rect (top-left origin) as the draw list gives them: bottom-left,
// bottom-right, top-right, top-left; a mirrored node has left and right swapped.
void setCorners(DrawItem& item, Rect r, bool mirrored = false) {
    Vec2 bl{r.x, r.y + r.h}, br{r.x + r.w, r.y + r.h}, tr{r.x + r.w, r.y}, tl{r.x, r.y};
    // Only the corners trade places; the rect stays where it is. For {0, 70, 100, 50} the
    // bottom-left corner moves from (0, 120) to (100, 120), which makes the picture read right to
    // left.
    if (mirrored) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    item.corners[0] = bl;
    item.corners[1] = br;
    item.corners[2] = tr;
    item.corners[3] = tl;
}

DrawItem quad(Rect r, Color color) {
    DrawItem item;
    setCorners(item, r);
    item.color = color;
    return item;
}

DrawItem sprite(Rect r, const std::string& name, bool mirrored = false) {
    DrawItem item;
    setCorners(item, r, mirrored);
    item.sprite = name;
    return item;
}

DrawItem label(Rect r, const std::string& text, float pixels, TextAlign align = TextAlign::Center,
               Color color = {1, 1, 1, 1}) {
    DrawItem item;
    item.kind = DrawItem::Kind::Text;
    setCorners(item, r);
    item.text = text;
    item.fontPixels = pixels;
    item.align = align;
    item.color = color;
    return item;
}

// The size matches the fixture's 200 x 200 renderer, and the viewport covers all of it, so there
// are no letterbox bars unless a test narrows list.viewport afterwards.
DrawList frame(std::vector<DrawItem> items, Color clear = {0, 0, 0, 1}) {
    DrawList list;
    list.width = 200;
    list.height = 200;
    list.clear = clear;
    list.viewport = {0, 0, 200, 200};
    list.items = std::move(items);
    return list;
}

// The box around the pixels brighter than the background, and how many there are.
struct Ink {
    // The box starts inside out so that the first pixel found sets all four sides. x1 and y1 are
    // the last inked pixels, not one past them. Without ink the box means nothing, so check any()
    // or count before trusting it.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    long count = 0;
    bool any() const { return count > 0; }
};

// right and bottom are exclusive, and the defaults fit only a picture of at least 200 x 200.
Ink inkIn(const Picture& p, int left = 0, int top = 0, int right = 200, int bottom = 200) {
    Ink ink;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            Rgb c = at(p, x, y);
            // The sum of the channels decides: full red (255) counts as ink, while a half-covered
            // red edge (128) does not. A test needs a background whose channels add up to less
            // than 200.
            if (c.r + c.g + c.b < 200) continue;
            ++ink.count;
            ink.x0 = std::min(ink.x0, x);
            ink.y0 = std::min(ink.y0, y);
            ink.x1 = std::max(ink.x1, x);
            ink.y1 = std::max(ink.y1, y);
        }
    }
    return ink;
}

// Each test gets its own folder as the only resource root and a fresh offscreen renderer, so
// textures and budgets do not carry over from one test to the next.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::instance().setRoots({folder.path()});
        // An 8 x 8 picture: left half red, right half blue, so a flip shows.
        Picture halves;
        halves.width = 8;
        halves.height = 8;
        // Pixels are appended row by row, the order at() reads them in, so y has to be the outer
        // loop.
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                halves.rgba.insert(halves.rgba.end(), {static_cast<uint8_t>(x < 4 ? 255 : 0), 0,
                                                       static_cast<uint8_t>(x < 4 ? 0 : 255), 255});
            }
        }
        ASSERT_TRUE(SdlPngWriter::write(halves, folder.file("halves.png")));
        renderer = SdlRenderer::createOffscreen(200, 200);
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override {
        // The renderer goes first, while the roots are still set; the folder, being a member,
        // outlives both steps.
        renderer.reset();
        Resources::instance().setRoots({});
    }

    // Renders one frame and reads it back, so what a test samples is that frame alone. The items
    // are moved in; a test that draws them again passes a copy.
    Picture draw(std::vector<DrawItem> items, Color clear = {0, 0, 0, 1}) {
        renderer->render(frame(std::move(items), clear));
        return renderer->readLastFrame();
    }

    // Writes a square picture of one colour as Name.png.
    void writeSquare(const std::string& name, int side, Rgb c) {
        Picture p;
        p.width = side;
        p.height = side;
        for (int i = 0; i < side * side; ++i) {
            p.rgba.insert(p.rgba.end(),
                          {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b), 255});
        }
        // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test
        // goes on.
        ASSERT_TRUE(SdlPngWriter::write(p, folder.file(name + ".png")));
    }

    TempFolder folder;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(RendererTest, LetterboxBackdropAroundTheGameAreaAndItemsStayInside) {
    DrawList list = frame({quad({0, 0, 200, 200}, {1, 1, 1, 1})}, {0, 1, 0, 1});
    // The game area is x 50 to 150, while the white quad covers the whole frame. The samples at 25
    // and 175 therefore show both the bars' colour and that the quad was cut off at the area's
    // edge.
    list.viewport = {50, 0, 100, 200};
    renderer->render(list);
    Picture p = renderer->readLastFrame();
    // A dark colour, so the samples use a tolerance of 3 to keep it well apart from plain black.
    Rgb backdrop{15, 15, 20};
    EXPECT_TRUE(near(at(p, 25, 100), backdrop, 3)) << show(at(p, 25, 100));
    EXPECT_TRUE(near(at(p, 175, 100), backdrop, 3)) << show(at(p, 175, 100));
    EXPECT_TRUE(near(at(p, 100, 100), white));

    // The white quad hid the clear colour; with no items left, green must appear in the middle and
    // still not reach the bars.
    list.items.clear();
    renderer->render(list);
    p = renderer->readLastFrame();
    EXPECT_TRUE(near(at(p, 100, 100), green)) << "the game area takes the frame's clear colour";
    EXPECT_TRUE(near(at(p, 25, 100), backdrop, 3));
}

TEST_F(RendererTest, BarsCanShowTheScenesBackdropPictureScaledToCoverTheTarget) {
    writeSquare("Backdrop", 8, {200, 40, 40});
    DrawList list = frame({sprite({50, 0, 100, 200}, "Backdrop"), quad({60, 90, 20, 20}, {1, 1, 1, 1})});
    list.viewport = {50, 0, 100, 200};
    renderer->setBarsShowBackground(true);
    renderer->render(list);
    Picture p = renderer->readLastFrame();
    EXPECT_TRUE(near(at(p, 25, 100), {200, 40, 40}, 3)) << show(at(p, 25, 100));
    EXPECT_TRUE(near(at(p, 175, 100), {200, 40, 40}, 3)) << show(at(p, 175, 100));
    EXPECT_TRUE(near(at(p, 70, 100), white)) << "items stay where they are";
    // A first item that does not cover the game area is no backdrop: the bars keep their colour.
    list.items.front() = sprite({50, 0, 60, 200}, "Backdrop");
    renderer->render(list);
    p = renderer->readLastFrame();
    EXPECT_TRUE(near(at(p, 25, 100), {15, 15, 20}, 3)) << show(at(p, 25, 100));
}

TEST_F(RendererTest, PlainQuadsBlendWithStraightAlphaInOrder) {
    // The quads overlap from 50 to 100. There half blue over red gives 255 * 0.5, about 128, in
    // both channels; past the red quad the same blue lies on black and gives 128 of blue alone.
    // Drawn the other way round, the overlap would be pure red.
    Picture p = draw({quad({0, 0, 100, 100}, {1, 0, 0, 1}), quad({50, 50, 100, 100}, {0, 0, 1, 0.5f})});
    EXPECT_TRUE(near(at(p, 25, 25), red));
    EXPECT_TRUE(near(at(p, 75, 75), {128, 0, 128})) << show(at(p, 75, 75));
    EXPECT_TRUE(near(at(p, 125, 125), {0, 0, 128})) << show(at(p, 125, 125));
    EXPECT_TRUE(near(at(p, 175, 25), black));
}

TEST_F(RendererTest, SpriteIsMappedToItsCornersSoAMirroredNodeFlips) {
    DrawItem tinted = sprite({0, 150, 100, 50}, "halves");
    tinted.color = {1, 1, 1, 0.5f};
    Picture p = draw({sprite({0, 0, 100, 50}, "halves"), sprite({0, 70, 100, 50}, "halves", true), tinted});
    // The picture is stretched to 100 pixels, so its colours meet at x = 50 and the samples at 20
    // and 80 lie well inside each half, away from any smoothing at the seam.
    EXPECT_TRUE(near(at(p, 20, 25), red)) << show(at(p, 20, 25));
    EXPECT_TRUE(near(at(p, 80, 25), blue)) << show(at(p, 80, 25));
    EXPECT_TRUE(near(at(p, 20, 95), blue)) << "mirrored: " << show(at(p, 20, 95));
    EXPECT_TRUE(near(at(p, 80, 95), red)) << "mirrored: " << show(at(p, 80, 95));
    EXPECT_TRUE(near(at(p, 20, 175), {128, 0, 0})) << "tint alpha: " << show(at(p, 20, 175));
}

TEST_F(RendererTest, TurnedNodesDrawTurned) {
    // A quarter turn: the picture's left edge runs along the top of the screen rect.
    DrawItem turned = sprite({}, "halves");
    // Bottom-left goes to (100, 0) and top-left to (150, 0), so the red half fills y 0 to 50 and
    // the blue half y 50 to 100. An axis-aligned copy into the bounds would put the seam upright
    // instead.
    turned.corners[0] = {100, 0};
    turned.corners[1] = {100, 100};
    turned.corners[2] = {150, 100};
    turned.corners[3] = {150, 0};
    // An eighth of a turn: a diamond round (50, 150).
    DrawItem diamond = quad({}, {1, 1, 1, 1});
    // The diamond holds the points whose distances from 50 across and 150 down add up to at most
    // 40. (80, 150) gives 30 and is inside; (15, 115) gives 70 and is outside, though still within
    // the bounds of 10 to 90.
    diamond.corners[0] = {50, 190};
    diamond.corners[1] = {90, 150};
    diamond.corners[2] = {50, 110};
    diamond.corners[3] = {10, 150};
    Picture p = draw({turned, diamond});
    EXPECT_TRUE(near(at(p, 125, 25), red)) << show(at(p, 125, 25));
    EXPECT_TRUE(near(at(p, 125, 75), blue)) << show(at(p, 125, 75));
    EXPECT_TRUE(near(at(p, 50, 150), white));
    EXPECT_TRUE(near(at(p, 80, 150), white));
    EXPECT_TRUE(near(at(p, 15, 115), black)) << "the corners of its bounds stay empty";
    EXPECT_TRUE(near(at(p, 85, 185), black));
}

TEST_F(RendererTest, RadialFillSweepsClockwiseFromTwelveOClock) {
    // The quad spans 50..150 both ways; quadrant centres, then points beside the 12 and 3
    // o'clock lines.
    struct Case {
        float amount;
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    // Each further quarter adds one quadrant, going clockwise from the top right; the two ends
    // check that 0 draws nothing and 1 leaves no gap.
    for (Case c : {Case{0, false, false, false, false}, Case{0.25f, true, false, false, false},
                   Case{0.5f, true, true, false, false}, Case{0.75f, true, true, true, false},
                   Case{1, true, true, true, true}}) {
        DrawItem item = quad({50, 50, 100, 100}, {1, 1, 1, 1});
        item.fill = FillMethod::Radial360;
        item.fillAmount = c.amount;
        Picture p = draw({item});
        SCOPED_TRACE("fill " + std::to_string(c.amount));
        // Comparing with the expected flag tests both directions: a quadrant that should be empty
        // fails the test if it is white.
        EXPECT_EQ(near(at(p, 125, 75), white), c.topRight);
        EXPECT_EQ(near(at(p, 125, 125), white), c.bottomRight);
        EXPECT_EQ(near(at(p, 75, 125), white), c.bottomLeft);
        EXPECT_EQ(near(at(p, 75, 75), white), c.topLeft);
        if (c.amount == 0.25f) {
            // The centre is (100, 100). These points lie a few pixels to either side of the
            // sweep's start at 12 o'clock and its end at 3 o'clock, so a small error in either
            // angle shows.
            EXPECT_TRUE(near(at(p, 103, 55), white));
            EXPECT_TRUE(near(at(p, 96, 55), black));
            EXPECT_TRUE(near(at(p, 145, 96), white));
            EXPECT_TRUE(near(at(p, 145, 104), black));
            // A single triangle from the centre to (100, 50) and (150, 100) would hold only points
            // whose offsets add up to at most 50. This one has 48 + 48 = 96, so the fan has to go
            // round by the corner.
            EXPECT_TRUE(near(at(p, 148, 52), white)) << "the rect's corner is filled, not cut by a chord";
        }
    }
}

TEST_F(RendererTest, HorizontalFillCutsGeometryAndPicture) {
    DrawItem plain = quad({0, 0, 100, 50}, {1, 1, 1, 1});
    plain.fill = FillMethod::Horizontal;
    plain.fillAmount = 0.5f;
    DrawItem picture = sprite({0, 100, 100, 50}, "halves");
    picture.fill = FillMethod::Horizontal;
    picture.fillAmount = 0.5f;
    Picture p = draw({plain, picture});
    // Half of a 100 wide quad ends at x = 50; the samples lie five pixels to each side of the cut.
    EXPECT_TRUE(near(at(p, 45, 25), white));
    EXPECT_TRUE(near(at(p, 55, 25), black));
    // The left half of the picture, not the whole picture squeezed: red up to the cut.
    EXPECT_TRUE(near(at(p, 10, 125), red)) << show(at(p, 10, 125));
    // A whole picture squeezed into the 50 pixels would change to blue at x = 25, so red at 44
    // proves that the texture was cut along with the shape.
    EXPECT_TRUE(near(at(p, 44, 125), red)) << show(at(p, 44, 125));
    EXPECT_TRUE(near(at(p, 60, 125), black));
}

TEST_F(RendererTest, ClipKeepsAnItemInsideItsMaskAndAnEmptyMaskHidesIt) {
    DrawItem item = quad({0, 0, 200, 200}, {1, 1, 1, 1});
    item.clipped = true;
    // The mask spans x 50 to 150 and y 60 to 140. The white samples lie just inside two opposite
    // corners, and the black ones just beyond each side and far out, while the quad itself covers
    // the whole frame.
    item.clip = {50, 60, 100, 80};
    Picture p = draw({item});
    EXPECT_TRUE(near(at(p, 100, 100), white));
    EXPECT_TRUE(near(at(p, 51, 61), white));
    EXPECT_TRUE(near(at(p, 148, 138), white));
    for (auto [x, y] : {std::pair{49, 100}, {151, 100}, {100, 59}, {100, 141}, {10, 10}, {190, 190}}) {
        EXPECT_TRUE(near(at(p, x, y), black)) << x << ", " << y << ": " << show(at(p, x, y));
    }

    // clipped stays true and the quad still fills the frame, so any ink here means that the empty
    // mask was dropped instead of obeyed.
    item.clip = {60, 60, 0, 0};
    EXPECT_FALSE(inkIn(draw({item})).any()) << "SDL reads an empty clip rect as no clip at all";
}

TEST_F(RendererTest, TextInkSitsInsideItsBoxAlignedAndCentredVertically) {
    Rect box{10, 20, 180, 60};
    struct Case {
        TextAlign align;
        const char* name;
    };
    for (Case c : {Case{TextAlign::Left, "left"}, Case{TextAlign::Center, "centre"}, Case{TextAlign::Right, "right"}}) {
        SCOPED_TRACE(c.name);
        Picture p = draw({label(box, "Level 12", 24, c.align)});
        Ink ink = inkIn(p);
        // Without ink the box would still hold its starting values, and some of the checks below
        // would pass on them; this stops the test first.
        ASSERT_GT(ink.count, 40);
        EXPECT_GE(ink.x0, 10);
        EXPECT_LE(ink.x1, 190);
        EXPECT_GE(ink.y0, 20);
        EXPECT_LE(ink.y1, 80);
        // The box's middle is y = 20 + 30 = 50. The slack is needed because the ink of these
        // letters is not the full height of a line.
        EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, 50, 6);
        if (c.align == TextAlign::Left) {
            EXPECT_LE(ink.x0, 16);
        } else if (c.align == TextAlign::Center) {
            EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, 100, 6);
        } else {
            // The box ends at 190 and x1 is the last inked pixel, at most 189, so this allows the
            // same six pixels of side space as the left case.
            EXPECT_GE(ink.x1, 183);
        }
    }
}

TEST_F(RendererTest, ChineseRendersRealGlyphs) {
    // The test depends on this font being found on the machine; with another one the checks below
    // could fail for reasons outside the renderer.
    EXPECT_NE(renderer->text().fontFile().find("wqy-microhei"), std::string::npos) << renderer->text().fontFile();
    Ink line = inkIn(draw({label({0, 0, 200, 100}, "找不同 关卡", 28)}));
    // A Chinese character is about as wide as the font size, so five of them at 28 take some 140
    // pixels; well under 110 means that characters were lost.
    EXPECT_GT(line.x1 - line.x0, 110) << "five characters and a space";
    // A font without these characters draws the same empty box for each.
    Picture first = draw({label({0, 0, 100, 100}, "找", 40)});
    Picture second = draw({label({0, 0, 100, 100}, "同", 40)});
    EXPECT_TRUE(inkIn(first).any());
    // The same box, size and colour are used for both, so only the shapes of the glyphs can make
    // the pixels differ.
    EXPECT_NE(first.rgba, second.rgba);
}

TEST_F(RendererTest, TextWrapsToTheBoxTakesItsColourAndBoldIsHeavier) {
    // The box runs from x 60 to 140, too narrow for the sentence at this size, so it must wrap and
    // still keep within both sides.
    Ink wrapped = inkIn(draw({label({60, 0, 80, 200}, "one two three four five", 20)}));
    EXPECT_GE(wrapped.x0, 60);
    EXPECT_LE(wrapped.x1, 140);
    EXPECT_GT(wrapped.y1 - wrapped.y0, 60) << "at least three lines";

    Ink broken = inkIn(draw({label({0, 0, 200, 200}, "one\ntwo", 20)}));
    EXPECT_GT(broken.y1 - broken.y0, 30) << "\"\\n\" breaks the line";

    Picture redText = draw({label({0, 0, 200, 100}, "Hints", 40, TextAlign::Center, {1, 0, 0, 1})});
    Ink ink = inkIn(redText);
    ASSERT_TRUE(ink.any());
    // Edge pixels fade into the background, so the search goes on to the first strongly red one
    // and judges that: low green there rules out white text.
    bool sawRed = false;
    for (int y = 0; y < 100 && !sawRed; ++y) {
        for (int x = 0; x < 200; ++x) {
            Rgb c = at(redText, x, y);
            if (c.r > 200) {
                sawRed = true;
                EXPECT_LT(c.g, 40);
                break;
            }
        }
    }
    EXPECT_TRUE(sawRed);

    DrawItem bold = label({0, 0, 200, 100}, "Hints", 40);
    bold.bold = true;
    EXPECT_GT(inkIn(draw({bold})).count, ink.count + ink.count / 10);
}

TEST_F(RendererTest, SpriteTexturesStayUnderTheBudget) {
    const int side = 64;
    const size_t bytes = side * side * 4;
    // One 64 x 64 texture takes 16,384 bytes, so the budget of 81,920 holds exactly five.
    renderer->setTextureBudget(5 * bytes);
    for (int i = 0; i < 20; ++i) {
        writeSquare("thumb" + std::to_string(i), side, {0, 255, 0});
        // Each picture is drawn as soon as it is written, so the budget is checked after each new
        // texture and not just at the end.
        draw({sprite({0, 0, 64, 64}, "thumb" + std::to_string(i))});
        EXPECT_LE(renderer->textureBytes(), 5 * bytes);
    }
    // Five out of twenty remain: eviction must make just enough room, keeping the newest and
    // letting the first one go.
    EXPECT_EQ(renderer->textureCount(), 5u);
    EXPECT_TRUE(renderer->hasTexture("thumb19"));
    EXPECT_FALSE(renderer->hasTexture("thumb0"));
    // Coming back to an evicted one makes it again, even after the pixels were dropped too.
    Resources::instance().clearCache();
    // With its texture evicted and the cache cleared, thumb0 can only come from its file again.
    Picture p = draw({sprite({0, 0, 64, 64}, "thumb0")});
    EXPECT_TRUE(near(at(p, 32, 32), green));
    EXPECT_TRUE(renderer->hasTexture("thumb0"));
}

// A layout names its sprites ahead: the size is there at once while the pixels decode on
// another thread, and the first draw shows the picture; a missing file is invalid, logged.
TEST_F(RendererTest, ASpriteNamedAheadHasItsSizeAtOnceAndDrawsOnceDecoded) {
    writeSquare("frame", 24, blue);
    Sprite ahead = Resources::instance().loadSpriteAhead("frame");
    EXPECT_EQ(ahead, (Sprite{"frame", 24, 24}));
    EXPECT_EQ(Resources::instance().pendingCount(), 1) << "decoded off the calling thread";
    Picture p = draw({sprite({0, 0, 100, 100}, "frame")});
    EXPECT_TRUE(near(at(p, 50, 50), blue)) << show(at(p, 50, 50));
    EXPECT_EQ(Resources::instance().loadSpriteAhead("frame"), ahead) << "asked again, the same";

    LogMark mark;
    EXPECT_FALSE(Resources::instance().loadSpriteAhead("nowhere").valid());
    EXPECT_EQ(mark.containing("picture nowhere could not be loaded").size(), 1u) << mark.dump();
}

// Level pictures go from the file straight into textures, and every other level's was
// decoded ahead (prefetched at the tap) and goes into the same textures: the colours keep
// their places (red stays red in the renderer's byte order), a texture is written over by a
// later level once enough are kept, and a picture whose texture was taken is drawn right when
// it comes back. A broken picture leaves no texture and is logged.
TEST_F(RendererTest, LoadedPicturesDecodeIntoTexturesThatLaterLevelsReuse) {
    const Rgb colours[] = {red, blue, green, white, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};
    const int levels = static_cast<int>(std::size(colours));
    for (int i = 0; i < levels; ++i) writeSquare("level" + std::to_string(i), 16, colours[i]);
    size_t textures = 0;
    for (int i = 0; i < levels; ++i) {
        std::string name = "level" + std::to_string(i);
        if (i % 2) Resources::instance().prefetch({name});
        std::vector<Sprite> sprites = Resources::instance().loadSprites({name});
        ASSERT_TRUE(sprites[0].valid());
        EXPECT_EQ(sprites[0].width, 16);
        // Nothing kept in the cache: the texture is the only copy.
        EXPECT_EQ(Resources::instance().cachedCount(), 0u) << name;
        EXPECT_TRUE(renderer->hasTexture(name));
        Picture p = draw({sprite({0, 0, 100, 100}, name)});
        EXPECT_TRUE(near(at(p, 50, 50), colours[i])) << name << " drawn " << show(at(p, 50, 50));
        textures = std::max(textures, renderer->textureCount());
    }
    EXPECT_EQ(textures, SdlRenderer::keptDecodeTextures);
    EXPECT_FALSE(renderer->hasTexture("level0"));
    Picture again = draw({sprite({0, 0, 100, 100}, "level0")});
    EXPECT_TRUE(near(at(again, 50, 50), red)) << show(at(again, 50, 50));
    // Loading one that is held decodes nothing.
    std::vector<Sprite> held = Resources::instance().loadSprites({"level6"});
    EXPECT_TRUE(held[0].valid());

    LogMark mark;
    {
        std::FILE* f = std::fopen(folder.file("broken.png").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::FILE* good = std::fopen(folder.file("level1.png").c_str(), "rb");
        ASSERT_NE(good, nullptr);
        char bytes[40] = {};
        size_t got = std::fread(bytes, 1, sizeof bytes, good);
        std::fclose(good);
        std::fwrite(bytes, 1, got, f);  // the header and the start of the data: cut short
        std::fclose(f);
    }
    std::vector<Sprite> broken = Resources::instance().loadSprites({"broken"});
    EXPECT_FALSE(broken[0].valid());
    EXPECT_FALSE(renderer->hasTexture("broken"));
    EXPECT_EQ(mark.containing("picture broken could not be loaded").size(), 1u) << mark.dump();
}

// A new screen keeps the textures its first frame or the last frame of the screen left
// draws, and those kept for level pictures; the others go (drawn again, they come back).
TEST_F(RendererTest, ANewScreenDropsTexturesThatNeitherItNorTheScreenLeftDraws) {
    for (const char* name : {"splash", "home", "card", "board"}) writeSquare(name, 16, green);
    writeSquare("level", 16, red);
    ASSERT_TRUE(Resources::instance().loadSprites({"level"})[0].valid());
    draw({sprite({0, 0, 50, 50}, "splash")});
    renderer->screenChanged();
    draw({sprite({0, 0, 50, 50}, "home")});
    EXPECT_TRUE(renderer->hasTexture("splash")) << "drawn in the last frame of the screen left";
    renderer->screenChanged();
    draw({sprite({0, 0, 50, 50}, "card")});
    EXPECT_FALSE(renderer->hasTexture("splash"));
    EXPECT_TRUE(renderer->hasTexture("home"));
    EXPECT_TRUE(renderer->hasTexture("level")) << "a level picture's texture is kept for the next";
    draw({sprite({0, 0, 50, 50}, "card"), sprite({50, 0, 50, 50}, "board")});
    EXPECT_TRUE(renderer->hasTexture("home")) << "only the first frame of a screen drops";
    Picture p = draw({sprite({0, 0, 50, 50}, "splash")});
    EXPECT_TRUE(near(at(p, 25, 25), green)) << show(at(p, 25, 25));
}

// The level the list rests on decodes ahead into the textures kept for level pictures, never
// one on screen and never one more: with both on screen it goes to the cache instead, once
// they are gone it takes one, and the load then decodes nothing (its file may be gone). Of
// batches asked for while one decodes, the last follows it. A warmed picture becomes a
// texture when the renderer takes it, its decoded copy dropped.
TEST_F(RendererTest, PicturesDecodedAheadTakeOnlyTexturesThatAreKeptAndNotOnScreen) {
    const Rgb colours[] = {red, blue, green, white, {255, 255, 0}, {0, 255, 255}};
    for (int i = 0; i < 6; ++i) writeSquare("level" + std::to_string(i), 16, colours[i]);
    Resources& resources = Resources::instance();
    ASSERT_TRUE(resources.loadSprites({"level0", "level1"})[1].valid());
    draw({sprite({0, 0, 100, 100}, "level0"), sprite({100, 0, 100, 100}, "level1")});
    ASSERT_EQ(renderer->textureCount(), 2u);

    resources.prefetch({"level2"});
    resources.waitForPending();
    EXPECT_FALSE(renderer->hasTexture("level2"));
    EXPECT_EQ(resources.cachedCount(), 1u) << "decoded into the cache while both textures are shown";
    Picture shown = draw({sprite({0, 0, 100, 100}, "level0"), sprite({100, 0, 100, 100}, "level1")});
    EXPECT_TRUE(near(at(shown, 50, 50), red) && near(at(shown, 150, 50), blue)) << show(at(shown, 50, 50));

    draw({quad({0, 0, 10, 10}, {1, 1, 1, 1})});
    resources.prefetch({"level3"});
    resources.prefetch({"level4"});
    resources.prefetch({"level5"});
    resources.waitForPending();
    EXPECT_TRUE(renderer->hasTexture("level3"));
    EXPECT_TRUE(renderer->hasTexture("level5")) << "the last batch asked for follows the one decoding";
    EXPECT_EQ(renderer->textureCount(), 2u);
    std::filesystem::remove(folder.file("level5.png"));
    std::vector<Sprite> loaded = resources.loadSprites({"level5"});
    ASSERT_TRUE(loaded[0].valid());
    Picture p = draw({sprite({0, 0, 100, 100}, "level5")});
    EXPECT_TRUE(near(at(p, 50, 50), colours[5])) << show(at(p, 50, 50));

    writeSquare("frame", 24, green);
    resources.warm({"frame"});
    resources.waitForPending();
    renderer->preloadTextures(resources.takeWarmed());
    EXPECT_TRUE(renderer->hasTexture("frame"));
    EXPECT_TRUE(resources.takeWarmed().empty());
    resources.warm({"frame"});
    EXPECT_EQ(resources.pendingCount(), 0) << "a held picture is not decoded again";

    // A picture cut short: its decode ahead fails, is logged once, and leaves no texture.
    LogMark mark;
    std::filesystem::resize_file(folder.file("level1.png"), 40);
    resources.prefetch({"level1"});
    resources.waitForPending();
    EXPECT_FALSE(renderer->hasTexture("level1"));
    EXPECT_FALSE(resources.loadSprites({"level1"})[0].valid());
    EXPECT_EQ(mark.containing("picture level1 could not be loaded").size(), 1u) << mark.dump();
}

// A frame that differs in one small item is drawn again only around it, old place and new,
// and comes out as the whole frame drawn afresh would; a changed label, a changed number of
// items or a forced redraw draws everything.
TEST_F(RendererTest, PartialRedrawDrawsOnlyAroundWhatChangedAndMatchesAWholeFrame) {
    // Only the third item depends on the arguments, so two scenes differ in its place and colour
    // and in nothing else. It lies over the background and clear of the other two quads.
    auto scene = [](float x, Color pulse) {
        return std::vector<DrawItem>{quad({0, 0, 200, 200}, {0.2f, 0.3f, 0.4f, 1}),
                                     quad({20, 20, 60, 60}, {1, 0, 0, 1}), quad({x, 120, 30, 30}, pulse),
                                     quad({100, 20, 80, 40}, {0, 0, 1, 0.5f})};
    };
    renderer->setPartialRedraw(true);
    // The first frame gives the partial redraw something to compare with; only the second can be
    // drawn in part.
    draw(scene(110, {0, 1, 0, 1}));
    Picture partial = draw(scene(130, {1, 1, 1, 1}));
    int x = 0, y = 0, w = 0, h = 0;
    renderer->lastDrawnBox(x, y, w, h);
    // The old place is x 110 to 140 and the new one 130 to 160, both at y 120 to 150. Together
    // they make 50 x 30 pixels; the limit of 60 x 40 leaves room for a small margin.
    EXPECT_LE(x, 110);
    EXPECT_GE(x + w, 160);
    EXPECT_LE(w * h, 60 * 40) << "drawn box " << w << " x " << h;
    // A second renderer has no earlier frame to build on, so its picture is the reference. The
    // comparison is exact, byte for byte: even a faint seam at the edge of the redrawn box fails.
    auto whole = SdlRenderer::createOffscreen(200, 200);
    whole->render(frame(scene(130, {1, 1, 1, 1})));
    Picture expected = whole->readLastFrame();
    ASSERT_EQ(partial.rgba.size(), expected.rgba.size());
    EXPECT_TRUE(partial.rgba == expected.rgba);
    // x = 115 was covered only by the old place, so the background has to return: 0.2, 0.3 and 0.4
    // of 255 are 51, 76.5 and 102.
    EXPECT_TRUE(near(at(partial, 115, 135), {51, 76, 102}))
        << "the old place is cleared: " << show(at(partial, 115, 135));

    // Overwrites the x, y, w and h above, since they are captured by reference; the frame counts
    // as drawn whole when the box is the full 200 x 200.
    auto drawnAll = [&](std::vector<DrawItem> items) {
        draw(std::move(items));
        renderer->lastDrawnBox(x, y, w, h);
        return w == 200 && h == 200;
    };
    std::vector<DrawItem> labelled = scene(130, {1, 1, 1, 1});
    labelled.push_back(label({0, 160, 200, 40}, "one", 20));
    EXPECT_TRUE(drawnAll(labelled));  // one more item
    // The item count and the label's box stay the same here, so the text alone must cause the full
    // redraw.
    labelled.back().text = "two";
    EXPECT_TRUE(drawnAll(labelled));  // a label changed
    // The next frame repeats the last one exactly, so only this request can account for a full
    // redraw.
    renderer->redraw();
    EXPECT_TRUE(drawnAll(labelled));  // asked for
}

TEST_F(RendererTest, MissingSpriteDrawsNothingAndIsLoggedOnce) {
    LogMark mark;
    // The failed lookup has to be remembered between frames, or the same line would be logged
    // three times.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(inkIn(draw({sprite({0, 0, 100, 100}, "Nowhere/none")})).any());
    EXPECT_EQ(mark.containing("Nowhere/none").size(), 1u) << mark.dump();
}

// A text of 200,000 characters would hold the frame for a minute in layout and rendering.
TEST_F(RendererTest, AHugeLabelIsCutOnceAndStillDraws) {
    // Three-byte characters first, so that the log's preview of its first 40 bytes would end
    // inside one.
    std::string huge;
    for (int i = 0; i < 14; ++i) huge += "\xE6\x89\xBE";
    while (huge.size() < 200000) huge += "word \xE6\x89\xBE ";
    LogMark mark;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(inkIn(draw({label({0, 0, 200, 200}, huge, 12)})).any());
    ASSERT_EQ(mark.containing("text: a label of " + std::to_string(huge.size()) + " bytes is cut to its first ").size(),
              1u)
        << mark.dump();
    const std::string line = mark.containing("is cut to its first")[0];
    size_t kept = std::stoul(line.substr(line.find("first ") + 6));
    EXPECT_LE(kept, SdlTextCache::maxLabelBytes);
    EXPECT_GT(kept, SdlTextCache::maxLabelBytes - 4);
    EXPECT_NE((static_cast<unsigned char>(huge[kept]) & 0xC0), 0x80) << "cut inside a character";
    const size_t quote = line.find("(\"") + 2;
    EXPECT_EQ(line.substr(quote, line.find("...\")") - quote), huge.substr(0, 39)) << "the preview splits a character";
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheLastFrame) {
    LogMark mark;
    // Nothing has been drawn yet, so saving must fail and say so in the log.
    EXPECT_FALSE(renderer->saveScreenshot(folder.file("early.png")));
    EXPECT_EQ(mark.containing("nothing rendered").size(), 1u);

    draw({quad({0, 0, 100, 200}, {1, 0, 0, 1}), sprite({100, 0, 100, 100}, "halves")});
    Picture shown = renderer->readLastFrame();
    ASSERT_TRUE(renderer->saveScreenshot(folder.file("shot.png")));
    std::string error;
    auto saved = PngDecoder::decodeFile(folder.file("shot.png"), error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->width, 200);
    EXPECT_EQ(saved->height, 200);
    // PNG keeps pixels without loss, so the file must match the frame exactly; no tolerance is
    // needed.
    EXPECT_EQ(saved->rgba, shown.rgba);

    // A missing folder is not created; the call reports failure.
    EXPECT_FALSE(renderer->saveScreenshot(folder.file("no/such/folder/shot.png")));
}

// A screenshot goes only to a regular file, and never waits for one: a FIFO at the name
// (with a reader or without) or a device is refused at once. The writes run in a child an
// alarm ends, so a write that blocks fails the test instead of hanging it.
TEST_F(RendererTest, AScreenshotIsWrittenOnlyToARegularFile) {
    Picture picture;
    picture.width = picture.height = 2;
    picture.rgba.assign(16, 200);
    const std::string fifo = folder.file("fifo.png");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string result = runInChild(5, [&]() -> std::string {
        Log::setEchoToStderr(false);
        std::string failures;
        if (SdlPngWriter::write(picture, fifo)) failures += "a FIFO without a reader was written\n";
        int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        if (SdlPngWriter::write(picture, fifo)) failures += "a FIFO with a reader was written\n";
        ::close(reader);
        if (SdlPngWriter::write(picture, "/dev/null")) failures += "a device was written\n";
        if (!SdlPngWriter::write(picture, folder.file("plain.png"))) failures += "a plain file was not written\n";
        return failures;
    });
    EXPECT_EQ(result, "");
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// Everything at once, written where a person can look at it.
TEST_F(RendererTest, Showcase) {
    std::vector<DrawItem> items;
    items.push_back(quad({0, 0, 200, 200}, Color::rgb(0x2a4d69)));
    items.push_back(sprite({10, 10, 60, 30}, "halves"));
    items.push_back(sprite({80, 10, 60, 30}, "halves", true));
    DrawItem pie = quad({150, 10, 40, 40}, Color::rgb(0xffcc00));
    pie.fill = FillMethod::Radial360;
    pie.fillAmount = 0.6f;
    items.push_back(pie);
    DrawItem bar = quad({10, 50, 130, 12}, Color::rgb(0x66dd66));
    bar.fill = FillMethod::Horizontal;
    // Half of 130 pixels: the bar shows from x 10 to 75.
    bar.fillAmount = 0.5f;
    items.push_back(bar);
    DrawItem masked = quad({0, 70, 200, 40}, {1, 1, 1, 0.6f});
    masked.clipped = true;
    // Smaller than the quad on all sides, so only x 40 to 160 and y 75 to 105 show.
    masked.clip = {40, 75, 120, 30};
    items.push_back(masked);
    items.push_back(label({0, 110, 200, 40}, "Spot the differences", 18));
    items.push_back(label({0, 150, 200, 45}, "找不同 关卡", 26, TextAlign::Center, Color::rgb(0xffe0a0)));
    Picture p = draw(items);
    EXPECT_TRUE(inkIn(p, 0, 110, 200, 200).any());
    // The macro comes from the build and names the output folder, so the picture goes there and
    // not into the test's temporary folder.
    std::string path = std::string(DW_SDL_TEST_OUTPUT_DIR) + "/sdl-renderer-showcase.png";
    EXPECT_TRUE(renderer->saveScreenshot(path)) << path;
}

TEST(SdlWindowTest, OpensOnTheDummyDriverAndDrawsThroughTheWindowRenderer) {
    auto window = SdlWindow::create();
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    // The dummy display (1024 x 768) is shorter than the default window: the first window fits
    // nine tenths of its usable height and keeps its portrait shape.
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    window->pixelSize(w, h);
    // On a display with 768 usable rows, nine tenths is 691.2, cut to 691, which is less than the
    // default 960.
    EXPECT_EQ(h, std::min(960, int(usable.h * 0.9)));
    // Whole pixels cannot keep 540 to 960 exactly, so the ratio of 0.5625 gets a little room.
    EXPECT_NEAR(double(w) / h, 540.0 / 960, 0.01);
    // From here on the size is fixed by hand, so the remaining checks do not depend on the
    // display.
    SDL_SetWindowSize(window->handle(), 540, 960);
    window->pixelSize(w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    auto renderer = SdlRenderer::createForWindow(window->handle());
    ASSERT_NE(renderer, nullptr);
    // The renderer must report the window's size after the resize, not the one it opened with.
    renderer->outputSize(w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    DrawList list;
    list.width = 540;
    list.height = 960;
    list.viewport = {0, 0, 540, 960};
    // The quad ends at x = 270, half the width, so the sample at 100 falls on it and the one at
    // 400 beside it.
    list.items.push_back(quad({0, 0, 270, 960}, {1, 0, 0, 1}));
    renderer->render(list);
    // Presented already: the frame is drawn again to be read.
    Picture p = renderer->readLastFrame();
    ASSERT_EQ(p.width, 540);
    EXPECT_TRUE(near(at(p, 100, 500), red));
    EXPECT_TRUE(near(at(p, 400, 500), black));
    renderer.reset();  // before its window
}

}  // namespace
}  // namespace dw
