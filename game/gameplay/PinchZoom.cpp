#include "game/gameplay/PinchZoom.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/progress/SharedState.hpp"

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
    EventSystem::instance().addReader(*this, [this] { readInput(); });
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

void PinchZoom::readInput() {
    if (!parentObject) return;
    bool isStop = SharedState::current().isStop;
    bool isnotanyclick = SharedState::current().isnotanyclick;

    // A press or release the UI took (a button, a panel, a bar) is never the board's.
    if (Input::getMouseButtonDown(0) && !Input::pressTaken() && !isnotanyclick) {
        isdragtouch = false;
        iszoomtouch = false;
        drgcount = 0;
        drgcount1 = 0;
        SharedState::tapHandled();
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
               !isStop && !isnotanyclick && !Input::releaseTaken()) {
        SharedState::tapWaits();
        Log::line("single tap");
    } else if (zoomed() && !isnotanyclick && (isStop || SharedState::current().isShowHintZoom)) {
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
    if (Input::touchCount() != 2 || SharedState::current().isStop || SharedState::current().isnotanyclick) return;
    const Touch& t0 = Input::getTouch(0);
    const Touch& t1 = Input::getTouch(1);
    if (t0.phase == TouchPhase::Moved && t1.phase == TouchPhase::Moved) {
        iszoomtouch = true;
        Vec2 p0 = t0.position - t0.deltaPosition;
        Vec2 p1 = t1.position - t1.deltaPosition;
        float before = (p0 - p1).length();
        float after = (t0.position - t1.position).length();
        if (before <= 0 || after <= 0) return;
        // The scale follows the fingers' spread, so the picture grows as fast as they part.
        float s = parentObject->localScale().x;
        float next = std::clamp(s * after / before, MIN_SCALE, MAXSCALE);
        zoomAbout((p0 + p1) * 0.5f, (t0.position + t1.position) * 0.5f, next);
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

// The frame (the clipped window a zoom node sits in) under a screen point: this picture's or
// its twin's, so both pictures take the same pivot and move alike. Between the two (fingers
// on both pictures), the nearer one, which both controllers pick alike.
Node* PinchZoom::frameUnder(Vec2 screen) const {
    Node* own = parentObject->parent();
    Node* board = own ? own->parent() : nullptr;
    if (!board) return own;
    Node* nearest = nullptr;
    float nearestDistance = 0;
    for (int i = 0; i < board->childCount(); ++i) {
        Node* frame = board->child(i);
        bool holdsZoom = false;
        for (int k = 0; k < frame->childCount(); ++k)
            holdsZoom = holdsZoom || frame->child(k)->getComponent<PinchZoom>();
        if (!holdsZoom || !frame->activeInHierarchy()) continue;
        if (EventSystem::containsScreenPoint(*frame, screen)) return frame;
        Rect r = EventSystem::screenRect(*frame);
        float distance = (Vec2{r.x + r.w / 2, r.y + r.h / 2} - screen).length();
        if (!nearest || distance < nearestDistance) {
            nearest = frame;
            nearestDistance = distance;
        }
    }
    return nearest ? nearest : own;
}

// The picture point that was under `from` at the old scale is under `to` at the new one,
// within the pan bounds. Points are taken in the frame's own units about its centre, the
// units of the zoom node's anchored position.
void PinchZoom::zoomAbout(Vec2 from, Vec2 to, float scale) {
    Node* frame = frameUnder(from);
    Rect r = frame ? EventSystem::screenRect(*frame) : Rect{};
    if (r.w <= 0 || r.h <= 0) {
        // A picture outside any frame has no point to hold still: it scales in place.
        parentObject->setLocalScale({scale, scale, 1});
        parentObject->setAnchoredPosition(clamped(parentObject->anchoredPosition()));
        return;
    }
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    Vec2 units{frame->sizeDelta().x / r.w, frame->sizeDelta().y / r.h};
    Vec2 q0{(from.x - centre.x) * units.x, (from.y - centre.y) * units.y};
    Vec2 q1{(to.x - centre.x) * units.x, (to.y - centre.y) * units.y};
    Vec2 a = parentObject->anchoredPosition() - originalPos;
    float ratio = scale / parentObject->localScale().x;
    parentObject->setLocalScale({scale, scale, 1});
    parentObject->setAnchoredPosition(clamped(originalPos + q1 - (q0 - a) * ratio));
}

}  // namespace dw
