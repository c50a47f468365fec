#include "engine/ComponentLists.hpp"

#include <algorithm>

#include "engine/Engine.hpp"
#include "engine/Node.hpp"
#include "engine/SceneTree.hpp"

namespace dw {

void ComponentLists::logFailure(Component* c, const char* method, std::exception_ptr error) {
    Engine::logException(c->className() + "." + method, error);
}

void ComponentLists::unpark(std::vector<Handle<Component>>& into, const Node* node) {
    auto it = parked_.find(node);
    if (it == parked_.end()) return;
    for (auto& h : it->second) into.push_back(std::move(h));
    parked_.erase(it);
}

void ComponentLists::nodeShown(const Node* node) {
    changed();
    // During the start pass they may still start in it (see runStarts).
    unpark(startingNow_ ? shownDuringStarts_ : unstarted_, node);
}

void ComponentLists::nodeMoved() {
    changed();
    auto& into = startingNow_ ? shownDuringStarts_ : unstarted_;
    for (auto& [node, parked] : parked_)
        for (auto& h : parked) into.push_back(std::move(h));
    parked_.clear();
}

void ComponentLists::nodeGone(const Node* node) {
    if (!parked_.empty()) parked_.erase(node);
}

void ComponentLists::endBuild() {
    if (--building_ > 0) return;
    building_ = 0;
    flushAwake();
}

// A component without calls is awake and started as it is made and never updates: it joins
// none of the lists the frame's passes walk, so it leaves what they listed as it is. Made
// aside, it is the same: there is nothing to hold back, and its place in the order only
// sorts lists it never joins. Any other joins the lists of the calls its kind declares, and
// the start pass, so that its first update still waits for its first frame.
void ComponentLists::add(Component* component) {
    const Component::Calls calls = component->calls_;
    if (!calls.any()) {
        component->order_ = ++made_;
        component->awoken_ = true;
        component->started_ = true;
        return;
    }
    if (!asideBuilds_.empty()) {
        asideBuilds_.back().emplace_back(component, component->life_);
        return;
    }
    enlist(Handle<Component>(component, component->life_));
}

void ComponentLists::enlist(Handle<Component> h) {
    Component* component = h.get();
    const Component::Calls calls = component->calls_;
    component->order_ = ++made_;
    changed();
    if (calls.onApplicationPause) pausable_.push_back(h);
    if (calls.update) updaters_.push_back(h);
    if (calls.awake)
        awaitingAwake_.push_back(h);
    else
        component->awoken_ = true;
    unstarted_.push_back(std::move(h));
    if (building_ == 0 && calls.awake) flushAwake();
}

std::vector<Handle<Component>> ComponentLists::endAside() {
    if (asideBuilds_.empty()) return {};
    std::vector<Handle<Component>> held = std::move(asideBuilds_.back());
    asideBuilds_.pop_back();
    return held;
}

void ComponentLists::joinIfMadeAside(Node& node) {
    if (node.heldWaiting_.empty()) return;
    std::vector<Handle<Component>> held = std::move(node.heldWaiting_);
    node.heldWaiting_.clear();
    // Inside another aside build the tree only grows: its components wait with that build's.
    if (!asideBuilds_.empty()) {
        for (auto& h : held) asideBuilds_.back().push_back(std::move(h));
        return;
    }
    // Awake runs once they are all registered, as at the end of a build.
    beginBuild();
    for (auto& h : held)
        if (h) enlist(std::move(h));
    endBuild();
}

void ComponentLists::flushAwake() {
    // awake() may create components of its own; they join the list and are woken in turn.
    for (size_t i = 0; i < awaitingAwake_.size(); ++i) {
        Component* c = awaitingAwake_[i].get();
        if (!c || c->awoken_) continue;
        c->awoken_ = true;
        guarded(c, "awake", [c] { c->awake(); });
    }
    awaitingAwake_.clear();
}

// Components are listed as they are made, so the list is nearly always in order already; a
// sort of 15,000 handles (a 3,000-level list) for nothing would cost its first frame.
void ComponentLists::sortByCreation(std::vector<Handle<Component>>& components) {
    auto byCreation = [](const Handle<Component>& a, const Handle<Component>& b) {
        return (a ? a->order_ : 0) < (b ? b->order_ : 0);
    };
    if (!std::is_sorted(components.begin(), components.end(), byCreation))
        std::stable_sort(components.begin(), components.end(), byCreation);
}

void ComponentLists::runStarts() {
    flushAwake();
    // Components waiting on hidden nodes (3,000 level cards) are looked at again only once
    // something changed that could let one start.
    if (startCheckedAt_ == changes_) return;
    const long seen = changes_;
    // Every component not started yet that nothing hides, in the order they were made; a
    // start() may add more, which wait for the next frame. One that an earlier start() shows
    // starts in this pass when its turn is still to come, as if the pass had visited all.
    std::vector<Handle<Component>> waiting = std::move(unstarted_);
    unstarted_.clear();
    sortByCreation(waiting);
    const long newest = made_;
    startingNow_ = true;
    for (size_t i = 0; i < waiting.size(); ++i) {
        Component* c = waiting[i].get();
        if (!c || c->started_) continue;
        // One walk up: the nearest hidden node, whether any is marked for destruction, and
        // whether the top is a scene root (a tree taken out of the scene waits to return).
        const Node* hider = nullptr;
        const Node* top = nullptr;
        bool dying = false;
        for (const Node* n = &c->node(); n && !dying; n = n->parent()) {
            dying = n->isDestroyed();
            if (!hider && !n->activeSelf()) hider = n;
            top = n;
        }
        if (!c->awoken_ || !c->enabled() || dying || !top->sceneRoot_) {
            unstarted_.push_back(std::move(waiting[i]));
            continue;
        }
        if (hider) {
            parked_[hider].push_back(std::move(waiting[i]));
            continue;
        }
        c->started_ = true;
        changed();
        guarded(c, "start", [c] { c->start(); });
        if (shownDuringStarts_.empty()) continue;
        // Shown by this start: those whose turn is still to come join this pass in order.
        std::vector<Handle<Component>> shown = std::move(shownDuringStarts_);
        shownDuringStarts_.clear();
        std::vector<Handle<Component>> rest;
        for (auto& h : shown) {
            if (h && h->order_ > c->order_ && h->order_ <= newest)
                rest.push_back(std::move(h));
            else
                unstarted_.push_back(std::move(h));
        }
        for (size_t j = i + 1; j < waiting.size(); ++j) rest.push_back(std::move(waiting[j]));
        sortByCreation(rest);
        waiting.resize(i + 1);
        for (auto& h : rest) waiting.push_back(std::move(h));
    }
    startingNow_ = false;
    for (auto& h : shownDuringStarts_) unstarted_.push_back(std::move(h));
    shownDuringStarts_.clear();
    // Anything changed meanwhile (a start itself) has the list looked at again next frame.
    startCheckedAt_ = seen;
}

void ComponentLists::listActiveUpdaters() {
    std::erase_if(pausable_, [](const Handle<Component>& h) { return !h; });
    std::erase_if(updaters_, [](const Handle<Component>& h) { return !h; });
    activeUpdaters_.clear();
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i].get();
        if (c->started_ && c->enabled() && SceneTree::shownAndAlive(&c->node()))
            activeUpdaters_.push_back({updaters_[i], i});
    }
    activeListedAt_ = changes_;
}

