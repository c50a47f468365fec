#pragma once
#include "engine/Component.hpp"
#include "engine/DragHandler.hpp"
#include "engine/Handle.hpp"
#include "engine/Math.hpp"

namespace dw {

class Node;

// A scroll area: its content follows the finger from the press point, keeps gliding after a
// release (inertia) and springs back when pulled past its ends (elasticity). The node's own
// rect is the viewport.
class ScrollRect : public Component, public DragHandler {
public:
    Node* content = nullptr;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second
    float elasticity = 0.1f;          // seconds to spring back
    Vec2 velocity;                    // canvas units per second

    void onBeginDrag(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onEndDrag(const PointerEvent& e) override;
    void update() override;

private:
    // How far the content lies past its allowed range (0 when inside).
    Vec2 overshoot(Vec2 position) const;
    Vec2 restrictAxes(Vec2 from, Vec2 to) const;

    bool dragging_ = false;
    Vec2 contentStart_;
    Vec2 pointerStart_;
    Vec2 previousPosition_;
    bool havePrevious_ = false;
    Vec2 springVelocity_;
};

}  // namespace dw
