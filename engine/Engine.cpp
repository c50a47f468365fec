#include "engine/Engine.hpp"

#include <algorithm>

#include "engine/Log.hpp"

namespace dw {

namespace {
constexpr double timeTolerance = Scheduler::timeTolerance;

std::unique_ptr<Engine>& engineSlot() {
    static std::unique_ptr<Engine> slot;
    return slot;
}

Node* findByName(Node* node, std::string_view name) {
    if (node->name() == name) return node;
    for (int i = 0; i < node->childCount(); ++i)
        if (Node* found = findByName(node->child(i), name)) return found;
    return nullptr;
}

}  // namespace

Engine& Engine::instance() {
    auto& slot = engineSlot();
    if (!slot) slot.reset(new Engine());
    return *slot;
}

void Engine::hierarchyChanged() {
    if (auto& slot = engineSlot()) ++slot->hierarchyChanges_;
}

void Engine::unparkStarts(std::vector<Handle<Component>>& into, const Node* node) {
    auto it = parkedStarts_.find(node);
    if (it == parkedStarts_.end()) return;
    for (auto& h : it->second) into.push_back(std::move(h));
    parkedStarts_.erase(it);
}

void Engine::nodeShown(const Node* node) {
    auto& slot = engineSlot();
    if (!slot) return;
    ++slot->hierarchyChanges_;
    // During the start phase they may still start in it (see runStartPhase).
    slot->unparkStarts(slot->startingNow_ ? slot->shownDuringStarts_ : slot->unstarted_, node);
}

void Engine::nodeMoved() {
    auto& slot = engineSlot();
    if (!slot) return;
    ++slot->hierarchyChanges_;
    auto& into = slot->startingNow_ ? slot->shownDuringStarts_ : slot->unstarted_;
    for (auto& [node, parked] : slot->parkedStarts_)
        for (auto& h : parked) into.push_back(std::move(h));
    slot->parkedStarts_.clear();
}

void Engine::nodeGone(const Node* node) {
    auto& slot = engineSlot();
    if (slot && !slot->parkedStarts_.empty()) slot->parkedStarts_.erase(node);
}

void Engine::reset() {
    auto& slot = engineSlot();
    if (slot) {
        // Run onDestroy while the engine still exists, then drop everything.
        auto roots = std::move(slot->roots_);
        for (auto& r : roots) slot->callOnDestroy(r.get());
        roots.clear();
    }
    slot.reset(new Engine());
}

Engine::~Engine() = default;

void Engine::registerScene(int index, std::string name, SceneBuilder builder) {
    std::erase_if(scenes_, [index](const SceneEntry& e) { return e.index == index; });
    scenes_.push_back({index, std::move(name), std::move(builder)});
}

void Engine::loadScene(int index) { pendingScene_ = index; }

bool Engine::hasScene(int index) const {
    return std::any_of(scenes_.begin(), scenes_.end(), [index](const SceneEntry& e) { return e.index == index; });
}

std::string Engine::activeSceneName() const {
    for (auto& s : scenes_)
        if (s.index == activeScene_) return s.name;
    return {};
}

void Engine::loadSceneNow(int index) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [index](const SceneEntry& e) { return e.index == index; });
    if (it == scenes_.end()) {
        Log::error("scene " + std::to_string(index) + " is not registered");
        return;
    }
    unloadScene();
    activeScene_ = index;
    ++sceneLoads_;
    beginBuild();
    guard("scene " + it->name + " layout", it->builder);
    endBuild();
    for (auto& hook : sceneLoadedHooks_) hook(index);
}

Node& Engine::createRoot(std::string name) {
    roots_.push_back(std::make_unique<Node>(std::move(name)));
    roots_.back()->sceneRoot_ = true;
    ++hierarchyChanges_;
    return *roots_.back();
}

void Engine::addRoot(std::unique_ptr<Node> node) {
    if (!node) return;
    // Destroyed before it joined: it never joins, and goes at the sweep.
    if (node->isDestroyed()) {
        refuse(std::move(node));
        return;
    }
    node->sceneRoot_ = true;
    roots_.push_back(std::move(node));
    // What it holds may start and update now that it is in the scene.
    ++hierarchyChanges_;
    joinIfMadeAside(*roots_.back());
}

