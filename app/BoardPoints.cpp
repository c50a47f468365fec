/*
 * Searches the visible part of the picture on a 20-pixel grid for a spot that can be tapped
 * without hitting a marker or another tap area. The grid points are sorted by their distance from
 * the centre, and the first whose five probes all come out uncovered is returned. The rectangles
 * are read from the live scene, so the answer holds only for the layout at the moment of the call.
 */
#include "app/BoardPoints.hpp"

#include <algorithm>
#include <vector>

#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Node.hpp"
#include "engine/Physics2D.hpp"

namespace dw {

// A point of the original picture, inside its frame, that no marker covers (enabled or not)
// and no other tap area takes.
bool BoardPoints::missPoint(Vec2& out) {
    Node* picture = Engine::instance().find("MainOriginalImg");
    if (!picture || !picture->parent() || !picture->parent()->parent()) return false;
    Node* frameNode = picture->parent()->parent();
    Rect frameRect = EventSystem::screenRect(*frameNode);
    Rect pictureRect = EventSystem::screenRect(*picture);
    // The overlap of both rectangles, pulled in by 30 pixels a side: edges at 0 and 600 give 30
    // and 570. An overlap narrower than 60 pixels leaves x0 above x1, so the loops add no
    // candidate and the search returns false.
    float x0 = std::max(frameRect.x, pictureRect.x) + 30,
          x1 = std::min(frameRect.x + frameRect.w, pictureRect.x + pictureRect.w) - 30;
    float y0 = std::max(frameRect.y, pictureRect.y) + 30,
          y1 = std::min(frameRect.y + frameRect.h, pictureRect.y + pictureRect.h) - 30;
    auto covered = [picture](Vec2 world) {
        for (int i = 0; i < picture->childCount(); ++i) {
            Node* m = picture->child(i);
            if (m->name().rfind("CircleImg", 0) != 0) continue;
            for (auto& c : m->components())
                if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->overlapPoint(world)) return true;
        }
        return Physics2D::raycastPoint(world) != nullptr;
    };
    // Rings around the picture's centre first: a miss where a player would tap.
    Vec2 centre{(x0 + x1) / 2, (y0 + y1) / 2};
    std::vector<Vec2> candidates;
    for (float y = y0; y <= y1; y += 20)
        for (float x = x0; x <= x1; x += 20) candidates.push_back({x, y});
    // Stable, so equally distant points keep their scan order, lower y first and then lower x, and
    // the choice is repeatable.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [centre](Vec2 a, Vec2 b) { return (a - centre).sqrMagnitude() < (b - centre).sqrMagnitude(); });
    for (Vec2 candidate : candidates) {
        bool clear = true;
        // The candidate itself and four points 12 pixels out. The 30-pixel margin keeps these
        // probes inside the picture too.
        for (Vec2 d : {Vec2(0, 0), Vec2(12, 0), Vec2(-12, 0), Vec2(0, 12), Vec2(0, -12)}) {
            Vec3 w = Camera::main().screenToWorld({candidate.x + d.x, candidate.y + d.y, 0});
            if (covered(w.xy())) {
                clear = false;
                break;
            }
        }
        if (clear) {
            out = candidate;
            return true;
        }
    }
    return false;
}

}  // namespace dw
