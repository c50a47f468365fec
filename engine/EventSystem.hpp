#pragma once
#include <functional>
#include <vector>

#include "engine/Handle.hpp"
#include "engine/Math.hpp"
#include "engine/Node.hpp"

namespace dw {

class Button;

// Turns the primary pointer into UI events: a press and release on the same button clicks
// it; movement over a scroll area drags it. A press that has travelled more than
// dragThreshold pixels never clicks.
//
// The UI sees the pointer first. A press on any pointer target (a button, a panel's backdrop,
// a bar, a scroll area) is taken, and so is the release that ends it or that lands on one;
// only a pointer surface (a game board) lets them through. Then the input readers run, in
// the same phase and before any update: the game's own touch handling, which reads only
// what the UI left (Input::pressTaken, Input::releaseTaken).
//
// A key press clicks the top-most button that names the key (Button::key) and that a tap at
// its centre would reach. An open panel's backdrop covers the buttons behind it, so Escape
// closes the panel through its own button and no key acts on the screen beneath, exactly as
// a tap would.
class EventSystem {
public:
    static constexpr float dragThreshold = 10;  // screen pixels

    // The current run's.
    static EventSystem& instance();
    void install();  // hooks the engine's UI event phase
    void process();

    // Runs `read` once a frame after the UI's events, while `owner` is alive, active, enabled
    // and not marked for destruction.
    void addReader(Component& owner, std::function<void()> read);

    // The top-most node under a screen point whose image or text takes pointer presses,
    // honouring rect masks. Screen pixels, bottom-left origin.
    static Node* raycast(Vec2 screen);
    // The node's rect on screen (bounding box of its corners), bottom-left origin.
    static Rect screenRect(const Node& node);
    static bool containsScreenPoint(const Node& node, Vec2 screen);
    // The button a press of the key would click now, or null.
    static Button* keyButton(const std::string& key);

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
    bool pressTaken_ = false;
    struct Reader {
        Handle<Component> owner;
        std::function<void()> read;
    };
    std::vector<Reader> readers_;

    void runReaders();
};

}  // namespace dw
