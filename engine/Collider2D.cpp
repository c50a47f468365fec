/*
 * Maps the world point into node units, where the shape's own test runs.
 */
#include "engine/Collider2D.hpp"

#include "engine/Node.hpp"

namespace dw {

bool Collider2D::overlapPoint(Vec2 world) const {
    Vec2 local = node().worldMatrix().inverse().apply(world);
    return containsLocal(local - offset);
}

}  // namespace dw
