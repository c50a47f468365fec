/*
 * Moves a hint's magnifiers onto a marker and shows them, or hides them; the nodes hold all the
 * state, and shown() just reads the first one's active flag.
 */
#include "game/gameplay/Magnifiers.hpp"

#include "engine/Math.hpp"

namespace dw {

// The shift nudges the graphic toward the centre (for square markers rows 1 and 4 push the
// other way, as they always have).
void Magnifiers::placeOver(const Node& picked, Node* first, Node* second) {
    Vec3 p = picked.localPosition();
    bool square = picked.childCount() > 0;
    constexpr float k = 1.15f;
    Vec3 scale;
    Vec2 shift;
    // Zero counts as the negative side on both axes. A marker at (-100, 50) takes the second case:
    // the graphic is scaled by 1.15 without mirroring and the node lands at (-86, 35).
    if (p.x <= 0 && p.y <= 0) {
        scale = {k, -k, k};
        shift = square ? Vec2(-14, 15) : Vec2(14, 15);
    } else if (p.x <= 0 && p.y > 0) {
        scale = {k, k, k};
        shift = {14, -15};
    } else if (p.x > 0 && p.y > 0) {
        scale = {-k, k, k};
        shift = {-14, -15};
    } else {
        scale = {-k, -k, k};
        shift = square ? Vec2(14, 15) : Vec2(-14, 15);
    }
    for (Node* magnifier : {first, second}) {
        if (!magnifier) continue;
        magnifier->setLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
        magnifier->setActive(true);
        if (Node* graphic = magnifier->child(0)) graphic->setLocalScale(scale);
    }
}

void Magnifiers::hide(Node* first, Node* second) {
    show(first, false);
    show(second, false);
}

bool Magnifiers::shown(const Node* first) { return first && first->activeSelf(); }

}  // namespace dw
