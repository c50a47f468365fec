#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Handle.hpp"
#include "engine/Messages.hpp"
#include "engine/Node.hpp"
#include "engine/Scheduler.hpp"
#include "engine/Task.hpp"

namespace dw {

// The frame loop, the scene list and the scheduler of sequences and delayed calls.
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
    using SceneBuilder = std::function<void()>;
    void registerScene(int index, std::string name, SceneBuilder builder);
    void loadScene(int index);     // at the end of the current frame; the last request wins
    void loadSceneNow(int index);  // at boot, outside a frame
    bool hasScene(int index) const;
    int activeSceneIndex() const { return activeScene_; }
    // Scene loads since the engine was made: a change tells a new scene from the same one.
    long sceneLoads() const { return sceneLoads_; }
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
    std::string activeSceneName() const;
    bool sceneLoadPending() const { return pendingScene_ >= 0; }
    void addSceneLoadedHook(std::function<void(int)> hook) { sceneLoadedHooks_.push_back(std::move(hook)); }

    // Scene roots.
    Node& createRoot(std::string name);
    // A tree already marked for destruction is refused as Node::addChild refuses it.
    void addRoot(std::unique_ptr<Node> node);
    // Keeps a tree that was refused a place: marked for destruction, it is freed at the
    // next sweep. Returns it, valid until then.
    Node& refuse(std::unique_ptr<Node> node);
    std::unique_ptr<Node> takeRoot(const Node* node);
    int rootIndex(const Node* node) const;
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    // The first node with this name (depth first over all roots), or a path below it
    // ("TopHeartObj/2"). Inactive nodes are found too.
    Node* find(std::string_view path) const;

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
    void beginBuild() { ++building_; }
    void endBuild();

    // Trees made ahead of need, outside every scene (a level list's cards, made while another
    // screen idles). Components made inside an aside build are unknown to the engine: nothing
    // is called on them, and no list walks them. When the tree joins a scene (added under a
    // node or as a root) they are registered in the order they were made, as if made then.
    void beginAside() { asideBuilds_.emplace_back(); }
    // Ends it, handing back the components it held, in the order they were made; the tree's
    // root keeps them for its join (Node::markMadeAside).
    std::vector<Handle<Component>> endAside();
    // Registers the components of a tree made aside that has just joined a scene.
    void joinIfMadeAside(Node& node);

    // UI events run between start() and update(); set by the UI layer.
    void setUiEventHook(std::function<void()> hook) { uiEvents_ = std::move(hook); }

    // Messages by name to the first active node of that name.
    bool sendMessage(const std::string& nodeName, const std::string& message);
    void pauseApplication(bool paused);

    // Called by nodes, components and awaitables.
    void registerComponent(Component* component);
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

    void runStartPhase();
    static void sortByCreation(std::vector<Handle<Component>>& components);
    void runUpdatePhase();
    void runResumptionPhase();
    void runEndOfFramePhase();
    void runDestroySweep();
    void runPendingSceneLoad();
    void flushAwake();
    // Puts a component with calls on the lists its kind declares, stamped as made now.
    void enlist(Handle<Component> h);
    void unloadScene();
    void destroyNow(Node* node);
    void callOnDestroy(Node* node);
    template <class Call>
    static void guardComponent(Component* c, const char* method, Call call);
    // Marked for destruction or in no scene: nothing of the node may run.
    static bool outOfPlay(const Node* node);
    static bool shownAndAlive(const Node* node);

    struct SceneEntry {
        int index;
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> scenes_;
    int activeScene_ = -1;
    long sceneLoads_ = 0;
    int pendingScene_ = -1;
    std::vector<std::function<void(int)>> sceneLoadedHooks_;
    std::vector<std::unique_ptr<Node>> roots_;
    Messages messages_;
    Scheduler scheduler_{[](const Node* node) { return !outOfPlay(node); }};
    // Components that answer the application's pause and resume.
    std::vector<Handle<Component>> components_;
    // Components that may update, in the order they were made, and those of them active when
    // the hierarchy last changed (with their place in updaters_).
    std::vector<Handle<Component>> updaters_;
    struct ActiveUpdater {
        Handle<Component> component;
        size_t order;
    };
    std::vector<ActiveUpdater> activeUpdaters_;
    long hierarchyChanges_ = 0;
    long activeListedAt_ = -1;
    long startCheckedAt_ = -1;
    long componentsMade_ = 0;
    // Components not started because a hidden node hides them, by that node (the nearest
    // hidden one above them): a screen of 3,000 cards does not look at the hidden cards'
    // components every frame, only when a card is shown. Moving a node hands them all back.
    std::unordered_map<const Node*, std::vector<Handle<Component>>> parkedStarts_;
    std::vector<Handle<Component>> shownDuringStarts_;
    bool startingNow_ = false;
    void unparkStarts(std::vector<Handle<Component>>& into, const Node* node);
    void listActiveUpdaters();
    std::vector<Handle<Component>> unstarted_;
    std::vector<Handle<Component>> awaitingAwake_;
    std::vector<PendingDestroy> destroys_;
    std::vector<std::unique_ptr<Node>> refused_;  // freed at the next sweep
    std::function<void()> uiEvents_;
    int building_ = 0;
    // The components held by each aside build under way, the innermost last.
    std::vector<std::vector<Handle<Component>>> asideBuilds_;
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
