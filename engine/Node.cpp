/*
 * Carries out the node tree's structure and the transform and rect arithmetic on it. A parent owns
 * its children through children_, while parent_ is a plain pointer back, so a move must change
 * both; setParent does so through detach, then addChild or the engine's roots. Only local values
 * are stored: world transforms, rect sizes and anchored positions are worked out on each call by
 * walking up the parents.
 */
#include "engine/Node.hpp"

#include <algorithm>
#include <charconv>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"

namespace dw {

namespace {
constexpr size_t smallListSize = 4;
}  // namespace

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, then our own components, so a component's destructor can still see
    // its node's parent chain intact.
    children_.clear();
    components_.clear();
    Engine::nodeGone(this);
}

Node* Node::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

Node* Node::findChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Node* Node::findPath(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        int index = -1;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), index);
        Node* next = current->findChild(part);
        // A child's name wins over an index, and a part counts as an index only when all of it is
        // a number: the 2 in "TopHeartObj/2" is sought as a name, then taken as the third child.
        // An index out of range ends the walk with null.
        if (!next && ec == std::errc() && end == part.data() + part.size()) next = current->child(index);
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Node*>(current);
}

void Node::setAsLastSibling() {
    if (!parent_) return;
    setSiblingIndex(parent_->childCount() - 1);
}

void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
    if (it == list.end()) return;
    std::unique_ptr<Node> self = std::move(*it);
    list.erase(it);
    // The index is where the node ends up: moving A of A, B, C, D to 2 inserts it into B, C, D and
    // gives B, C, A, D. Past the end means last, negative means first.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, std::move(self));
}

Node& Node::addChild(std::unique_ptr<Node> child) {
    // The tree given holds this node: under its own child it would leave every scene for a
    // loop, and every walk up the parents would never end.
    for (const Node* n = this; n; n = n->parent_)
        if (n == child.get()) {
            Log::error("node " + child->name_ + " cannot be added under " +
                       (n == this ? "itself" : "its own child " + name_));
            return Engine::instance().refuse(std::move(child));
        }
    // Destroyed before it joined: it never joins, and goes at the sweep.
    if (child->destroyed_) return Engine::instance().refuse(std::move(child));
    Engine::hierarchyChanged();
    child->parent_ = this;
    // Room for a few at once: most nodes hold one to four, and a 3,000-card list would
    // otherwise grow each card's list twice.
    if (children_.empty()) children_.reserve(smallListSize);
    children_.push_back(std::move(child));
    Node& added = *children_.back();
    Engine::instance().joinIfMadeAside(added);
    return added;
}

Node& Node::createChild(std::string name) { return addChild(std::make_unique<Node>(std::move(name))); }

std::unique_ptr<Node> Node::detach() {
    if (!parent_) return Engine::instance().takeRoot(this);
    auto& list = parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<Node> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    // Out from under its parent, what a hidden parent kept from starting may show.
    Engine::nodeMoved();
    return self;
}

void Node::setParent(Node* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Under itself or one of its own children the node would leave the tree and every walk up
    // its parents would never end.
    for (const Node* n = newParent; n; n = n->parent_)
        if (n == this) {
            Log::error("node " + name_ + " cannot be moved under " +
                       (newParent == this ? "itself" : "its own child " + newParent->name_));
            return;
        }
    // Read before detach, which clears parent_: afterwards these would give the local values.
    Vec3 worldPos = worldPosition();
    Vec2 worldScl = worldScale();
    float worldRot = worldRotation();
    std::unique_ptr<Node> self = detach();
    if (!self) return;
    if (newParent)
        newParent->addChild(std::move(self));
    else
        Engine::instance().addRoot(std::move(self));
    if (!keepWorld) return;
    Vec2 parentScale = newParent ? newParent->worldScale() : Vec2(1, 1);
    float parentRot = newParent ? newParent->worldRotation() : 0;
    // Scales divide axis by axis: a world scale of 6 under a parent of 2 becomes a local 3. Under
    // a parent scaled to 0 the local scale becomes 0, avoiding a division by zero.
    localScale_.x = parentScale.x != 0 ? worldScl.x / parentScale.x : 0;
    localScale_.y = parentScale.y != 0 ? worldScl.y / parentScale.y : 0;
    localRotation_ = worldRot - parentRot;
    setWorldPosition(worldPos);
}

