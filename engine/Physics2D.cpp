#include "engine/Physics2D.hpp"

#include "engine/Engine.hpp"
#include "engine/Node.hpp"
#include "engine/RectMask.hpp"

namespace dw {

namespace {
bool insideRect(const Node& node, Vec2 world) {
    Vec2 local = node.worldMatrix().inverse().apply(world);
    return node.localRect().contains(local);
}

// Colliders under a rect mask count only inside the mask: a zoomed picture's markers that
// are clipped out of its frame cannot be tapped through the other picture.
void raycastInto(Node* node, Vec2 world, bool clippedOut, Collider2D*& hit) {
    if (!node->activeSelf()) return;
    if (!clippedOut) {
        for (auto& c : node->components()) {
            auto* collider = dynamic_cast<Collider2D*>(c.get());
            if (collider && collider->enabled() && collider->overlapPoint(world)) hit = collider;
        }
    }
    if (node->getComponent<RectMask>() && !insideRect(*node, world)) clippedOut = true;
    for (int i = 0; i < node->childCount(); ++i) raycastInto(node->child(i), world, clippedOut, hit);
}
}  // namespace

Collider2D* Physics2D::raycastPoint(Vec2 world) {
    Collider2D* hit = nullptr;
    for (auto& root : Engine::instance().roots()) raycastInto(root.get(), world, false, hit);
    return hit;
}

}  // namespace dw
