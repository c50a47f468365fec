#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace dw {

class Node;

// Zooms its picture with two fingers (1.0 to 2.0) about the point between them, and pans it
// with one while zoomed, within bounds; and turns a short touch that neither dragged nor
// pinched into the single tap the board scores. Both pictures carry one and read the same
// touches, so they move together.
class PinchZoom : public Component {
public:
    bool isdragtouch = false;
    bool iszoomtouch = false;

    void start() override;
    // Once a frame, with the UI's input events, before any update: a tap is recognised before
    // the board scores it in the same frame, whatever the order the two were made in.
    void readInput();

private:
    void checkForMultiTouch();
    void panStep();
    Node* frameUnder(Vec2 screen) const;
    void zoomAbout(Vec2 from, Vec2 to, float scale);
    bool zoomed() const;
    Vec2 clamped(Vec2 position) const;
    void snapBack();

    float MAXSCALE = 2.0f;
    float MIN_SCALE = 1.0f;
    bool isMousePressed = false;
    Vec2 ScreenSize;
    Vec2 originalPos;
    Node* parentObject = nullptr;
    float drgcount = 0;
    float drgcount1 = 0;
};

}  // namespace dw
