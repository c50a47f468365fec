#pragma once
#include <string>
#include <vector>

#include "engine/Math.hpp"

namespace dw {

class Button;
class HeadlessPlatform;
class MainLoop;
class Node;

// Plays the headless game the way a finger would: it looks at what is on screen and taps
// it through the headless platform's scripted input, so every press goes through the event system,
// the pinch-zoom controller and the board's point queries like a real one. Points are screen
// pixels with the origin at the bottom-left, as the scripted input takes them.
class GameDriver {
public:
    GameDriver(HeadlessPlatform& platform, MainLoop& loop) : platform_(platform), loop_(loop) {}

    HeadlessPlatform& platform() { return platform_; }
    MainLoop& loop() { return loop_; }
    // Steps until the queued gestures have been played.
    void playQueuedInput();

    // Buttons a finger can press now: shown, bound to at least one handler, their centre on
    // screen and no other pointer target above that centre.
    std::vector<Button*> pressableButtons() const;
    Button* pressable(const std::string& handler) const;
    // Taps the centre of a pressable button bound to `handler`; false when there is none.
    bool press(const std::string& handler);
    void press(Button& button);
    // The first handler name the button is bound to.
    static std::string handlerOf(const Button& button);

    // The difference markers of the level being played (both pictures carry each one).
    int markerCount() const;
    Node* marker(int index, bool original) const;
    bool found(int index) const;
    // Taps the marker's centre; false (and no tap) when that point is not on the visible
    // picture: zoomed out of its frame, or under a panel or the top bar.
    bool tapMarker(int index, bool original);
    // Whether tapMarker would tap.
    bool canTapMarker(int index, bool original) const;
    // Taps a point of the original picture that no marker covers; false when none is free.
    bool tapMiss();

    void tap(Vec2 screen);
    void drag(Vec2 from, Vec2 to, double seconds);
    void pinch(Vec2 centre, float from, float to, double seconds);
    void wait(double seconds);

    // The node by name or path, and whether it is shown (active in the hierarchy).
    static Node* find(const std::string& path);
    static bool shown(const std::string& path);
    static Vec2 centreOf(const Node& node);

private:
    bool onBoard(Vec2 screen, const Node& marker) const;

    HeadlessPlatform& platform_;
    MainLoop& loop_;
};

}  // namespace dw
