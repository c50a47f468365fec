#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Task.hpp"

namespace dw {

class Node;

// What waits for game time: sequences suspended on a wait (seconds, the next frame, a
// condition, the end of the frame) and delayed calls. Each resumes no earlier than the frame
// after it was asked for, in the order it fell due. Nothing of a node out of play runs: its
// waits are kept until the node is back, or go with their owner.
class Scheduler {
public:
    // Says whether a node may run now (false while it is marked for destruction or in no scene).
    using InPlay = bool (*)(const Node* node);
    // Waits compare game time that is summed from frame deltas; a tolerance far below a frame
    // keeps "0.45 s" from slipping by one frame through rounding.
    static constexpr double timeTolerance = 1e-6;

    explicit Scheduler(InPlay inPlay) : inPlay_(inPlay) {}

    // Asked at `now` (game time) in frame `frame`.
    void call(const std::shared_ptr<int>& owner, const Node* node, std::string label, std::function<void()> fn,
              double due, long frame);
    void waitUntilTime(Task::Handle h, double due, long frame);
    void waitUntil(Task::Handle h, std::function<bool()> condition, double now, long frame);
    void waitEndOfFrame(Task::Handle h, double now, long frame);

    // A sequence would resume at the next frame, however short it is.
    bool resumesNextFrame(double now) const;
    // The frame's resumption: due sequences, then due calls.
    void runDue(double now, long frame);
    // The end-of-frame awaiters.
    void runEndOfFrame();

private:
    struct Waiter {
        std::weak_ptr<int> life;
        Task::Handle handle;
        double due = 0;
        long frame = 0;
        std::function<bool()> condition;
    };
    struct DelayedCall {
        std::weak_ptr<int> owner;
        const Node* node = nullptr;  // valid while owner lives
        std::string label;
        std::function<void()> fn;
        double due = 0;
        long frame = 0;
    };
    bool held(const Waiter& w) const;
    static void resume(Waiter& w);

    InPlay inPlay_;
    std::vector<Waiter> waiters_;
    std::vector<Waiter> endOfFrameWaiters_;
    std::vector<DelayedCall> calls_;
};

}  // namespace dw
