/*
 * Turns the frame's pointer and key state into clicks, drag events and reader calls. Once
 * install() has hooked it, process() runs in the engine's UI event phase: press() picks the button
 * and the drag target by raycast, and move() and release() work on those same nodes until the
 * gesture ends. They are kept as handles, so a node destroyed in between reads as null. Raycasts
 * and key lookups walk the tree in drawing order and keep the last match, which is the one on top.
 */
#include "engine/EventSystem.hpp"

#include <algorithm>

#include "engine/Button.hpp"
#include "engine/Camera.hpp"
#include "engine/DragHandler.hpp"
#include "engine/Engine.hpp"
#include "engine/Image.hpp"
#include "engine/Input.hpp"
#include "engine/PointerSurface.hpp"
#include "engine/RectMask.hpp"
#include "engine/Run.hpp"
#include "engine/ScrollRect.hpp"
#include "engine/Text.hpp"

namespace dw {

namespace {
// Alpha plays no part here: a fully transparent image with raycastTarget set still takes the
// pointer.
bool takesPointer(const Node& node) {
    if (auto* image = node.getComponent<Image>(); image && image->enabled() && image->raycastTarget) return true;
    if (auto* text = node.getComponent<Text>(); text && text->enabled() && text->raycastTarget) return true;
    return false;
}

void raycastInto(Node* node, Vec2 screen, bool clippedOut, Node*& hit) {
    if (!node->activeSelf()) return;
    bool inside = EventSystem::containsScreenPoint(*node, screen);
    if (!clippedOut && inside && takesPointer(*node)) hit = node;
    // A point outside an ordinary parent can still hit a child that sticks out of it; only a mask
    // rules its subtree out. The flag is passed by value, so the mask's siblings are not affected.
    if (node->getComponent<RectMask>() && !inside) clippedOut = true;
    for (int i = 0; i < node->childCount(); ++i) raycastInto(node->child(i), screen, clippedOut, hit);
}

// A disabled component does not end the search: a press on a disabled button goes to an enabled
// one further up, if there is one.
template <class T>
Node* findUp(Node* node) {
    for (Node* n = node; n; n = n->parent())
        if (auto* c = n->getComponent<T>(); c && c->isActiveAndEnabled()) return n;
    return nullptr;
}

// The nearest node with an active listener wins, so of two nested scroll areas the inner one gets
// the whole gesture.
Node* findDragTarget(Node* node) {
    for (Node* n = node; n; n = n->parent())
        for (auto& c : n->components())
            if (dynamic_cast<DragHandler*>(c.get()) && c->isActiveAndEnabled()) return n;
    return nullptr;
}

// The mark is set on the destroyed node alone, so the ancestors have to be asked too: a button in
// a panel awaiting the sweep is not marked itself.
bool markedForDestroy(const Node& node) {
    for (const Node* n = &node; n; n = n->parent())
        if (n->isDestroyed()) return true;
    return false;
}

// A pointer target that is not part of a pointer surface: what the UI takes.
bool takenByUi(Node* hit) { return hit && !findUp<PointerSurface>(hit); }

bool isAncestorOrSelf(const Node* ancestor, const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (n == ancestor) return true;
    return false;
}

// Last wins: the traversal runs in drawing order, so the last reachable one is drawn on top.
void findKeyButton(Node* node, const std::string& key, Button*& found) {
    if (!node->activeSelf() || node->isDestroyed()) return;
    if (auto* b = node->getComponent<Button>(); b && (b->key == key || b->alsoKey == key) && b->isActiveAndEnabled()) {
        // A button at (100, 50), 200 wide and 80 high, is probed at (200, 90). A hit on its own
        // label counts as the button; a hit on an unrelated node means that something covers it.
        Rect r = EventSystem::screenRect(*node);
        Node* over = EventSystem::raycast({r.x + r.w / 2, r.y + r.h / 2});
        if (over && isAncestorOrSelf(node, over)) found = b;
    }
    for (int i = 0; i < node->childCount(); ++i) findKeyButton(node->child(i), key, found);
}

// The scroll area moves its content last, so the other listeners of its node (a pager) see
// the content where this move began.
void dispatch(Node* target, void (DragHandler::*event)(const PointerEvent&), const PointerEvent& e) {
    std::vector<DragHandler*> handlers;
    DragHandler* scroll = nullptr;
    for (auto& c : target->components()) {
        auto* h = dynamic_cast<DragHandler*>(c.get());
        if (!h || !c->isActiveAndEnabled()) continue;
        if (dynamic_cast<ScrollRect*>(c.get()))
            scroll = h;
        else
            handlers.push_back(h);
    }
    if (scroll) handlers.push_back(scroll);
    // The listeners were gathered first, so a handler that adds a component does not disturb the
    // loop. Each call has its own guard, so one that throws does not keep the event from the next.
    for (auto* h : handlers) Engine::guard("drag event", [h, event, &e] { (h->*event)(e); });
}
}  // namespace

EventSystem& EventSystem::instance() { return Run::current().part<EventSystem>(); }

// The lambda looks the instance up at each call instead of keeping this one. The hook lives in the
// engine, so after Engine::reset() it must be installed again.
void EventSystem::install() {
    Engine::instance().setUiEventHook([] { EventSystem::instance().process(); });
}

Rect EventSystem::screenRect(const Node& node) {
    Rect r = node.localRect();
    Affine2 m = node.worldMatrix();
    Vec2 corners[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    // The limits start inside out, so the first corner replaces all four.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (auto& c : corners) {
        Vec2 s = Camera::main().worldToScreen(m.apply(c));
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The point is carried into the node's own space, so a rotated node is tested by its true outline
// and not by the larger box that screenRect() gives.
bool EventSystem::containsScreenPoint(const Node& node, Vec2 screen) {
    Vec3 world = Camera::main().screenToWorld({screen.x, screen.y, 0});
    Vec2 local = node.worldMatrix().inverse().apply(world.xy());
    return node.localRect().contains(local);
}

Node* EventSystem::raycast(Vec2 screen) {
    Node* hit = nullptr;
    for (auto& root : Engine::instance().roots()) raycastInto(root.get(), screen, false, hit);
    return hit;
}

Button* EventSystem::keyButton(const std::string& key) {
    Button* found = nullptr;
    // An empty key would match each button whose key or alsoKey is empty.
    if (key.empty()) return found;
    for (auto& root : Engine::instance().roots()) findKeyButton(root.get(), key, found);
    return found;
}

void EventSystem::addReader(Component& owner, std::function<void()> read) {
    readers_.push_back({owner.handle<Component>(), std::move(read)});
}

void EventSystem::process() {
    const InputFrame& f = Input::frame();
    if (f.pointerPressed) press(f.pointerPosition);
    // This also runs on the frame of the release, so the last stretch of travel counts towards the
    // threshold before release() decides on the click.
    if (down_ && (f.pointerHeld || f.pointerReleased) && f.pointerPosition != lastPosition_) move(f.pointerPosition);
    if (f.pointerReleased && down_) release(f.pointerPosition);
    // A release over the UI is taken even when the press began on a pointer surface. The raycast
    // comes after release(), so it sees the tree as a click has left it.
    if (f.pointerReleased && takenByUi(raycast(f.pointerPosition))) Input::takeRelease();
    // The button is looked up afresh for each key, so a second key in the same frame meets the
    // screen as the first click left it.
    for (const std::string& key : f.keysPressed)
        if (Button* b = keyButton(key)) b->click();
    runReaders();
}

void EventSystem::runReaders() {
    std::erase_if(readers_, [](const Reader& r) { return !r.owner; });
    // By index over the count at the start: a reader may add another, which runs next frame.
    size_t count = readers_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = readers_[i].owner.get();
        if (!c || !c->isActiveAndEnabled() || markedForDestroy(c->node())) continue;
        // A copy is called, because a reader that adds another can make readers_ grow and move the
        // function that is running.
        std::function<void()> read = readers_[i].read;
        try {
            read();
        } catch (...) {
            Engine::logException(c->className() + ".readInput", std::current_exception());
        }
    }
}

void EventSystem::press(Vec2 position) {
    down_ = true;
    dragging_ = false;
    clickCancelled_ = false;
    pressPosition_ = position;
    lastPosition_ = position;
    Node* hit = raycast(position);
    pressTaken_ = takenByUi(hit);
    if (pressTaken_) Input::takePress();
    pressNode_ = hit ? hit->handle() : Handle<Node>();
    Node* buttonNode = hit ? findUp<Button>(hit) : nullptr;
    // Button and drag target are found separately, so a press on a button in a scroll area arms
    // both. A press that finds neither clears the handles of the gesture before.
    buttonNode_ = buttonNode ? buttonNode->handle() : Handle<Node>();
    Node* dragNode = hit ? findDragTarget(hit) : nullptr;
    dragNode_ = dragNode ? dragNode->handle() : Handle<Node>();
    if (auto* b = buttonNode ? buttonNode->getComponent<Button>() : nullptr) b->pressed = true;
}

void EventSystem::move(Vec2 position) {
    PointerEvent e{position, pressPosition_, position - lastPosition_};
    lastPosition_ = position;
    // The distance is measured from the press, not summed: 6 across and 8 up is exactly 10 and may
    // still click, 9 and 8 is about 12 and may not. Coming back does not restore the click.
    if ((position - pressPosition_).length() > dragThreshold) {
        clickCancelled_ = true;
        if (Node* b = buttonNode_.get())
            if (auto* button = b->getComponent<Button>()) button->pressed = false;
    }
    Node* target = dragNode_.get();
    if (!target) return;
    // A drag begins with the first movement, even below the threshold, so a slight wobble can move
    // a scroll area and still end in a click. onBeginDrag and the first onDrag get the same event.
    if (!dragging_) {
        dragging_ = true;
        dispatch(target, &DragHandler::onBeginDrag, e);
    }
    dispatch(target, &DragHandler::onDrag, e);
}

void EventSystem::release(Vec2 position) {
    down_ = false;
    if (pressTaken_) Input::takeRelease();
    PointerEvent e{position, pressPosition_, position - lastPosition_};
    // onEndDrag goes out only if onBeginDrag was due, and not at all if the target has gone since.
    if (dragging_) {
        dragging_ = false;
        if (Node* target = dragNode_.get()) dispatch(target, &DragHandler::onEndDrag, e);
    }
    // The handle is read after the drag listeners have run, as one of them may have removed the
    // button.
    Node* buttonNode = buttonNode_.get();
    if (!buttonNode) return;
    auto* button = buttonNode->getComponent<Button>();
    if (!button) return;
    // Cleared before the checks below, so the button does not stay pressed when no click follows.
    button->pressed = false;
    if (clickCancelled_) return;
    // The pointer may have slid off the button within the threshold, and the button may have been
    // covered, disabled or marked since the press, so all of this is checked again now.
    Node* over = raycast(position);
    if (over && isAncestorOrSelf(buttonNode, over) && button->isActiveAndEnabled() && !markedForDestroy(*buttonNode))
        button->click();
}

}  // namespace dw
