/*
 * Turns queued gestures and key changes into one InputFrame per call of next(). The calls that
 * queue a gesture only store its numbers; next() lets frameOf() work out the current frame of the
 * front gesture from its frame counter, and drops the gesture once frameCount() says it is spent.
 * Gestures therefore play strictly one after another, in the order queued. Key state is kept apart
 * from the queue and is laid over whichever frame goes out, so keys can change during a gesture or
 * while idle.
 */
#include "platform/headless/ScriptedInput.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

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

// At least one moving frame; a duration past any run's time-out is held at a count that
// still fits (the runner refuses gestures longer than its time-out anyway).
long long framesFor(double seconds) {
    // The cap applies twice because dividing by 1/60 multiplies by 60: 1e15 seconds would give
    // 6e16 frames, cut back to 1e15. Half a second gives 30 frames; zero or a negative time gives
    // 1, which keeps progress() from dividing by zero.
    constexpr double most = 1e15;
    double frames = std::round(std::clamp(seconds, 0.0, most) / ScriptedInput::frameSeconds);
    return std::max(1LL, static_cast<long long>(std::min(frames, most)));
}

std::pair<Vec2, Vec2> fingers(Vec2 centre, float separation) {
    return {centre - Vec2(separation / 2, 0), centre + Vec2(separation / 2, 0)};
}

float progress(long long k, long long steps) {
    // Divided as doubles, since a float cannot tell large neighbouring counts apart. At k == steps
    // the result is exactly 1, so the last moving frame reaches the end of the path.
    return static_cast<float>(static_cast<double>(k) / static_cast<double>(steps));
}
}  // namespace

void ScriptedInput::tap(Vec2 position, int tapCount) {
    Gesture g;
    g.kind = Kind::Tap;
    g.from = position;
    g.tapCount = tapCount;
    gestures_.push_back(g);
}

void ScriptedInput::drag(Vec2 from, Vec2 to, double seconds) {
    Gesture g;
    g.kind = Kind::Drag;
    g.from = from;
    g.to = to;
    g.steps = framesFor(seconds);
    gestures_.push_back(g);
}

void ScriptedInput::pinch(Vec2 centre, float from, float to, double seconds, int liftFirst) {
    Gesture g;
    g.kind = Kind::Pinch;
    g.from = centre;
    g.spreadFrom = from;
    g.spreadTo = to;
    g.steps = framesFor(seconds);
    g.liftFirst = liftFirst;
    gestures_.push_back(g);
}

