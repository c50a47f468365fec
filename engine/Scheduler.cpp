#include "engine/Scheduler.hpp"

#include <algorithm>

#include "engine/Engine.hpp"

namespace dw {

void Scheduler::call(const std::shared_ptr<int>& owner, const Node* node, std::string label, std::function<void()> fn,
                     double due, long frame) {
    calls_.push_back({owner, node, std::move(label), std::move(fn), due, frame});
}

void Scheduler::waitUntilTime(Task::Handle h, double due, long frame) {
    waiters_.push_back({h.promise().life, h, due, frame, nullptr});
}

void Scheduler::waitUntil(Task::Handle h, std::function<bool()> condition, double now, long frame) {
    waiters_.push_back({h.promise().life, h, now, frame, std::move(condition)});
}

void Scheduler::waitEndOfFrame(Task::Handle h, double now, long frame) {
    endOfFrameWaiters_.push_back({h.promise().life, h, now, frame, nullptr});
}

// Nothing of a node marked for destruction or out of every scene runs: its sequence stays
// suspended, and goes with its component at the sweep or waits for the node's return.
bool Scheduler::held(const Waiter& w) const {
    const Node* node = w.handle.promise().node;
    return node && !inPlay_(node);
}

void Scheduler::resume(Waiter& w) {
    if (w.life.expired()) return;
    Task::Handle h = w.handle;
    h.resume();
    if (h.done() && h.promise().error) {
        auto error = h.promise().error;
        h.promise().error = nullptr;
        Engine::logException(h.promise().label, error);
    }
}

bool Scheduler::resumesNextFrame(double now) const {
    for (const Waiter& w : waiters_)
        if (!w.life.expired() && !w.condition && now + timeTolerance >= w.due) return true;
    return false;
}

void Scheduler::runDue(double now, long frame) {
    std::vector<Waiter> due;
    std::vector<Waiter> waiting;
    for (auto& w : waiters_) {
        if (w.life.expired()) continue;
        // A condition is code of the sequence: it is not asked while the node is held.
        bool ready = w.frame < frame && !held(w) && (w.condition ? w.condition() : now + timeTolerance >= w.due);
        (ready ? due : waiting).push_back(std::move(w));
    }
    waiters_ = std::move(waiting);
    std::stable_sort(due.begin(), due.end(), [](const Waiter& a, const Waiter& b) { return a.due < b.due; });
    // One resumed earlier may have destroyed or removed the node of a later one.
    for (auto& w : due) {
        if (w.life.expired()) continue;
        if (held(w))
            waiters_.push_back(std::move(w));
        else
            resume(w);
    }

    std::vector<DelayedCall> dueCalls;
    std::vector<DelayedCall> later;
    for (auto& c : calls_) {
        if (c.owner.expired()) continue;
        bool ready = c.frame < frame && now + timeTolerance >= c.due;
        (ready ? dueCalls : later).push_back(std::move(c));
    }
    calls_ = std::move(later);
    std::stable_sort(dueCalls.begin(), dueCalls.end(),
                     [](const DelayedCall& a, const DelayedCall& b) { return a.due < b.due; });
    // A call of a node out of every scene waits for its return; one marked for destruction
    // goes with its component at the sweep.
    for (auto& c : dueCalls) {
        if (c.owner.expired()) continue;
        if (c.node && !inPlay_(c.node))
            calls_.push_back(std::move(c));
        else
            Engine::guard(c.label, c.fn);
    }
}

void Scheduler::runEndOfFrame() {
    std::vector<Waiter> now = std::move(endOfFrameWaiters_);
    endOfFrameWaiters_.clear();
    for (auto& w : now) {
        if (w.life.expired()) continue;
        if (held(w))
            endOfFrameWaiters_.push_back(std::move(w));
        else
            resume(w);
    }
}

}  // namespace dw
