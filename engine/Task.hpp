#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include "engine/Coroutine.hpp"

namespace dw {

class Node;

// A deferred sequence: a C++20 coroutine that starts at once, runs to its first co_await
// before the call that made it returns, and is resumed by the engine between frames.
// The owning component keeps the Task; destroying the component destroys the coroutine
// frame, so a sequence never resumes against a dead scene. Coroutines take their
// parameters by value and are never capturing lambdas, so nothing they use dangles.
class [[nodiscard]] Task {
public:
    struct promise_type {
        std::shared_ptr<int> life = std::make_shared<int>(0);
        std::exception_ptr error;
        std::string label;           // "Class.Method", for the log line when it ends with an exception
        const Node* node = nullptr;  // the node of the component that runs it, once started

        Task get_return_object() { return Task(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    void setLabel(std::string label) {
        if (handle_) handle_.promise().label = std::move(label);
    }
    void setNode(const Node* node) {
        if (handle_) handle_.promise().node = node;
    }
    // The exception that ended the sequence, taken once.
    std::exception_ptr takeError() {
        if (!handle_) return nullptr;
        auto e = handle_.promise().error;
        handle_.promise().error = nullptr;
        return e;
    }

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    Handle handle_;
};

// Awaitables. Waits count game time (the clamped frame deltas).
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes in the first resumption phase in which the condition holds (checked once a frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) { return WaitSeconds{seconds}; }
inline NextFrame nextFrame() { return NextFrame{}; }
inline EndOfFrame endOfFrame() { return EndOfFrame{}; }
inline WaitUntil waitUntil(std::function<bool()> condition) { return WaitUntil{std::move(condition)}; }

}  // namespace dw
