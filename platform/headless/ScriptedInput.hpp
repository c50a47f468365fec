#pragma once
#include <deque>
#include <set>
#include <string>

#include "engine/Input.hpp"
#include "engine/Math.hpp"

namespace dw {

// Input of a headless run, one InputFrame per game frame, in screen pixels with the origin
// at the bottom-left. A tap presses on one frame and releases on the next; a drag presses,
// moves along its line once a frame and lifts. Gestures wait in a queue and each makes its
// frames as they are asked for, so a gesture of hours costs no more memory than a tap.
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

    bool busy() const { return !gestures_.empty(); }
    // The frame to feed to the engine now: the next frame of the gesture under way, or an
    // idle one.
    InputFrame next();
    // Gestures waiting or under way (each holds its few numbers, not its frames).
    size_t queued() const { return gestures_.size(); }

private:
    enum class Kind { Tap, Drag, Pinch };
    struct Gesture {
        Kind kind = Kind::Tap;
        Vec2 from, to;         // tap: at `from`; drag: the line; pinch: the centre in `from`
        float spreadFrom = 0;  // pinch: the fingers' separation at the start and the end
        float spreadTo = 0;
        long long steps = 0;  // the moving frames between the press and the lift
        int tapCount = 1;
        int liftFirst = -1;
        long long frame = 0;  // the next frame to make
        Vec2 lastA, lastB;    // where the fingers were on the frame before
    };
    // The gesture's next frame (one of frameCount(g)).
    static bool frameOf(Gesture& g, InputFrame& out);
    static long long frameCount(const Gesture& g);

    std::deque<Gesture> gestures_;
    std::set<std::string> held_;
    std::set<std::string> pressedNow_;
    Vec2 lastPointer_;
};

}  // namespace dw
