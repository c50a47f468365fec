#pragma once
#include "engine/Collider2D.hpp"

namespace dw {

// A disc of `radius` around the node's pivot (plus the offset).
class CircleCollider2D : public Collider2D {
public:
    float radius = 50;

protected:
    bool containsLocal(Vec2 local) const override;
};

}  // namespace dw
