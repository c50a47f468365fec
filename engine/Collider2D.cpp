#include "engine/Collider2D.hpp"

#include <cmath>

#include "engine/Engine.hpp"
#include "engine/Node.hpp"

namespace dw {

bool Collider2D::overlapPoint(Vec2 world) const {
    Vec2 local = node().worldMatrix().inverse().apply(world);
    return containsLocal(local - offset);
}

bool BoxCollider2D::containsLocal(Vec2 local) const {
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

bool CircleCollider2D::containsLocal(Vec2 local) const { return local.sqrMagnitude() <= radius * radius; }

namespace {
void raycastInto(Node* node, Vec2 world, Collider2D*& hit) {
    if (!node->activeSelf()) return;
    for (auto& c : node->components()) {
        auto* collider = dynamic_cast<Collider2D*>(c.get());
        if (collider && collider->enabled() && collider->overlapPoint(world)) hit = collider;
    }
    for (int i = 0; i < node->childCount(); ++i) raycastInto(node->child(i), world, hit);
}
}  // namespace

Collider2D* Physics2D::raycastPoint(Vec2 world) {
    Collider2D* hit = nullptr;
    for (auto& root : Engine::instance().roots()) raycastInto(root.get(), world, hit);
    return hit;
}

}  // namespace dw
