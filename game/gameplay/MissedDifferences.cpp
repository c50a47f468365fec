#include "game/gameplay/MissedDifferences.hpp"

#include <algorithm>
#include <string>

#include "engine/Animator.hpp"
#include "engine/BoxCollider2D.hpp"
#include "engine/Image.hpp"
#include "engine/Resources.hpp"
#include "game/gameplay/LevelBoard.hpp"

namespace dw {

namespace {
// A circle marker's ring is 120 units across: its outline stands just outside it.
constexpr float circleOutline = 132;
// The ring is an ellipse: drawn around a box it must be about 1.4 times the box to hold its
// corners; never smaller than a circle marker's, so a thin difference still shows plainly.
constexpr float boxToEllipse = 1.42f;

bool isMarker(const Node* n) { return n && n->tag() == "Circle"; }

// A marker's outline takes the marker's number: "CircleImg3" is outlined by "MissedImg3".
std::string outlineName(const Node* marker) {
    const std::string& name = marker->name();
    const std::string head = "CircleImg";
    return "MissedImg" + (name.rfind(head, 0) == 0 ? name.substr(head.size()) : name);
}

Vec2 outlineSize(Node* marker) {
    if (marker->childCount() == 0) return {circleOutline, circleOutline};
    auto* box = marker->getComponent<BoxCollider2D>();
    Vec2 size = box ? box->size : Vec2{0, 0};
    return {std::max(size.x * boxToEllipse, circleOutline), std::max(size.y * boxToEllipse, circleOutline)};
}
}  // namespace

void MissedDifferences::build(Node* picture, Node* overlay) {
    if (!picture || !overlay) return;
    for (int i = 0; i < picture->childCount(); ++i) {
        Node* marker = picture->child(i);
        if (!isMarker(marker)) continue;
        Node& n = overlay->createChild(outlineName(marker));
        n.setSizeDelta(outlineSize(marker));
        n.setLocalPosition(marker->localPosition());
        Image& ring = n.addComponent<Image>();
        ring.sprite = Resources::instance().loadSprite("Sprites/MissedRing");
        ring.raycastTarget = false;
        // It breathes, where a found ring stands still: the motion tells the two apart
        // whatever the player's colour vision, on top of the dashes.
        AnimationClip breathe = Clips::pulse("Missed", 1.08f, 1.1f);
        breathe.loop = true;
        n.addComponent<Animator>().setDefaultClip(breathe);
        n.setActive(false);
    }
}

void MissedDifferences::reveal(Node* original, Node* originalOverlay, Node* differentOverlay) {
    if (!original || !originalOverlay) return;
    for (int i = 0; i < original->childCount(); ++i) {
        Node* marker = original->child(i);
        if (!isMarker(marker)) continue;
        Image* fill = LevelBoard::fillImageOf(marker);
        if (fill && fill->fillAmount != 0) continue;
        std::string name = outlineName(marker);
        if (Node* outline = originalOverlay->findChild(name)) outline->setActive(true);
        if (Node* twin = differentOverlay ? differentOverlay->findChild(name) : nullptr) twin->setActive(true);
    }
}

}  // namespace dw
