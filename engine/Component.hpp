#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Handle.hpp"
#include "engine/Task.hpp"

namespace dw {

class Node;

// A behaviour attached to a node. The engine calls awake() at creation, start() before the
// component's first frame, update() every frame while its node is active, onDestroy() when it
// dies and onApplicationPause() when the app pauses or resumes.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Node& node() const { return *node_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on a node that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // The class name as logs show it ("GamePlayScript").
    std::string className() const;

    template <class T>
    Handle<T> handle() {
        return Handle<T>(static_cast<T*>(this), life_);
    }

    virtual void awake() {}
    virtual void start() {}
    // A kind that does not declare its own is in no update list (declaredCalls below), so a
    // screen of 3,000 cards updates only what has something to update.
    virtual void update() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}

    // Which of the calls above a kind declares itself (or through a base other than this
    // one). The engine lists a component only for those: a level card's images and button are
    // in no list, its script in the start and update lists only.
    struct Calls {
        bool awake = false;
        bool start = false;
        bool update = false;
        bool onDestroy = false;
        bool onApplicationPause = false;
        constexpr bool any() const { return awake || start || update || onDestroy || onApplicationPause; }
    };
    template <class T>
    static constexpr Calls declaredCalls() {
        using Call = void (Component::*)();
        Calls calls;
        calls.awake = !std::is_same_v<decltype(&T::awake), Call>;
        calls.start = !std::is_same_v<decltype(&T::start), Call>;
        calls.update = !std::is_same_v<decltype(&T::update), Call>;
        calls.onDestroy = !std::is_same_v<decltype(&T::onDestroy), Call>;
        calls.onApplicationPause = !std::is_same_v<decltype(&T::onApplicationPause), void (Component::*)(bool)>;
        return calls;
    }
    template <class T>
    static constexpr bool declaresNoCalls() {
        return !declaredCalls<T>().any();
    }

    // Keeps a running sequence; it dies with this component. The name goes into the log if
    // the sequence ends with an exception.
    void startCoroutine(Task task, const char* name);

    // Runs a method of this component once after a delay in game time; dropped if the
    // component dies first.
    template <class C>
    void invoke(void (C::*method)(), double seconds, const char* name = "delayed call") {
        C* self = static_cast<C*>(this);
        scheduleCall([self, method] { (self->*method)(); }, seconds, name);
    }

    // Messages by name: a component declares the names it answers to.
    void answer(std::string message, std::function<void()> handler);
    bool receive(const std::string& message);
    bool answers(const std::string& message) const;

private:
    friend class Node;
    friend class Engine;
    friend class ComponentLists;
    void scheduleCall(std::function<void()> call, double seconds, const char* name);
    void pruneFinishedTasks();

    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    Calls calls_;     // what its kind declares
    long order_ = 0;  // when it was made: starts and updates keep this order
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    struct RunningTask {
        Task task;
        std::string name;
    };
    std::vector<RunningTask> tasks_;
    std::vector<std::pair<std::string, std::function<void()>>> answers_;
};

}  // namespace dw
