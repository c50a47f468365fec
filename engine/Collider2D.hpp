#pragma once
#include "engine/Component.hpp"
#include "engine/Math.hpp"

namespace dw {

// A 2D tap area on a node, measured in the node's own units around its pivot.
class Collider2D : public Component {
public:
    Vec2 offset;
    // Whether a world point lies inside (the node's transform applied).
    bool overlapPoint(Vec2 world) const;

protected:
    virtual bool containsLocal(Vec2 local) const = 0;
};

}  // namespace dw
