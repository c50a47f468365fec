/*
 * Reads the live node tree to find what can be tapped and turns each tap, drag or pinch into
 * scripted input. The press and marker calls first work out a screen point from a node, then go
 * through the same tap call. Each gesture is queued on the platform's input and the main loop is
 * stepped until that input is idle, so a call returns once its gesture has been played. Nothing
 * about the tree is cached here: every query looks its nodes up again, and a pointer it returns
 * describes the screen at that moment.
 */
#include "tests/reliability/GameDriver.hpp"

#include "app/BoardPoints.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Button.hpp"
#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Image.hpp"
#include "engine/MainLoop.hpp"
#include "engine/Node.hpp"
#include "platform/headless/HeadlessPlatform.hpp"

namespace dw {

namespace {
// Parents come before their children, and inactive nodes are collected too, so callers must
// filter.
void collect(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (int i = 0; i < n->childCount(); ++i) collect(n->child(i), out);
}

bool onScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= HeadlessPlatform::screenWidth && p.y <= HeadlessPlatform::screenHeight;
}

// A marker's found state is the fill of its ring: its own image for a circle marker, its
// first child's for a square one.
Image* ringImage(Node* marker) {
    Node* ring = marker->childCount() > 0 ? marker->child(0) : marker;
    return ring->getComponent<Image>();
}
}  // namespace

Node* GameDriver::find(const std::string& path) { return Engine::instance().find(path); }

bool GameDriver::shown(const std::string& path) {
    Node* n = find(path);
    return n && n->activeInHierarchy();
}

Vec2 GameDriver::centreOf(const Node& node) {
    Rect r = EventSystem::screenRect(node);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

std::vector<Button*> GameDriver::pressableButtons() const {
    std::vector<Node*> nodes;
    for (auto& root : Engine::instance().roots()) collect(root.get(), nodes);
    std::vector<Button*> out;
    for (Node* n : nodes) {
        auto* button = n->getComponent<Button>();
        // These tests need no hit test, so they run before the raycast below.
        if (!button || button->listeners().empty() || !n->activeInHierarchy() || n->isDestroyed()) continue;
        Vec2 centre = centreOf(*n);
        if (!onScreen(centre)) continue;
        // The topmost hit may be a child of the button, such as its label, so the walk climbs from
        // the hit towards the root. If another branch covers the centre, the climb never meets
        // this node and the button is left out.
        for (Node* top = EventSystem::raycast(centre); top; top = top->parent()) {
            if (top == n) {
                out.push_back(button);
                break;
            }
        }
    }
    return out;
}

std::string GameDriver::handlerOf(const Button& button) {
    return button.listeners().empty() ? std::string() : button.listeners().front().first;
}

Button* GameDriver::pressable(const std::string& handler) const {
    for (Button* b : pressableButtons())
        if (b->hasHandler(handler)) return b;
    return nullptr;
}

bool GameDriver::press(const std::string& handler) {
    Button* b = pressable(handler);
    if (!b) return false;
    press(*b);
    return true;
}

// Makes no check of its own: the tap lands on whatever is topmost at the centre, so pass a button
// that was pressable just now.
void GameDriver::press(Button& button) { tap(centreOf(button.node())); }

int GameDriver::markerCount() const {
    Node* picture = find("MainOriginalImg");
    if (!picture) return 0;
    // Markers must be numbered from 0 without gaps: with CircleImg0, CircleImg1 and CircleImg3 the
    // count stops at 2.
    int count = 0;
    while (picture->findChild("CircleImg" + std::to_string(count))) ++count;
    return count;
}

Node* GameDriver::marker(int index, bool original) const {
    Node* picture = find(original ? "MainOriginalImg" : "MainDifferentImg");
    return picture ? picture->findChild("CircleImg" + std::to_string(index)) : nullptr;
}

bool GameDriver::found(int index) const {
    Node* m = marker(index, true);
    Image* image = m ? ringImage(m) : nullptr;
    // Any fill above zero counts, so a ring that is only partly filled already reads as found.
    return image && image->fillAmount > 0;
}

bool GameDriver::tapMarker(int index, bool original) {
    Node* m = marker(index, original);
    if (!m) return false;
    // Converted at each call, because the marker's place on screen depends on the current zoom and
    // pan.
    Vec2 at = Camera::main().worldToScreen(m->worldPosition().xy());
    if (!onBoard(at, *m)) return false;
    tap(at);
    // True says the tap was played, not that the game accepted it as a find.
    return true;
}

bool GameDriver::canTapMarker(int index, bool original) const {
    Node* m = marker(index, original);
    return m && onBoard(Camera::main().worldToScreen(m->worldPosition().xy()), *m);
}

// Inside the picture's frame (a zoomed picture can carry a marker out of it) with nothing of
// the interface above it (a panel, the top bar): where a finger would touch the picture.
bool GameDriver::onBoard(Vec2 screen, const Node& marker) const {
    Node* picture = marker.parent();
    // The frame sits two levels above the picture; a shallower tree yields null and the point is
    // refused.
    Node* frame = picture && picture->parent() ? picture->parent()->parent() : nullptr;
    if (!frame || !EventSystem::containsScreenPoint(*frame, screen)) return false;
    for (Node* top = EventSystem::raycast(screen); top; top = top->parent())
        if (top == frame) return true;
    // With no hit at all, nothing of the interface covers the point, so it counts as board. A hit
    // outside the frame's subtree makes this false.
    return EventSystem::raycast(screen) == nullptr;
}

bool GameDriver::tapMiss() {
    Vec2 p;
    if (!BoardPoints::missPoint(p)) return false;
    tap(p);
    return true;
}

void GameDriver::playQueuedInput() {
    while (platform_.input().busy()) loop_.step();
}

void GameDriver::tap(Vec2 screen) {
    platform_.input().tap(screen);
    playQueuedInput();
}

void GameDriver::drag(Vec2 from, Vec2 to, double seconds) {
    platform_.input().drag(from, to, seconds);
    playQueuedInput();
}

void GameDriver::pinch(Vec2 centre, float from, float to, double seconds) {
    platform_.input().pinch(centre, from, to, seconds);
    playQueuedInput();
}

void GameDriver::wait(double seconds) {
    // Rounds to the nearest whole frame: 2.4 frames' worth of seconds steps 2, and less than half
    // a frame steps none.
    loop_.frames(static_cast<int>(std::lround(seconds / ScriptedInput::frameSeconds)));
}

}  // namespace dw
