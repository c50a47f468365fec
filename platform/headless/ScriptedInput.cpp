/*
 * Turns gestures into a queue of input frames that next hands out one at a time. Each gesture
 * appends its whole run of frames at once, so gestures asked for together play one after another.
 * Keys bypass the queue: their state is merged into whichever frame goes out next, so a key can be
 * held during a drag.
 */
#include "platform/headless/ScriptedInput.hpp"

#include <cmath>

namespace dw {

namespace {
InputFrame pointerFrame(Vec2 p, bool pressed, bool held, bool released) {
    InputFrame f;
    f.pointerPosition = p;
    f.pointerPressed = pressed;
    f.pointerHeld = held;
    f.pointerReleased = released;
    return f;
}

int framesFor(double seconds) {
    // Rounds to the nearest frame, so 0.5 s gives 30. The minimum of 1 keeps the callers' division
    // by the step count valid for a zero or negative duration.
    return std::max(1, static_cast<int>(std::lround(seconds / ScriptedInput::frameSeconds)));
}
}  // namespace

void ScriptedInput::tap(Vec2 position, int tapCount) {
    InputFrame down = pointerFrame(position, true, true, false);
    down.touches.push_back({0, position, {0, 0}, TouchPhase::Began, tapCount});
    InputFrame up = pointerFrame(position, false, false, true);
    up.touches.push_back({0, position, {0, 0}, TouchPhase::Ended, tapCount});
    queue_.push_back(down);
    queue_.push_back(up);
}

// The press and the release are frames of their own, so a 0.5 s drag queues 32 frames: one press,
// 30 moves and one release.
void ScriptedInput::drag(Vec2 from, Vec2 to, double seconds) {
    int steps = framesFor(seconds);
    InputFrame down = pointerFrame(from, true, true, false);
    down.touches.push_back({0, from, {0, 0}, TouchPhase::Began, 1});
    queue_.push_back(down);
    Vec2 previous = from;
    for (int k = 1; k <= steps; ++k) {
        float t = static_cast<float>(k) / static_cast<float>(steps);
        Vec2 p = from + (to - from) * t;
        InputFrame f = pointerFrame(p, false, true, false);
        // The third value is the movement since the previous frame, not since the start of the
        // drag.
        f.touches.push_back({0, p, p - previous, TouchPhase::Moved, 1});
        queue_.push_back(f);
        previous = p;
    }
    InputFrame up = pointerFrame(to, false, false, true);
    up.touches.push_back({0, to, {0, 0}, TouchPhase::Ended, 1});
    queue_.push_back(up);
}

void ScriptedInput::pinch(Vec2 centre, float from, float to, double seconds, int liftFirst) {
    int steps = framesFor(seconds);
    auto fingers = [&centre](float separation) {
        // With the centre at x 500 and a separation of 200, finger 0 is at 400 and finger 1 at
        // 600. The single pointer follows finger 0.
        return std::pair<Vec2, Vec2>{centre - Vec2(separation / 2, 0), centre + Vec2(separation / 2, 0)};
    };
    auto [a0, b0] = fingers(from);
    InputFrame down = pointerFrame(a0, true, true, false);
    down.touches.push_back({0, a0, {0, 0}, TouchPhase::Began, 1});
    down.touches.push_back({1, b0, {0, 0}, TouchPhase::Began, 1});
    queue_.push_back(down);
    Vec2 pa = a0, pb = b0;
    for (int k = 1; k <= steps; ++k) {
        float s = from + (to - from) * static_cast<float>(k) / static_cast<float>(steps);
        auto [a, b] = fingers(s);
        InputFrame f = pointerFrame(a, false, true, false);
        f.touches.push_back({0, a, a - pa, TouchPhase::Moved, 1});
        f.touches.push_back({1, b, b - pb, TouchPhase::Moved, 1});
        queue_.push_back(f);
        pa = a;
        pb = b;
    }
    if (liftFirst == 0 || liftFirst == 1) {
        // One finger up, the other still down: the gesture is no longer two fingers.
        InputFrame one = pointerFrame(pa, false, true, false);
        one.touches.push_back({0, pa, {0, 0}, liftFirst == 0 ? TouchPhase::Ended : TouchPhase::Stationary, 1});
        one.touches.push_back({1, pb, {0, 0}, liftFirst == 1 ? TouchPhase::Ended : TouchPhase::Stationary, 1});
        queue_.push_back(one);
        // The pointer stays with finger 0 for the frame above even when that finger lifts, then
        // releases where the remaining finger rests.
        Vec2 rest = liftFirst == 0 ? pb : pa;
        InputFrame up = pointerFrame(rest, false, false, true);
        up.touches.push_back({liftFirst == 0 ? 1 : 0, rest, {0, 0}, TouchPhase::Ended, 1});
        queue_.push_back(up);
        return;
    }
    InputFrame up = pointerFrame(pa, false, false, true);
    up.touches.push_back({0, pa, {0, 0}, TouchPhase::Ended, 1});
    up.touches.push_back({1, pb, {0, 0}, TouchPhase::Ended, 1});
    queue_.push_back(up);
}

void ScriptedInput::key(const std::string& name, bool down) {
    if (down) {
        // A repeated down while the key is held is not a new press.
        if (!held_.count(name)) pressedNow_.insert(name);
        held_.insert(name);
    } else {
        held_.erase(name);
    }
}

InputFrame ScriptedInput::next() {
    InputFrame f;
    if (!queue_.empty()) {
        f = queue_.front();
        queue_.pop_front();
        lastPointer_ = f.pointerPosition;
    } else {
        // An idle frame leaves the pointer where the last gesture put it.
        f.pointerPosition = lastPointer_;
    }
    f.keysHeld = held_;
    f.keysPressed = pressedNow_;
    // A press shows in one frame only. A key put down and up between two frames still counts as
    // pressed, but not as held.
    pressedNow_.clear();
    return f;
}

}  // namespace dw
