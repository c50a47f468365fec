#pragma once
#include <exception>
#include <unordered_map>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"

namespace dw {

class Node;

// Which components the frame calls, and in what order: those waiting for awake() (held until
// the build that makes them ends), those still to start, those that update, and those that
// answer the application's pause. A component whose kind declares none of these calls joins
// no list. Lists keep the order components were made in.
//
// A component kept from starting by a hidden node is parked under that node (the nearest
// hidden one above it) and looked at again only when that node is shown or something moves:
// a screen of 3,000 cards does not look at the hidden cards' components every frame. Trees
// made aside (ahead of need, outside every scene) hold their components until they join.
class ComponentLists {
public:
    // Something that decides which components start or update changed: a node shown, hidden,
    // moved or marked for destruction, a component added, enabled, disabled or started. The
    // lists are looked at again at the next pass.
    void changed() { ++changes_; }
    // A node was shown: what was parked under it may start.
    void nodeShown(const Node* node);
    // A node left its parent: everything parked may start, wherever it is now.
    void nodeMoved();
    // A node went: nothing is parked under it any more.
    void nodeGone(const Node* node);

    // awake() of the components made inside a build runs when the outermost build ends.
    void beginBuild() { ++building_; }
    void endBuild();
    void beginAside() { asideBuilds_.emplace_back(); }
    // The components the innermost aside build held, in the order they were made.
    std::vector<Handle<Component>> endAside();
    // A tree made aside has joined a scene: the components it held are listed as if made now.
    void joinIfMadeAside(Node& node);

    // A new component, listed by the calls its kind declares.
    void add(Component* component);

    // The start pass: awake() still due, then start() of every component that may start, in
    // the order they were made.
    void runStarts();
    // The update pass: update() of every started, enabled, shown component, in order.
    void runUpdates();
    // The components that answer the pause, as they stand now (a callback may add more).
    std::vector<Handle<Component>> pausable() const { return pausable_; }
    // Forgets the handles of components that have gone (a scene unloaded).
    void dropGone();

    // Runs one callback of a component; an exception is logged with the class and method. The
    // label is made only then: building it for every component every frame would cost more
    // than most updates.
    template <class Call>
    static void guarded(Component* c, const char* method, Call call) {
        try {
            call();
        } catch (...) {
            logFailure(c, method, std::current_exception());
        }
    }

private:
    static void logFailure(Component* c, const char* method, std::exception_ptr error);
    static void sortByCreation(std::vector<Handle<Component>>& components);
    // Puts a component with calls on the lists its kind declares, stamped as made now.
    void enlist(Handle<Component> h);
    void flushAwake();
    void unpark(std::vector<Handle<Component>>& into, const Node* node);
    void listActiveUpdaters();

    long changes_ = 0;
    long activeListedAt_ = -1;
    long startCheckedAt_ = -1;
    long made_ = 0;
    int building_ = 0;
    std::vector<Handle<Component>> awaitingAwake_;
    std::vector<Handle<Component>> unstarted_;
    std::unordered_map<const Node*, std::vector<Handle<Component>>> parked_;
    std::vector<Handle<Component>> shownDuringStarts_;
    bool startingNow_ = false;
    // Components that may update, in the order they were made, and those of them active when
    // the lists were last looked at (with their place in updaters_).
    std::vector<Handle<Component>> updaters_;
    struct ActiveUpdater {
        Handle<Component> component;
        size_t order;
    };
    std::vector<ActiveUpdater> activeUpdaters_;
    std::vector<Handle<Component>> pausable_;
    // The components held by each aside build under way, the innermost last.
    std::vector<std::vector<Handle<Component>>> asideBuilds_;
};

}  // namespace dw
