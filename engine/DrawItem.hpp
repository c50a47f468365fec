#pragma once
#include <string>

#include "engine/Image.hpp"
#include "engine/Math.hpp"
#include "engine/Text.hpp"

namespace dw {

// What one frame shows, in screen pixels with the origin at the top-left and y down, in
// drawing order. Renderers draw it; they know nothing of nodes.
struct DrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    // The corners of the node's rect: bottom-left, bottom-right, top-right, top-left of the
    // node's own rect (so a mirrored node has its corners swapped).
    Vec2 corners[4];
    Color color;  // group alpha included
    // Image.
    std::string sprite;  // empty: a plain colour
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    // Text.
    std::string text;
    float fontPixels = 0;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // Clipping to a mask, in the same screen frame.
    bool clipped = false;
    Rect clip;

    bool operator==(const DrawItem&) const = default;
};

}  // namespace dw
