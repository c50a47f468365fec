#pragma once
#include "tools/common/Colour.hpp"

#include <cstdint>

namespace dw {

// Where in the picture an object may stand.
enum class Zone {
    Sky,     // floats above the horizon
    Ground,  // stands on the ground below the horizon, smaller further away
    Water,   // swims anywhere above the sea floor (under the sea)
    Sea,     // floats on the sea band (beach)
    Road,    // drives along the theme's road band
    Shelf,   // stands on one of the theme's shelf lines
    Wall,    // hangs on the wall above the horizon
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
    return {left < o.left ? left : o.left, top < o.top ? top : o.top, right > o.right ? right : o.right,
            bottom > o.bottom ? bottom : o.bottom};
}

// One thing in a scene. Everything it draws stays inside its box (cx, cy, w, h), plus the
// outline's half width, so a change to it never touches pixels outside bounds().
struct SceneObject {
    Zone zone = Zone::Sky;
    int art = -1;   // index of its drawing in the art library
    double cx = 0;  // box centre, picture pixels, y down
    double cy = 0;
    double w = 10;
    double h = 10;
    Colour main;
    Colour second;
    Colour accent;
    bool mirrored = false;
    double depth = 0;  // drawing order: smaller first
    int piece = -1;    // the theme's set-piece it was placed in, -1 when on its own
    // Parts of a drawing from the art library, by their index in its part list.
    uint32_t hiddenParts = 0;  // bit per part: not drawn
    int tintPart = -1;         // drawn in `tint` instead of its own colour
    Colour tint;
    int turnPart = -1;  // turned by `turn` degrees about its pivot
    double turn = 0;
    bool otherFace = false;  // its face shows the other expression
    bool hidden = false;     // removed in the altered picture
};

}  // namespace dw
