#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"
#include "engine/Resources.hpp"

namespace dw {

enum class FillMethod { None, Horizontal, Radial360 };

// Draws a sprite (or a plain colour) over its node's rect. A fill fraction below 1 draws part
// of it: from the left for horizontal fill, clockwise from the top for radial fill.
class Image : public Component {
public:
    Sprite sprite;
    Color color;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool raycastTarget = true;  // blocks and receives pointer presses

    // Sizes the node to the sprite's pixels.
    void setNativeSize();
};

}  // namespace dw
