/*
 * Runs the frame and ends the life of nodes, leaving the lists, the tree and the waiting sequences
 * to its parts. Destroying a node or requesting a scene during a frame only records the wish; the
 * last two steps of runFrame carry it out, after the callbacks that may have asked. Wherever nodes
 * are freed here, callOnDestroy goes over them first, while they are still whole. The static
 * notices and instance() share one slot held by the current run.
 */
#include "engine/Engine.hpp"

#include <algorithm>

#include "engine/Log.hpp"
#include "engine/Run.hpp"

namespace dw {

namespace {
constexpr double timeTolerance = Scheduler::timeTolerance;

// The run's engine, held by the run so that a new run has a new one.
struct EngineOfTheRun {
    std::unique_ptr<Engine> engine;
};

std::unique_ptr<Engine>& engineSlot() { return Run::current().part<EngineOfTheRun>().engine; }

}  // namespace

// The engine is made on first use. The static notices below only look into the slot, so a node
// that changes without an engine does not create one.
Engine& Engine::instance() {
    auto& slot = engineSlot();
    if (!slot) slot.reset(new Engine());
    return *slot;
}

void Engine::hierarchyChanged() {
    if (auto& slot = engineSlot()) slot->lists_.changed();
}

void Engine::nodeShown(const Node* node) {
    if (auto& slot = engineSlot()) slot->lists_.nodeShown(node);
}

void Engine::nodeMoved() {
    if (auto& slot = engineSlot()) slot->lists_.nodeMoved();
}

void Engine::nodeGone(const Node* node) {
    if (auto& slot = engineSlot()) slot->lists_.nodeGone(node);
}

void Engine::reset() {
    auto& slot = engineSlot();
    if (slot) {
        // Run onDestroy while the engine still exists, then drop everything.
        auto roots = slot->tree_.takeAll();
        for (auto& r : roots) slot->callOnDestroy(r.get());
        roots.clear();
    }
    // The slot gets a different object, so an Engine reference taken before reset() must not be
    // used after it.
    slot.reset(new Engine());
}

Engine::~Engine() = default;

void Engine::loadSceneNow(int index) {
    const SceneTree::Scene* scene = tree_.scene(index);
    if (!scene) {
        Log::error("scene " + std::to_string(index) + " is not registered");
        return;
    }
    // The old scene goes only once the index is known to be valid; a wrong index leaves the
    // current scene as it was.
    unloadScene();
    tree_.activate(index);
    beginBuild();
    // An exception from the builder stops at the guard, so endBuild() still closes the build and
    // the hooks run even after a layout that failed halfway.
    guard("scene " + scene->name + " layout", scene->builder);
    endBuild();
    for (auto& hook : sceneLoadedHooks_) hook(index);
}

Node& Engine::createRoot(std::string name) {
    Node& root = tree_.createRoot(std::move(name));
    lists_.changed();
    return root;
}

void Engine::addRoot(std::unique_ptr<Node> node) {
    if (!node) return;
    Node* added = tree_.add(std::move(node));
    // What it holds may start and update now that it is in the scene.
    lists_.changed();
    if (added) lists_.joinIfMadeAside(*added);
}

Node& Engine::refuse(std::unique_ptr<Node> node) {
    lists_.changed();
    return tree_.refuse(std::move(node));
}

// Ownership passes to the caller. When the tree hands nothing back the result is null and the
// lists are left alone.
std::unique_ptr<Node> Engine::takeRoot(const Node* node) {
    std::unique_ptr<Node> taken = tree_.take(node);
    if (taken) lists_.changed();
    return taken;
}

void Engine::runFrame(double deltaSeconds, double realtimeSeconds) {
    ++frame_;
    // A stall of 2 s moves game time on by only 1/3 s, and a negative step by nothing. Realtime is
    // stored as given, so the two clocks can drift apart.
    delta_ = static_cast<float>(std::clamp(deltaSeconds, 0.0, maxDelta));
    time_ += std::clamp(deltaSeconds, 0.0, maxDelta);
    realtime_ = realtimeSeconds;
    lists_.runStarts();
    if (uiEvents_) guard("UI events", uiEvents_);
    lists_.runUpdates();
    scheduler_.runDue(time_, frame_);
    scheduler_.runEndOfFrame();
    // The sweep follows everything above that may destroy nodes, so a node destroyed without delay
    // in those steps goes in the same frame.
    runDestroySweep();
    runPendingSceneLoad();
}

bool Engine::resumesNextFrame() const { return scheduler_.resumesNextFrame(time_); }

// Due nodes are gathered as handles before any is destroyed. Destroying a parent also frees its
// children, and a node may be listed twice; such handles then give null and are passed over.
// destroys_ is replaced before the callbacks run, so a request made in an onDestroy waits for the
// next sweep.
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
    for (auto& r : tree_.takeRefused()) callOnDestroy(r.get());
}

