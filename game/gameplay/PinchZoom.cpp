#include "game/gameplay/PinchZoom.hpp"

#include <cstdio>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "game/gameplay/GamePlayScript.hpp"

namespace dw {

namespace {
std::string decimal(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}
}  // namespace

void PinchZoom::start() {
    parentObject = &node();
    ScreenSize = {521, 381.5f};
    originalPos = parentObject->anchoredPosition();
    isMousePressed = false;
}

bool PinchZoom::zoomed() const {
    Vec3 s = parentObject->localScale();
    return s.x > MIN_SCALE || s.y > MIN_SCALE;
}

// Keeps the picture within ScreenSize x (scale - 1) of its rest position on each axis,
// testing the upper bound first.
Vec2 PinchZoom::clamped(Vec2 p) const {
    Vec3 s = parentObject->localScale();
    float boundX = ScreenSize.x * (s.x - 1);
    float boundY = ScreenSize.y * (s.y - 1);
    if (p.x > boundX) p.x = boundX;
    if (p.x < -boundX) p.x = -boundX;
    if (p.y > boundY) p.y = boundY;
    if (p.y < -boundY) p.y = -boundY;
    return p;
}

void PinchZoom::snapBack() {
    parentObject->setLocalScale({1, 1, 1});
    parentObject->setAnchoredPosition(originalPos);
}

void PinchZoom::update() {
    if (!parentObject) return;
    bool isStop = GamePlayScript::isStop;
    bool isnotanyclick = GamePlayScript::isnotanyclick;

    if (Input::getMouseButtonDown(0) && !isnotanyclick) {
        isdragtouch = false;
        iszoomtouch = false;
        drgcount = 0;
        drgcount1 = 0;
        GamePlayScript::ishitsingle = false;
        isMousePressed = true;
    } else if (Input::getMouseButtonUp(0)) {
        isMousePressed = false;
    }

    bool oneTouch = Input::touchCount() == 1;
    const Touch& touch = Input::getTouch(0);
    if (isMousePressed && oneTouch && touch.phase == TouchPhase::Moved && zoomed() && !isStop) {
        panStep();
    } else if (isMousePressed && oneTouch && touch.phase == TouchPhase::Moved && !isStop) {
        drgcount1 += Time::deltaTime();
        if (drgcount1 > 0.1f) isdragtouch = true;
    } else if (oneTouch && touch.phase == TouchPhase::Ended && touch.tapCount == 1 && !isdragtouch && !iszoomtouch &&
               !isStop && !isnotanyclick) {
        GamePlayScript::ishitsingle = true;
        Log::line("single tap");
    } else if (zoomed() && !isnotanyclick && (isStop || GamePlayScript::isShowHintZoom)) {
        snapBack();
    }
    checkForMultiTouch();
}

void PinchZoom::panStep() {
    drgcount += Time::deltaTime();
    Log::line("drg time " + decimal(drgcount));
    if (drgcount > 0.1f) isdragtouch = true;
    Vec2 target = parentObject->anchoredPosition() + Input::getTouch(0).deltaPosition * 0.9f;
    target = clamped(target);
    Log::line("drag touch");
    parentObject->setAnchoredPosition(target);
}

void PinchZoom::checkForMultiTouch() {
    if (Input::touchCount() != 2 || GamePlayScript::isStop || GamePlayScript::isnotanyclick) return;
    const Touch& t0 = Input::getTouch(0);
    const Touch& t1 = Input::getTouch(1);
    if (t0.phase == TouchPhase::Moved && t1.phase == TouchPhase::Moved) {
        iszoomtouch = true;
        // Only the original picture's controller takes its pivot from the fingers; the other
        // converts its stored pivot again, as the two always have.
        if (parentObject->name() == "MainOriginalImg1") midPoint = (t0.position + t1.position) * 0.5f;
        midPoint = Camera::main().screenToWorld({midPoint.x, midPoint.y, 0}).xy();
        curDist = t0.position - t1.position;
        prevDist = (t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition);
        float d = curDist.length() - prevDist.length();
        Vec3 s = parentObject->localScale();
        Vec3 next;
        if (d > 0) {
            if (s.x >= MAXSCALE || s.y >= MAXSCALE) return;
            next = {std::min(s.x + scale_factor, MAXSCALE), std::min(s.y + scale_factor, MAXSCALE), 1};
        } else if (d < 0) {
            if (s.x <= MIN_SCALE || s.y <= MIN_SCALE) return;
            next = {std::max(s.x - scale_factor, MIN_SCALE), std::max(s.y - scale_factor, MIN_SCALE), 1};
        } else {
            return;
        }
        scaleFromPosition(next, {midPoint.x, midPoint.y, 0});
        return;
    }
    auto lifted = [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; };
    if (lifted(t0) || lifted(t1)) {
        Vec3 s = parentObject->localScale();
        if (s.x < 1.0f || s.y < 1.0f)
            snapBack();
        else
            parentObject->setAnchoredPosition(clamped(parentObject->anchoredPosition()));
    }
}

// The pivot is in world units and the position in canvas units; the step combines them as
// the zoom always has.
void PinchZoom::scaleFromPosition(Vec3 scale, Vec3 fromPos) {
    if (!(fromPos == prevPos)) {
        Vec2 a = parentObject->anchoredPosition();
        Vec3 s = parentObject->localScale();
        Vec2 p{fromPos.x, fromPos.y};
        parentObject->setAnchoredPosition({p.x - (p.x - a.x) / s.x, p.y - (p.y - a.y) / s.y});
    }
    parentObject->setLocalScale(scale);
    prevPos = fromPos;
}

}  // namespace dw
