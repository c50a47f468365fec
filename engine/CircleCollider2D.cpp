/*
 * Compares squared lengths, which avoids a root; the rim counts as inside.
 */
#include "engine/CircleCollider2D.hpp"

namespace dw {

bool CircleCollider2D::containsLocal(Vec2 local) const { return local.sqrMagnitude() <= radius * radius; }

}  // namespace dw
