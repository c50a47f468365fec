#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace dw {

class Node;

// Zooms its picture with two fingers (1.0 to 2.0) and pans it with one while zoomed,
// within bounds; and turns a short touch that neither dragged nor pinched into the single
// tap the board scores. Both pictures carry one and read the same touches, so they move
// together.
class PinchZoom : public Component {
public:
    bool isdragtouch = false;
    bool iszoomtouch = false;
    // The pivot of the last scale step of any zoom controller.
    static inline Vec3 prevPos{0, 0, 0};

    void start() override;
    void update() override;

private:
    void checkForMultiTouch();
    void panStep();
    void scaleFromPosition(Vec3 scale, Vec3 fromPos);
    bool zoomed() const;
    Vec2 clamped(Vec2 position) const;
    void snapBack();

    float scale_factor = 0.07f;
    float MAXSCALE = 2.0f;
    float MIN_SCALE = 1.0f;
    bool isMousePressed = false;
    Vec2 prevDist;
    Vec2 curDist;
    Vec2 midPoint;
    Vec2 ScreenSize;
    Vec2 originalPos;
    Node* parentObject = nullptr;
    float drgcount = 0;
    float drgcount1 = 0;
};

}  // namespace dw