bool ScriptedInput::frameOf(Gesture& g, InputFrame& out) {
    // The counter advances on every call, so each call yields a different frame. When the result
    // is false, `out` is left as it was.
    const long long k = g.frame++;
    switch (g.kind) {
        case Kind::Tap:
            if (k == 0) {
                out = pointerFrame(g.from, true, true, false);
                out.touches.push_back({0, g.from, {0, 0}, TouchPhase::Began, g.tapCount});
                return true;
            }
            if (k == 1) {
                out = pointerFrame(g.from, false, false, true);
                out.touches.push_back({0, g.from, {0, 0}, TouchPhase::Ended, g.tapCount});
                return true;
            }
            return false;
        case Kind::Drag:
            if (k == 0) {
                out = pointerFrame(g.from, true, true, false);
                out.touches.push_back({0, g.from, {0, 0}, TouchPhase::Began, 1});
                g.lastA = g.from;
                return true;
            }
            // With 30 steps, frame 0 presses, frames 1 to 30 move and frame 31 lifts. The lift
            // carries a zero delta because frame 30 has already arrived.
            if (k <= g.steps) {
                Vec2 p = g.from + (g.to - g.from) * progress(k, g.steps);
                out = pointerFrame(p, false, true, false);
                out.touches.push_back({0, p, p - g.lastA, TouchPhase::Moved, 1});
                g.lastA = p;
                return true;
            }
            if (k == g.steps + 1) {
                out = pointerFrame(g.to, false, false, true);
                out.touches.push_back({0, g.to, {0, 0}, TouchPhase::Ended, 1});
                return true;
            }
            return false;
        case Kind::Pinch:
            break;
    }
    if (k == 0) {
        auto [a, b] = fingers(g.from, g.spreadFrom);
        // The single pointer follows finger 0 for as long as both fingers are down.
        out = pointerFrame(a, true, true, false);
        out.touches.push_back({0, a, {0, 0}, TouchPhase::Began, 1});
        out.touches.push_back({1, b, {0, 0}, TouchPhase::Began, 1});
        g.lastA = a;
        g.lastB = b;
        return true;
    }
    if (k <= g.steps) {
        float s = g.spreadFrom + (g.spreadTo - g.spreadFrom) * progress(k, g.steps);
        auto [a, b] = fingers(g.from, s);
        out = pointerFrame(a, false, true, false);
        out.touches.push_back({0, a, a - g.lastA, TouchPhase::Moved, 1});
        out.touches.push_back({1, b, b - g.lastB, TouchPhase::Moved, 1});
        g.lastA = a;
        g.lastB = b;
        return true;
    }
    const Vec2 pa = g.lastA, pb = g.lastB;
    const bool oneFirst = g.liftFirst == 0 || g.liftFirst == 1;
    // Must come before the plain lift below, which tests the same frame number; any `liftFirst`
    // other than 0 or 1 falls through to it and lifts both at once.
    if (k == g.steps + 1 && oneFirst) {
        // One finger up, the other still down: the gesture is no longer two fingers.
        out = pointerFrame(pa, false, true, false);
        out.touches.push_back({0, pa, {0, 0}, g.liftFirst == 0 ? TouchPhase::Ended : TouchPhase::Stationary, 1});
        out.touches.push_back({1, pb, {0, 0}, g.liftFirst == 1 ? TouchPhase::Ended : TouchPhase::Stationary, 1});
        return true;
    }
    if (k == g.steps + 2 && oneFirst) {
        // The pointer is released where the remaining finger rests, so with `liftFirst` 0 it jumps
        // from finger 0 to finger 1 on this frame.
        Vec2 rest = g.liftFirst == 0 ? pb : pa;
        out = pointerFrame(rest, false, false, true);
        out.touches.push_back({g.liftFirst == 0 ? 1 : 0, rest, {0, 0}, TouchPhase::Ended, 1});
        return true;
    }
    if (k == g.steps + 1) {
        out = pointerFrame(pa, false, false, true);
        out.touches.push_back({0, pa, {0, 0}, TouchPhase::Ended, 1});
        out.touches.push_back({1, pb, {0, 0}, TouchPhase::Ended, 1});
        return true;
    }
    return false;
}

void ScriptedInput::key(const std::string& name, bool down) {
    if (down) {
        // Tested before the insert below, so repeating "down" for a held key makes no second
        // press.
        if (!held_.count(name)) pressedNow_.insert(name);
        held_.insert(name);
    } else {
        // `pressedNow_` is left alone, so a key pressed and let go between two frames still shows
        // as pressed in the next one, though not as held.
        held_.erase(name);
    }
}

// Must agree with the frames frameOf() makes: a smaller count would drop the lift and leave the
// pointer held, a larger one would send out blank frames.
long long ScriptedInput::frameCount(const Gesture& g) {
    switch (g.kind) {
        case Kind::Tap:
            return 2;
        case Kind::Drag:
            return g.steps + 2;
        case Kind::Pinch:
            return g.steps + (g.liftFirst == 0 || g.liftFirst == 1 ? 3 : 2);
    }
    return 0;
}

InputFrame ScriptedInput::next() {
    InputFrame f;
    if (!gestures_.empty()) {
        Gesture& g = gestures_.front();
        frameOf(g, f);
        // Done once its last frame is out, so busy() turns false with it.
        if (g.frame >= frameCount(g)) gestures_.pop_front();
        // Read from `f`, since `g` may be dangling after the pop. Idle frames then keep the
        // pointer where the last gesture left it.
        lastPointer_ = f.pointerPosition;
    } else {
        f.pointerPosition = lastPointer_;
    }
    f.keysHeld = held_;
    f.keysPressed = pressedNow_;
    // A press is reported on one frame only, while `held_` lasts until the key goes up.
    pressedNow_.clear();
    return f;
}

}  // namespace dw
