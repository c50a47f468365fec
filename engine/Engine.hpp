#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ComponentLists.hpp"
#include "engine/Handle.hpp"
#include "engine/Messages.hpp"
#include "engine/Node.hpp"
#include "engine/SceneTree.hpp"
#include "engine/Scheduler.hpp"
#include "engine/Task.hpp"

namespace dw {

// The frame loop, in front of its parts: the scene tree (scenes and roots), the component
// lists (who starts, updates and answers the pause), the scheduler of sequences and delayed
// calls, and the messages by name. What is left here is the frame's order, its clock and
// the sweep that destroys nodes.
//
// One frame, in this order: input (MainLoop hands over the platform's before runFrame), start()
// of new components, UI events, update() in creation order, sequence and delayed-call
// resumption, end-of-frame awaiters, the destroy sweep, the pending scene load. The backend
// renders after.
class Engine {
public:
    static Engine& instance();
    // Destroys every node and forgets every scene and hook: a clean engine for the next test.
    static void reset();

    // Scenes, by index, each with the layout builder that makes its nodes.
    using SceneBuilder = SceneTree::Builder;
    void registerScene(int index, std::string name, SceneBuilder builder) {
        tree_.registerScene(index, std::move(name), std::move(builder));
    }
    void loadScene(int index) { tree_.requestLoad(index); }  // at the end of the current frame; the last request wins
    void loadSceneNow(int index);                            // at boot, outside a frame
    bool hasScene(int index) const { return tree_.scene(index) != nullptr; }
    int activeSceneIndex() const { return tree_.activeIndex(); }
    // Scene loads since the engine was made: a change tells a new scene from the same one.
    long sceneLoads() const { return tree_.loads(); }
    // Something that decides which components update changed: a node shown, hidden, moved
    // or marked for destruction, a component added, enabled, disabled or started. The update
    // pass lists the active components again at its next start. Safe without an engine.
    static void hierarchyChanged();
    // A node was shown: what waited on it to start is looked at again. Safe without an engine.
    static void nodeShown(const Node* node);
    // A node left its parent: everything kept from starting by a hidden node is looked at
    // again. Safe without an engine.
    static void nodeMoved();
    // A node went: nothing waits on it any more.
    static void nodeGone(const Node* node);
    std::string activeSceneName() const { return tree_.activeName(); }
    bool sceneLoadPending() const { return tree_.loadRequested(); }
    void addSceneLoadedHook(std::function<void(int)> hook) { sceneLoadedHooks_.push_back(std::move(hook)); }

    // Scene roots.
    Node& createRoot(std::string name);
    // A tree already marked for destruction is refused as Node::addChild refuses it.
    void addRoot(std::unique_ptr<Node> node);
    // Keeps a tree that was refused a place: marked for destruction, it is freed at the
    // next sweep. Returns it, valid until then.
    Node& refuse(std::unique_ptr<Node> node);
    std::unique_ptr<Node> takeRoot(const Node* node);
    int rootIndex(const Node* node) const { return tree_.indexOf(node); }
    const std::vector<std::unique_ptr<Node>>& roots() const { return tree_.roots(); }
    // The first node with this name (depth first over all roots), or a path below it
    // ("TopHeartObj/2"). Inactive nodes are found too.
    Node* find(std::string_view path) const { return tree_.find(path); }

    // Time.
    void runFrame(double deltaSeconds, double realtimeSeconds);
    long frameCount() const { return frame_; }
    // A sequence waits to resume on the next frame, however short it is (a wait of 0 s, the
    // next frame).
    bool resumesNextFrame() const;
    double time() const { return time_; }
    float deltaTime() const { return delta_; }
    double realtime() const { return realtime_; }
    static constexpr double maxDelta = 1.0 / 3.0;

    // Layout builders and template factories run inside a build: awake() of the components
    // made in it runs when it ends, after every field has been wired.
    void beginBuild() { lists_.beginBuild(); }
    void endBuild() { lists_.endBuild(); }

    // Trees made ahead of need, outside every scene (a level list's cards, made while another
    // screen idles). Components made inside an aside build are unknown to the engine: nothing
    // is called on them, and no list walks them. When the tree joins a scene (added under a
    // node or as a root) they are registered in the order they were made, as if made then.
    void beginAside() { lists_.beginAside(); }
    // Ends it, handing back the components it held, in the order they were made; the tree's
    // root keeps them for its join (Node::markMadeAside).
    std::vector<Handle<Component>> endAside() { return lists_.endAside(); }
    // Registers the components of a tree made aside that has just joined a scene.
    void joinIfMadeAside(Node& node) { lists_.joinIfMadeAside(node); }

    // UI events run between start() and update(); set by the UI layer.
    void setUiEventHook(std::function<void()> hook) { uiEvents_ = std::move(hook); }

    // Messages by name to the first active node of that name.
    bool sendMessage(const std::string& nodeName, const std::string& message);
    void pauseApplication(bool paused);

    // Called by nodes, components and awaitables.
    void registerComponent(Component* component) { lists_.add(component); }
    void destroyNode(Node* node, double delaySeconds);
    void scheduleCall(const std::shared_ptr<int>& owner, const Node* node, std::string label,
                      std::function<void()> call, double seconds);
    void waitSeconds(Task::Handle h, double seconds);
    void waitNextFrame(Task::Handle h);
    void waitEndOfFrame(Task::Handle h);
    void waitUntil(Task::Handle h, std::function<bool()> condition);

    // Runs a callback, logging an exception that escapes it with the class and method.
    static void guard(const std::string& label, const std::function<void()>& fn);
    static void logException(const std::string& label, std::exception_ptr error);

    ~Engine();

private:
    Engine() = default;
    struct PendingDestroy {
        Handle<Node> node;
        double due = 0;
    };

    void runDestroySweep();
    void runPendingSceneLoad();
    void unloadScene();
    void destroyNow(Node* node);
    void callOnDestroy(Node* node);

    SceneTree tree_;
    ComponentLists lists_;
    Messages messages_;
    Scheduler scheduler_{[](const Node* node) { return !SceneTree::outOfPlay(node); }};
    std::vector<std::function<void(int)>> sceneLoadedHooks_;
    std::vector<PendingDestroy> destroys_;
    std::function<void()> uiEvents_;
    long frame_ = 0;
    double time_ = 0;
    float delta_ = 0;
    double realtime_ = 0;
};

// Frame time, as components read it.
namespace Time {
inline float deltaTime() { return Engine::instance().deltaTime(); }
inline double time() { return Engine::instance().time(); }
inline double realtimeSinceStartup() { return Engine::instance().realtime(); }
inline long frameCount() { return Engine::instance().frameCount(); }
}  // namespace Time

}  // namespace dw
