// Line breaking and fill shapes, without a renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/sdl/QuadGeometry.hpp"
#include "platform/sdl/TextLayout.hpp"

namespace dw {
namespace {

// Ten pixels a character, whatever the script.
int tenEach(const std::string& text) {
    int count = 0;
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 1;
        TextLayout::decode(text, pos, length);
        pos += length;
        ++count;
    }
    return count * 10;
}

TEST(TextLayoutTest, BreaksLines) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"hello world", 60, {"hello", "world"}},
        {"hello world", 110, {"hello world"}},
        {"hello  big world", 100, {"hello  big", "world"}},
        {"a\nb", 100, {"a", "b"}},
        {"a\n\nb\r\n", 100, {"a", "", "b", ""}},
        {"abcdefgh", 30, {"abc", "def", "gh"}},
        {"one two three", 0, {"one two three"}},
        {"找不同关卡", 30, {"找不同", "关卡"}},
        // No line may start with a closing mark: "，" stays with the character before it.
        {"找不同，关卡", 30, {"找不", "同，关", "卡"}},
        {"关卡 Level 12", 80, {"关卡 Level", "12"}},
        {"关卡 Level 12", 70, {"关卡", "Level", "12"}},
        {"第12关", 30, {"第12", "关"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextLayout::breakLines(c.text, c.width, tenEach), c.lines) << c.text << " in " << c.width;
    }
}

TEST(TextLayoutTest, BrokenUtf8ReadsAsReplacementOneByteAtATime) {
    std::string text = "a\xE6\x89";  // a three-byte character cut short
    size_t length = 0;
    EXPECT_EQ(TextLayout::decode(text, 0, length), U'a');
    EXPECT_EQ(TextLayout::decode(text, 1, length), 0xFFFDu);
    EXPECT_EQ(length, 1u);
    EXPECT_EQ(TextLayout::decode("找", 0, length), 0x627Eu);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(TextLayout::breakLines(text, 20, tenEach).size(), 2u);
}

float area(const QuadMesh& mesh) {
    float sum = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vec2 a = mesh.vertices[static_cast<size_t>(mesh.indices[i])].position;
        Vec2 b = mesh.vertices[static_cast<size_t>(mesh.indices[i + 1])].position;
        Vec2 c = mesh.vertices[static_cast<size_t>(mesh.indices[i + 2])].position;
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

TEST(QuadGeometryTest, RadialFanCoversTheRectsShareAtEveryEighthTurn) {
    // A square's pie from its centre covers an eighth of it per eighth of a turn exactly; a fan
    // that cut the corners short would fall behind from the first corner on.
    const Vec2 corners[4] = {{0, 100}, {100, 100}, {100, 0}, {0, 0}};
    for (int eighths = 1; eighths <= 7; ++eighths) {
        float amount = static_cast<float>(eighths) / 8;
        EXPECT_NEAR(area(QuadGeometry::build(corners, FillMethod::Radial360, amount)), 10000 * amount, 1)
            << eighths << " eighths";
    }
    EXPECT_TRUE(QuadGeometry::build(corners, FillMethod::Radial360, 0).empty());
    EXPECT_TRUE(QuadGeometry::build(corners, FillMethod::Horizontal, -1).empty());
    EXPECT_NEAR(area(QuadGeometry::build(corners, FillMethod::Radial360, 1)), 10000, 0.5);
    EXPECT_NEAR(area(QuadGeometry::build(corners, FillMethod::None, 0)), 10000, 0.5) << "no fill ignores the amount";
}

TEST(QuadGeometryTest, TextureCoordinatesFollowTheCorners) {
    // Mirrored: the bottom-left corner is on the right of the screen and keeps u = 0.
    const Vec2 mirrored[4] = {{100, 50}, {0, 50}, {0, 0}, {100, 0}};
    QuadMesh mesh = QuadGeometry::build(mirrored, FillMethod::Horizontal, 0.25f);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    for (const QuadVertex& v : mesh.vertices) {
        EXPECT_GE(v.position.x, 75 - 1e-3f) << "the filled part starts at the node's left, on the right";
        EXPECT_NEAR(v.uv.x, (100 - v.position.x) / 100, 1e-4f);
        EXPECT_NEAR(v.uv.y, v.position.y / 50, 1e-4f);
    }
}

}  // namespace
}  // namespace dw
