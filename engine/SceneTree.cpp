/*
 * Holds the scene roots in one vector and moves whole trees in and out of it by unique_ptr, so
 * whoever has a root's pointer owns everything below it. Putting a node into the vector also sets
 * its sceneRoot_ flag, which the two static checks at the end read instead of searching the
 * vector. take() clears that flag, while takeLeaving() and takeAll() hand their trees over with it
 * still set.
 */
#include "engine/SceneTree.hpp"

#include <algorithm>

#include "engine/Node.hpp"

namespace dw {

namespace {
Node* findByName(Node* node, std::string_view name) {
    if (node->name() == name) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (Node* found = findByName(node->child(i), name)) return found;
    return nullptr;
}
}  // namespace

void SceneTree::registerScene(int index, std::string name, Builder builder) {
    // Erasing first keeps each index unique; scene() returns the first match, so an old entry
    // would hide the new one.
    std::erase_if(scenes_, [index](const Scene& s) { return s.index == index; });
    scenes_.push_back({index, std::move(name), std::move(builder)});
}

const SceneTree::Scene* SceneTree::scene(int index) const {
    for (const Scene& s : scenes_)
        if (s.index == index) return &s;
    return nullptr;
}

std::string SceneTree::activeName() const {
    const Scene* s = scene(active_);
    return s ? s->name : std::string();
}

void SceneTree::activate(int index) {
    active_ = index;
    ++loads_;
}

int SceneTree::takeRequest() {
    int index = requested_;
    requested_ = -1;
    return index;
}

Node& SceneTree::createRoot(std::string name) {
    roots_.push_back(std::make_unique<Node>(std::move(name)));
    roots_.back()->sceneRoot_ = true;
    return *roots_.back();
}

Node* SceneTree::add(std::unique_ptr<Node> node) {
    // Destroyed before it joined: it never joins, and goes at the sweep.
    if (node->isDestroyed()) {
        refuse(std::move(node));
        return nullptr;
    }
    node->sceneRoot_ = true;
    roots_.push_back(std::move(node));
    return roots_.back().get();
}

Node& SceneTree::refuse(std::unique_ptr<Node> node) {
    node->destroyed_ = true;
    node->heldWaiting_.clear();
    refused_.push_back(std::move(node));
    return *refused_.back();
}

std::unique_ptr<Node> SceneTree::take(const Node* node) {
    // Matches roots only: for a child of a root this returns null and the tree stays as it was.
    auto it = std::find_if(roots_.begin(), roots_.end(), [node](auto& r) { return r.get() == node; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Node> taken = std::move(*it);
    roots_.erase(it);
    taken->sceneRoot_ = false;
    return taken;
}

int SceneTree::indexOf(const Node* node) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == node) return static_cast<int>(i);
    return -1;
}

// For "TopHeartObj/2" the slash is at 11, so findByName looks for "TopHeartObj" and findPath gets
// "2". The first root containing the first name decides the answer: when the rest is not below
// that node, later roots are not tried.
Node* SceneTree::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (auto& r : roots_) {
        Node* found = findByName(r.get(), first);
        if (!found) continue;
        if (slash == std::string_view::npos) return found;
        return found->findPath(path.substr(slash + 1));
    }
    return nullptr;
}

std::vector<std::unique_ptr<Node>> SceneTree::takeLeaving() {
    std::vector<std::unique_ptr<Node>> leaving;
    std::vector<std::unique_ptr<Node>> staying;
    // Both lists keep the order the roots had.
    for (auto& r : roots_) (r->persistent() ? staying : leaving).push_back(std::move(r));
    roots_ = std::move(staying);
    return leaving;
}

std::vector<std::unique_ptr<Node>> SceneTree::takeAll() {
    std::vector<std::unique_ptr<Node>> all;
    // The member is empty before the caller destroys any node.
    all.swap(roots_);
    return all;
}

std::vector<std::unique_ptr<Node>> SceneTree::takeRefused() {
    std::vector<std::unique_ptr<Node>> refused;
    refused.swap(refused_);
    return refused;
}

// The node must not be null, since the top is read after the walk. A destroyed ancestor puts its
// whole subtree out of play.
bool SceneTree::outOfPlay(const Node* node) {
    const Node* top = node;
    for (const Node* n = node; n; n = n->parent()) {
        if (n->isDestroyed()) return true;
        top = n;
    }
    return !top->sceneRoot_;
}

// Active in the hierarchy, not marked for destruction and in a scene, in one walk up the
// parents: the listing of 3,000 cards would otherwise walk each card's chain three times.
bool SceneTree::shownAndAlive(const Node* node) {
    const Node* top = node;
    for (const Node* n = node; n; n = n->parent()) {
        if (!n->activeSelf() || n->isDestroyed()) return false;
        top = n;
    }
    return top->sceneRoot_;
}

}  // namespace dw
