/*
 * Each update measures every page of the scroll area's content against the screen and sets its
 * alpha to 1 or 0, so nothing is remembered between frames.
 */
#include "game/levelselect/PageCulling.hpp"

#include "engine/Camera.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Node.hpp"
#include "engine/ScrollRect.hpp"

namespace dw {

namespace {
bool onScreen(const Node& page, float margin) {
    Rect r = EventSystem::screenRect(page);
    // With a margin of 0.5, a page 400 wide still counts while its right edge is at x = -200,
    // since growX is 200.
    float growX = r.w * margin, growY = r.h * margin;
    const Camera& camera = Camera::main();
    return r.x + r.w + growX >= 0 && r.x - growX <= static_cast<float>(camera.screenWidth()) &&
           r.y + r.h + growY >= 0 && r.y - growY <= static_cast<float>(camera.screenHeight());
}
}  // namespace

void PageCulling::update() {
    auto* scroll = node().getComponent<ScrollRect>();
    Node* content = scroll ? scroll->content : nullptr;
    if (!content) return;
    for (int i = 0; i < content->childCount(); ++i) {
        Node* page = content->child(i);
        float alpha = onScreen(*page, margin) ? 1.0f : 0.0f;
        if (page->alpha() != alpha) page->setAlpha(alpha);
    }
}

}  // namespace dw