void ComponentLists::runUpdates() {
    // Only the active components that update are visited; the list is made again when the
    // hierarchy changed since it was made. Each is still checked at its turn: an earlier
    // update may hide it.
    if (activeListedAt_ != changes_) listActiveUpdaters();
    // Components added during the pass are appended to updaters_ (and not started, so they
    // wait for the next frame); none is removed before the next listing.
    const size_t count = updaters_.size();
    for (size_t i = 0; i < activeUpdaters_.size(); ++i) {
        Component* c = activeUpdaters_[i].component.get();
        if (c && c->started_ && c->enabled() && SceneTree::shownAndAlive(&c->node()))
            guarded(c, "update", [c] { c->update(); });
        if (activeListedAt_ == changes_) continue;
        // An update showed or hid something: the rest of the pass goes over every component
        // after this one in order, as it stands now, so one shown here updates this frame.
        for (size_t j = activeUpdaters_[i].order + 1; j < count; ++j) {
            Component* later = updaters_[j].get();
            if (!later || !later->started_ || !later->enabled() || !SceneTree::shownAndAlive(&later->node())) continue;
            guarded(later, "update", [later] { later->update(); });
        }
        break;
    }
}

void ComponentLists::dropGone() {
    std::erase_if(pausable_, [](const Handle<Component>& h) { return !h; });
    std::erase_if(unstarted_, [](const Handle<Component>& h) { return !h; });
}

}  // namespace dw
