#pragma once
#include "engine/Handle.hpp"
#include "engine/Math.hpp"
#include "engine/Node.hpp"

namespace dw {

class Button;

// Turns the primary pointer into UI events: a press and release on the same button clicks
// it; movement over a scroll area drags it. A press that has travelled more than
// dragThreshold pixels never clicks.
class EventSystem {
public:
    static constexpr float dragThreshold = 10;  // screen pixels

    static EventSystem& instance();
    void install();  // hooks the engine's UI event phase
    void process();
    void reset();

    // The top-most node under a screen point whose image or text takes pointer presses,
    // honouring rect masks. Screen pixels, bottom-left origin.
    static Node* raycast(Vec2 screen);
    // The node's rect on screen (bounding box of its corners), bottom-left origin.
    static Rect screenRect(const Node& node);
    static bool containsScreenPoint(const Node& node, Vec2 screen);

private:
    void press(Vec2 position);
    void move(Vec2 position);
    void release(Vec2 position);

    bool down_ = false;
    bool dragging_ = false;
    bool clickCancelled_ = false;
    Vec2 pressPosition_;
    Vec2 lastPosition_;
    Handle<Node> pressNode_;
    Handle<Node> dragNode_;
    Handle<Node> buttonNode_;
};

}  // namespace dw
