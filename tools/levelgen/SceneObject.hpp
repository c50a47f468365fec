#pragma once
#include "tools/common/Colour.hpp"

#include <cstdint>

namespace dw {

enum class ObjectKind {
    House, TreeRound, PineTree, Flower, Bush, Cloud, Sun, Bird, Car, Balloon, Kite, Butterfly,
    Fish, Starfish, Shell, Seaweed, Bubble, Crab, Jellyfish, Planet, Star, Rocket, Ufo, Moon,
    Cup, Teapot, Apple, Jar, Cupcake, Mushroom, Snowman, Snowflake, Barn, Sheep, Haystack,
    Building, StreetLamp, Cactus, Pyramid, PalmTree, Ball, ToyBlock, Duck, Boat, Umbrella,
    Sandcastle, Bucket, Present, Chicken, Pumpkin, Robot, Ladybug, Owl, Rock, WallClock,
    PottedPlant, Coral, Fence, Comet, Satellite, Count
};

// An axis-aligned pixel rectangle, y down; right/bottom exclusive.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool intersects(const PixelBox& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    PixelBox united(const PixelBox& o) const;
    PixelBox grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
    long area() const { return empty() ? 0 : long(width()) * height(); }
};

inline PixelBox PixelBox::united(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {left < o.left ? left : o.left, top < o.top ? top : o.top,
            right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom};
}

// One thing in a scene. Everything it draws stays inside its box (cx, cy, w, h), plus the
// outline's half width, so a change to it never touches pixels outside bounds().
struct SceneObject {
    ObjectKind kind = ObjectKind::Cloud;
    double cx = 0;  // box centre, picture pixels, y down
    double cy = 0;
    double w = 10;
    double h = 10;
    Colour main;
    Colour second;
    Colour accent;
    bool mirrored = false;
    uint32_t details = 0;  // optional parts that are shown (bits per kind)
    int variant = 0;       // free per-kind choice (pattern seed, window layout)
    double depth = 0;      // drawing order: smaller first
    bool hidden = false;   // removed in the altered picture
};

}  // namespace dw
