#pragma once
#include <vector>

#include "engine/DrawItem.hpp"
#include "engine/Math.hpp"

namespace dw {

// One frame: the screen size, the clear colour, the game's letterboxed area and the items.
struct DrawList {
    int width = 0;
    int height = 0;
    Color clear{0, 0, 0, 1};
    Rect viewport;  // the letterboxed game area, top-left origin
    std::vector<DrawItem> items;

    // Equal lists draw equal frames: a screen whose list did not change needs no redraw
    // (nothing moved, faded, filled or changed its text, whatever the cause).
    bool operator==(const DrawList&) const = default;
};

}  // namespace dw
