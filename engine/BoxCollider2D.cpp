/*
 * Compares against half the size on each axis, edges included.
 */
#include "engine/BoxCollider2D.hpp"

#include <cmath>

namespace dw {

bool BoxCollider2D::containsLocal(Vec2 local) const {
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

}  // namespace dw
