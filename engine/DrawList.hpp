#pragma once
#include <string>
#include <vector>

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

// Walks the scene graph and lists what is visible.
class DrawListBuilder {
public:
    static DrawList build();
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void render(const DrawList& list) = 0;
    virtual bool saveScreenshot(const std::string& path) = 0;
};

}  // namespace dw
