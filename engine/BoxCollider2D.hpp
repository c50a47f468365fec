#pragma once
#include "engine/Collider2D.hpp"
#include "engine/Math.hpp"

namespace dw {

// A rectangle of `size`, centred on the node's pivot (plus the offset).
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{100, 100};

protected:
    bool containsLocal(Vec2 local) const override;
};

}  // namespace dw