void Node::setActive(bool active) {
    if (active == active_) return;
    // Only this node's own flag changes; children keep theirs and are hidden through
    // activeInHierarchy, so showing the parent again brings back just those still active.
    active_ = active;
    if (active)
        Engine::nodeShown(this);
    else
        Engine::hierarchyChanged();
}

bool Node::inScene() const {
    const Node* top = this;
    while (top->parent_) top = top->parent_;
    return top->sceneRoot_;
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

Affine2 Node::localMatrix() const {
    return Affine2::trs({localPosition_.x, localPosition_.y}, localRotation_, {localScale_.x, localScale_.y});
}

Affine2 Node::worldMatrix() const {
    Affine2 m = localMatrix();
    // Each parent goes on the left, so a point passes through this node's own transform first and
    // the outermost parent's last.
    for (const Node* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 Node::worldPosition() const {
    // The parent's matrix, not this node's, because localPosition_ is in the parent's units: under
    // an unrotated parent at x 10 scaled by 2, a local x of 3 is 16 in the world.
    Vec2 p = parent_ ? parent_->worldMatrix().apply(localPosition_.xy()) : localPosition_.xy();
    return {p.x, p.y, localPosition_.z};
}

void Node::setWorldPosition(Vec3 p) {
    Vec2 local = parent_ ? parent_->worldMatrix().inverse().apply(p.xy()) : p.xy();
    localPosition_ = {local.x, local.y, p.z};
}

Vec2 Node::worldScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (const Node* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
    }
    return s;
}

float Node::worldRotation() const {
    float r = localRotation_;
    for (const Node* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

Vec2 Node::rectSize() const {
    Vec2 parentSize = parent_ ? parent_->rectSize() : Vec2(0, 0);
    // Anchors from 0 to 1 under a parent 800 wide with a sizeDelta of -20 give 780; anchors at one
    // point give sizeDelta alone, as does having no parent.
    return {parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
            parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
}

Rect Node::localRect() const {
    Vec2 s = rectSize();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The anchor reference point in the parent's local frame (origin at the parent's pivot).
Vec2 Node::anchorReference() const {
    if (!parent_) return {0, 0};
    Rect pr = parent_->localRect();
    // The pivot picks the point between the anchors: anchors 0 and 0.5 with pivot 0.5 give 0.25,
    // which in a parent 800 wide with a centred pivot is -400 + 200 = -200.
    float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {pr.x + pr.w * ax, pr.y + pr.h * ay};
}

Vec2 Node::anchoredPosition() const { return localPosition_.xy() - anchorReference(); }

void Node::setAnchoredPosition(Vec2 p) {
    Vec2 local = p + anchorReference();
    localPosition_.x = local.x;
    localPosition_.y = local.y;
}

void Node::setPivot(Vec2 p) {
    // Read before the pivot changes, because the anchor reference moves with it when the anchors
    // are apart: with anchors 0 to 1 in a centred parent 800 wide, a pivot going from 0.5 to 0
    // moves the reference, and so localPosition_, by -400.
    Vec2 anchored = anchoredPosition();
    pivot_ = p;
    setAnchoredPosition(anchored);
}

void Node::setAnchors(Vec2 min, Vec2 max) {
    Vec2 anchored = anchoredPosition();
    anchorMin_ = min;
    anchorMax_ = max;
    setAnchoredPosition(anchored);
}

void Node::destroy(double delaySeconds) { Engine::instance().destroyNode(this, delaySeconds); }

void Node::dontDestroyOnLoad() { persistent_ = true; }

void Node::attach(std::unique_ptr<Component> component, Component::Calls calls) {
    component->node_ = this;
    component->calls_ = calls;
    Component* raw = component.get();
    if (components_.empty()) components_.reserve(smallListSize);
    components_.push_back(std::move(component));
    // Comes last, so the engine is given a component that already has its node, its calls and its
    // owner.
    Engine::instance().registerComponent(raw);
}

}  // namespace dw
