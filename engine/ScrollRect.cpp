/*
 * Moves the content by its anchored position in two modes that never write together: onDrag places
 * it by the pointer, and update() glides or springs it while no drag is active. Both ask
 * overshoot() how far a position lies past the ends and treat each axis alone. During a drag
 * update() only measures the speed, which becomes the glide after release.
 */
#include "engine/ScrollRect.hpp"

#include <cmath>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Node.hpp"

namespace dw {

namespace {
// Past the ends the content moves less and less the further it is pulled.
float rubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    float sign = overStretching < 0 ? -1.0f : 1.0f;
    // The result stays below viewSize however far the pull: with a view of 1000, a pull of 100
    // gives about 52 and one of 1000 about 355.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// Critically damped approach, as springs in UI toolkits do it.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps the division below finite when elasticity is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) without exceeding 1, so a long frame cannot blow up. With smoothTime
    // 0.1, dt 1/60 and no speed, a gap of 100 shrinks to about 96.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    return result;
}
}  // namespace

Vec2 ScrollRect::overshoot(Vec2 position) const {
    if (!content) return {};
    Rect view = node().localRect();
    Rect c = content->localRect();
    // The content's rect in the viewport's frame when its anchored position is `position`
    // (content anchored at the viewport's centre, unscaled).
    Vec2 shift = position - content->anchoredPosition();
    Vec2 at = content->localPosition().xy() + shift;
    float left = at.x + c.x, right = left + c.w;
    float bottom = at.y + c.y, top = bottom + c.h;
    Vec2 over;
    // Positive past the low end, negative past the high end; subtracting it lands on the edge.
    // View -50..50 with content -30..170 gives 20.
    auto axis = [](float lo, float hi, float viewLo, float viewHi) {
        if (hi - lo < viewHi - viewLo) return 0.0f;  // shorter than the view: free
        if (lo > viewLo) return lo - viewLo;
        if (hi < viewHi) return hi - viewHi;
        return 0.0f;
    };
    if (horizontal) over.x = axis(left, right, view.x, view.x + view.w);
    if (vertical) over.y = axis(bottom, top, view.y, view.y + view.h);
    return over;
}

Vec2 ScrollRect::restrictAxes(Vec2 from, Vec2 to) const {
    return {horizontal ? to.x : from.x, vertical ? to.y : from.y};
}

void ScrollRect::onBeginDrag(const PointerEvent& e) {
    if (!content) return;
    dragging_ = true;
    contentStart_ = content->anchoredPosition();
    pointerStart_ = e.pressPosition;
    velocity = {};
    springVelocity_ = {};
}

void ScrollRect::onDrag(const PointerEvent& e) {
    if (!content || !dragging_) return;
    float ppu = Camera::main().pixelsPerCanvasUnit();
    Vec2 moved = (e.position - pointerStart_) / ppu;
    Vec2 target = restrictAxes(content->anchoredPosition(), contentStart_ + moved);
    Vec2 over = overshoot(target);
    Rect view = node().localRect();
    // Back to the edge, then out again by the damped amount.
    if (over.x != 0) target.x -= over.x - rubberDelta(over.x, view.w);
    if (over.y != 0) target.y -= over.y - rubberDelta(over.y, view.h);
    content->setAnchoredPosition(target);
}

void ScrollRect::onEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::update() {
    if (!content) return;
    float dt = Time::deltaTime();
    Vec2 position = content->anchoredPosition();
    if (dt > 0 && !dragging_) {
        Vec2 over = overshoot(position);
        bool moved = false;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = axis == 0 ? velocity.x : velocity.y;
            float& p = axis == 0 ? position.x : position.y;
            float o = axis == 0 ? over.x : over.y;
            float& spring = axis == 0 ? springVelocity_.x : springVelocity_.y;
            if (o != 0) {
                p = smoothDamp(p, p - o, spring, elasticity, dt);
                if (std::fabs(p - (p - o)) < 0.01f) spring = 0;
                // The spring takes over from the glide, so the two never add up.
                v = 0;
                moved = true;
            } else if (inertia && v != 0) {
                // Raising to dt makes the loss per second independent of the frame rate.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
                moved = true;
            }
        }
        if (moved) content->setAnchoredPosition(restrictAxes(content->anchoredPosition(), position));
    }
    if (dragging_ && inertia && dt > 0 && havePrevious_) {
        Vec2 frameVelocity = (content->anchoredPosition() - previousPosition_) / dt;
        // Smooths jitter: at 60 frames a second k is about 0.17; from 0.1 seconds on the newest
        // speed replaces the old.
        float k = std::min(1.0f, dt * 10);
        velocity = velocity + (frameVelocity - velocity) * k;
    }
    // Recorded outside drags too, so the first dragged frame has a start to measure from.
    previousPosition_ = content->anchoredPosition();
    havePrevious_ = true;
}

}  // namespace dw