void Engine::destroyNow(Node* node) {
    // The top of a tree outside every scene belongs to whoever holds it: it stays marked, is
    // refused if it is ever added (Node::addChild), and goes with its holder.
    if (!node->parent() && !node->sceneRoot_) {
        node->destroyed_ = true;
        return;
    }
    // onDestroy runs while the node still hangs in its place and can reach its ancestors. detach()
    // then hands over ownership, and the reset frees the whole subtree.
    callOnDestroy(node);
    std::unique_ptr<Node> owned = node->detach();
    owned.reset();
}

// Children come first, so a component hears of its end after those on the nodes below it. One
// without awoken_ set gets no call.
void Engine::callOnDestroy(Node* node) {
    for (int i = 0; i < node->childCount(); ++i) callOnDestroy(node->child(i));
    for (auto& c : node->components()) {
        Component* raw = c.get();
        if (raw->awoken_) ComponentLists::guarded(raw, "onDestroy", [raw] { raw->onDestroy(); });
    }
}

void Engine::runPendingSceneLoad() {
    int index = tree_.takeRequest();
    if (index >= 0) loadSceneNow(index);
}

void Engine::unloadScene() {
    std::vector<std::unique_ptr<Node>> leaving = tree_.takeLeaving();
    // Every leaving root gets its calls before the first is freed, so an onDestroy may still look
    // at another root of the scene.
    for (auto& r : leaving) callOnDestroy(r.get());
    leaving.clear();
    lists_.dropGone();
}

// Without a delay the node is marked at once but stays in memory until the sweep. With a delay it
// is not marked until it is due: asked for at time 10 with 0.5 s, it goes in the first sweep at
// about 10.5 or later. A null node is ignored.
void Engine::destroyNode(Node* node, double delaySeconds) {
    if (!node) return;
    if (delaySeconds <= 0) {
        node->destroyed_ = true;
        lists_.changed();
    }
    destroys_.push_back({node->handle(), time_ + std::max(0.0, delaySeconds)});
}

void Engine::scheduleCall(const std::shared_ptr<int>& owner, const Node* node, std::string label,
                          std::function<void()> call, double seconds) {
    scheduler_.call(owner, node, std::move(label), std::move(call), time_ + seconds, frame_);
}

void Engine::waitSeconds(Task::Handle h, double seconds) { scheduler_.waitUntilTime(h, time_ + seconds, frame_); }

// The same as waitSeconds() with 0 seconds.
void Engine::waitNextFrame(Task::Handle h) { scheduler_.waitUntilTime(h, time_, frame_); }

void Engine::waitEndOfFrame(Task::Handle h) { scheduler_.waitEndOfFrame(h, time_, frame_); }

void Engine::waitUntil(Task::Handle h, std::function<bool()> condition) {
    scheduler_.waitUntil(h, std::move(condition), time_, frame_);
}

bool Engine::sendMessage(const std::string& nodeName, const std::string& message) {
    return messages_.send(tree_.roots(), nodeName, message);
}

// The list holds handles, so a component that has gone gives null and is skipped, as is one on a
// node out of play.
void Engine::pauseApplication(bool paused) {
    for (auto& h : lists_.pausable()) {
        Component* c = h.get();
        if (!c || SceneTree::outOfPlay(&c->node())) continue;
        ComponentLists::guarded(c, "onApplicationPause", [c, paused] { c->onApplicationPause(paused); });
    }
}

void Engine::guard(const std::string& label, const std::function<void()>& fn) {
    try {
        fn();
    } catch (...) {
        logException(label, std::current_exception());
    }
}

// Rethrowing is how the type behind the pointer is found again, so that what() can be logged. The
// pointer must not be null.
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
