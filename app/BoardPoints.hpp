#pragma once
#include "engine/Math.hpp"

namespace dw {

// Points of the gameplay board a test finger aims at.
class BoardPoints {
public:
    // The point nearest the original picture's centre, inside the picture and its frame, that
    // no marker covers (enabled or not) and no other tap area takes, with a finger's width to
    // spare. Screen pixels, bottom-left origin; false when the board has no such point.
    static bool missPoint(Vec2& out);
};

}  // namespace dw
