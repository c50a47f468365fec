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

class BoxCollider2D : public Collider2D {
public:
    Vec2 size{100, 100};

protected:
    bool containsLocal(Vec2 local) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 50;

protected:
    bool containsLocal(Vec2 local) const override;
};

class Physics2D {
public:
    // A zero-length ray cast: the top-most enabled collider under a world point (the last in
    // draw order) on an active node, or nullptr. Colliders clipped out by a rect mask
    // above them do not count.
    static Collider2D* raycastPoint(Vec2 world);
};

}  // namespace dw
