#pragma once
#include "engine/Collider2D.hpp"
#include "engine/Math.hpp"

namespace dw {

class Physics2D {
public:
    // A zero-length ray cast: the top-most enabled collider under a world point (the last in
    // draw order) on an active node, or nullptr. Colliders clipped out by a rect mask
    // above them do not count.
    static Collider2D* raycastPoint(Vec2 world);
};

}  // namespace dw
