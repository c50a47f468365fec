#pragma once
#include <deque>
#include <set>
#include <string>

#include "engine/Input.hpp"
#include "engine/Math.hpp"

namespace dw {

// Input of a headless run: gestures are queued as frames, one InputFrame per game frame,
// in screen pixels with the origin at the bottom-left. A tap presses on one frame and
// releases on the next; a drag presses, moves along its line once a frame and lifts.
class ScriptedInput {
public:
    static constexpr double frameSeconds = 1.0 / 60;

    void tap(Vec2 position, int tapCount = 1);
    void drag(Vec2 from, Vec2 to, double seconds);
    // Two fingers placed symmetrically about a centre, their separation going from `from`
    // to `to` pixels along the x axis. Both lift together at the end, or finger
    // `liftFirst` (0 or 1) lifts a frame before the other, which holds still meanwhile.
    void pinch(Vec2 centre, float from, float to, double seconds, int liftFirst = -1);
    void key(const std::string& name, bool down);

    bool busy() const { return !queue_.empty(); }
    // The frame to feed to the engine now: the next queued gesture frame, or an idle one.
    InputFrame next();

private:
    std::deque<InputFrame> queue_;
    std::set<std::string> held_;
    std::set<std::string> pressedNow_;
    Vec2 lastPointer_;
};

}  // namespace dw