Node& Engine::refuse(std::unique_ptr<Node> node) {
    node->destroyed_ = true;
    node->heldWaiting_.clear();
    ++hierarchyChanges_;
    refused_.push_back(std::move(node));
    return *refused_.back();
}

std::unique_ptr<Node> Engine::takeRoot(const Node* node) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [node](auto& r) { return r.get() == node; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<Node> taken = std::move(*it);
    roots_.erase(it);
    taken->sceneRoot_ = false;
    ++hierarchyChanges_;
    return taken;
}

int Engine::rootIndex(const Node* node) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == node) return static_cast<int>(i);
    return -1;
}

Node* Engine::find(std::string_view path) const {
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

void Engine::endBuild() {
    if (--building_ > 0) return;
    building_ = 0;
    flushAwake();
}

// A component without calls is awake and started as it is made and never updates: it joins
// none of the lists the frame's passes walk, so it leaves what they listed as it is. Made
// aside, it is the same: there is nothing to hold back, and its place in the order only
// sorts lists it never joins. Any other joins the lists of the calls its kind declares, and
// the start pass, so that its first update still waits for its first frame.
void Engine::registerComponent(Component* component) {
    const Component::Calls calls = component->calls_;
    if (!calls.any()) {
        component->order_ = ++componentsMade_;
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

void Engine::enlist(Handle<Component> h) {
    Component* component = h.get();
    const Component::Calls calls = component->calls_;
    component->order_ = ++componentsMade_;
    ++hierarchyChanges_;
    if (calls.onApplicationPause) components_.push_back(h);
    if (calls.update) updaters_.push_back(h);
    if (calls.awake)
        awaitingAwake_.push_back(h);
    else
        component->awoken_ = true;
    unstarted_.push_back(std::move(h));
    if (building_ == 0 && calls.awake) flushAwake();
}

std::vector<Handle<Component>> Engine::endAside() {
    if (asideBuilds_.empty()) return {};
    std::vector<Handle<Component>> held = std::move(asideBuilds_.back());
    asideBuilds_.pop_back();
    return held;
}

void Engine::joinIfMadeAside(Node& node) {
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

void Engine::flushAwake() {
    // awake() may create components of its own; they join the list and are woken in turn.
    for (size_t i = 0; i < awaitingAwake_.size(); ++i) {
        Component* c = awaitingAwake_[i].get();
        if (!c || c->awoken_) continue;
        c->awoken_ = true;
        guardComponent(c, "awake", [c] { c->awake(); });
    }
    awaitingAwake_.clear();
}

bool Engine::outOfPlay(const Node* node) {
    const Node* top = node;
    for (const Node* n = node; n; n = n->parent()) {
        if (n->isDestroyed()) return true;
        top = n;
    }
    return !top->sceneRoot_;
}

// Active in the hierarchy, not marked for destruction and in a scene, in one walk up the
// parents: the listing of 3,000 cards would otherwise walk each card's chain three times.
bool Engine::shownAndAlive(const Node* node) {
    const Node* top = node;
    for (const Node* n = node; n; n = n->parent()) {
        if (!n->activeSelf() || n->isDestroyed()) return false;
        top = n;
    }
    return top->sceneRoot_;
}

void Engine::runFrame(double deltaSeconds, double realtimeSeconds) {
    ++frame_;
    delta_ = static_cast<float>(std::clamp(deltaSeconds, 0.0, maxDelta));
    time_ += std::clamp(deltaSeconds, 0.0, maxDelta);
    realtime_ = realtimeSeconds;
    runStartPhase();
    if (uiEvents_) guard("UI events", uiEvents_);
    runUpdatePhase();
    runResumptionPhase();
    runEndOfFramePhase();
    runDestroySweep();
    runPendingSceneLoad();
}

// Runs one callback of a component; an exception is logged with the class and method. The
// label is made only then: building it for every component every frame would cost more
// than most updates.
template <class Call>
void Engine::guardComponent(Component* c, const char* method, Call call) {
    try {
        call();
    } catch (...) {
        logException(c->className() + "." + method, std::current_exception());
    }
}

// Components are listed as they are made, so the list is nearly always in order already; a
// sort of 15,000 handles (a 3,000-level list) for nothing would cost its first frame.
void Engine::sortByCreation(std::vector<Handle<Component>>& components) {
    auto byCreation = [](const Handle<Component>& a, const Handle<Component>& b) {
        return (a ? a->order_ : 0) < (b ? b->order_ : 0);
    };
    if (!std::is_sorted(components.begin(), components.end(), byCreation))
        std::stable_sort(components.begin(), components.end(), byCreation);
}

void Engine::runStartPhase() {
    flushAwake();
    // Components waiting on hidden nodes (3,000 level cards) are looked at again only once
    // something changed that could let one start.
    if (startCheckedAt_ == hierarchyChanges_) return;
    const long seen = hierarchyChanges_;
    // Every component not started yet that nothing hides, in the order they were made; a
    // start() may add more, which wait for the next frame. One that an earlier start() shows
    // starts in this pass when its turn is still to come, as if the pass had visited all.
    std::vector<Handle<Component>> waiting = std::move(unstarted_);
    unstarted_.clear();
    sortByCreation(waiting);
    const long newest = componentsMade_;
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
            parkedStarts_[hider].push_back(std::move(waiting[i]));
            continue;
        }
        c->started_ = true;
        ++hierarchyChanges_;
        guardComponent(c, "start", [c] { c->start(); });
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

void Engine::listActiveUpdaters() {
    std::erase_if(components_, [](const Handle<Component>& h) { return !h; });
    std::erase_if(updaters_, [](const Handle<Component>& h) { return !h; });
    activeUpdaters_.clear();
    for (size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i].get();
        if (c->started_ && c->enabled() && shownAndAlive(&c->node())) activeUpdaters_.push_back({updaters_[i], i});
    }
    activeListedAt_ = hierarchyChanges_;
}

void Engine::runUpdatePhase() {
    // Only the active components that update are visited; the list is made again when the
    // hierarchy changed since it was made. Each is still checked at its turn: an earlier
    // update may hide it.
    if (activeListedAt_ != hierarchyChanges_) listActiveUpdaters();
    // Components added during the pass are appended to updaters_ (and not started, so they
    // wait for the next frame); none is removed before the next listing.
    const size_t count = updaters_.size();
    for (size_t i = 0; i < activeUpdaters_.size(); ++i) {
        Component* c = activeUpdaters_[i].component.get();
        if (c && c->started_ && c->enabled() && shownAndAlive(&c->node()))
            guardComponent(c, "update", [c] { c->update(); });
        if (activeListedAt_ == hierarchyChanges_) continue;
        // An update showed or hid something: the rest of the pass goes over every component
        // after this one in order, as it stands now, so one shown here updates this frame.
        for (size_t j = activeUpdaters_[i].order + 1; j < count; ++j) {
            Component* later = updaters_[j].get();
            if (!later || !later->started_ || !later->enabled() || !shownAndAlive(&later->node())) continue;
            guardComponent(later, "update", [later] { later->update(); });
        }
        break;
    }
}

bool Engine::resumesNextFrame() const { return scheduler_.resumesNextFrame(time_); }

void Engine::runResumptionPhase() { scheduler_.runDue(time_, frame_); }

void Engine::runEndOfFramePhase() { scheduler_.runEndOfFrame(); }

void Engine::runDestroySweep() {
    std::vector<PendingDestroy> keep;
    std::vector<Handle<Node>> now;
    for (auto& d : destroys_) {
        if (!d.node) continue;
        if (time_ + timeTolerance >= d.due)
            now.push_back(d.node);
        else
            keep.push_back(d);
    }
    destroys_ = std::move(keep);
    for (auto& h : now)
        if (Node* n = h.get()) destroyNow(n);
    std::vector<std::unique_ptr<Node>> refused = std::move(refused_);
    refused_.clear();
    for (auto& r : refused) callOnDestroy(r.get());
}

void Engine::destroyNow(Node* node) {
    // The top of a tree outside every scene belongs to whoever holds it: it stays marked, is
    // refused if it is ever added (Node::addChild), and goes with its holder.
    if (!node->parent() && !node->sceneRoot_) {
        node->destroyed_ = true;
        return;
    }
    callOnDestroy(node);
    std::unique_ptr<Node> owned = node->detach();
    owned.reset();
}

void Engine::callOnDestroy(Node* node) {
    for (int i = 0; i < node->childCount(); ++i) callOnDestroy(node->child(i));
    for (auto& c : node->components()) {
        Component* raw = c.get();
        if (raw->awoken_) guardComponent(raw, "onDestroy", [raw] { raw->onDestroy(); });
    }
}

void Engine::runPendingSceneLoad() {
    if (pendingScene_ < 0) return;
    int index = pendingScene_;
    pendingScene_ = -1;
    loadSceneNow(index);
}

void Engine::unloadScene() {
    std::vector<std::unique_ptr<Node>> leaving;
    std::vector<std::unique_ptr<Node>> staying;
    for (auto& r : roots_) (r->persistent() ? staying : leaving).push_back(std::move(r));
    roots_ = std::move(staying);
    for (auto& r : leaving) callOnDestroy(r.get());
    leaving.clear();
    std::erase_if(components_, [](const Handle<Component>& h) { return !h; });
    std::erase_if(unstarted_, [](const Handle<Component>& h) { return !h; });
}

void Engine::destroyNode(Node* node, double delaySeconds) {
    if (!node) return;
    if (delaySeconds <= 0) {
        node->destroyed_ = true;
        ++hierarchyChanges_;
    }
    destroys_.push_back({node->handle(), time_ + std::max(0.0, delaySeconds)});
}

void Engine::scheduleCall(const std::shared_ptr<int>& owner, const Node* node, std::string label,
                          std::function<void()> call, double seconds) {
    scheduler_.call(owner, node, std::move(label), std::move(call), time_ + seconds, frame_);
}

void Engine::waitSeconds(Task::Handle h, double seconds) { scheduler_.waitUntilTime(h, time_ + seconds, frame_); }

void Engine::waitNextFrame(Task::Handle h) { scheduler_.waitUntilTime(h, time_, frame_); }

void Engine::waitEndOfFrame(Task::Handle h) { scheduler_.waitEndOfFrame(h, time_, frame_); }

void Engine::waitUntil(Task::Handle h, std::function<bool()> condition) {
    scheduler_.waitUntil(h, std::move(condition), time_, frame_);
}

bool Engine::sendMessage(const std::string& nodeName, const std::string& message) {
    return messages_.send(roots_, nodeName, message);
}

void Engine::pauseApplication(bool paused) {
    std::vector<Handle<Component>> snapshot = components_;
    for (auto& h : snapshot) {
        Component* c = h.get();
        if (!c || outOfPlay(&c->node())) continue;
        guardComponent(c, "onApplicationPause", [c, paused] { c->onApplicationPause(paused); });
    }
}

void Engine::guard(const std::string& label, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        logException(label, std::current_exception());
    }
}

void Engine::logException(const std::string& label, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::error(label + ": " + e.what());
    } catch (...) {
        Log::error(label + ": unknown exception");
    }
}

// Awaitables register with the engine.
void WaitSeconds::await_suspend(Task::Handle h) const { Engine::instance().waitSeconds(h, seconds); }
void NextFrame::await_suspend(Task::Handle h) const { Engine::instance().waitNextFrame(h); }
void EndOfFrame::await_suspend(Task::Handle h) const { Engine::instance().waitEndOfFrame(h); }
void WaitUntil::await_suspend(Task::Handle h) const { Engine::instance().waitUntil(h, condition); }

}  // namespace dw
