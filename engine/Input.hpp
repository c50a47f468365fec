#pragma once
#include <set>
#include <string>
#include <vector>

#include "engine/Math.hpp"

namespace dw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Positions are screen pixels with the origin at the bottom-left and y up.
struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

// What the backend saw during one frame.
struct InputFrame {
    bool pointerPressed = false;   // the primary pointer went down this frame
    bool pointerReleased = false;  // ... went up this frame
    bool pointerHeld = false;
    Vec2 pointerPosition;
    std::vector<Touch> touches;
    std::set<std::string> keysHeld;     // "Delete", "Escape", ...
    std::set<std::string> keysPressed;  // went down this frame
    // Set by the UI's event system, which sees the press and the release first: the UI took
    // them (a button, a panel, a scroll area), so they are no tap of anything below it.
    bool pressTaken = false;
    bool releaseTaken = false;
    // Files the player dropped on the window this frame (full paths).
    std::vector<std::string> droppedFiles;
};

// The input of the current frame, as components read it.
class Input {
public:
    static void setFrame(InputFrame frame);
    static const InputFrame& frame();

    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static bool getMouseButton(int button);
    // On a touch screen the position of the last touch.
    static Vec2 mousePosition();
    static int touchCount();
    static const Touch& getTouch(int index);
    static bool getKey(const std::string& key);

    // The primary pointer's press and release of this frame, as events the UI can take: the
    // event system marks what it took, and the game's own touch handling reads what is left.
    static void takePress();
    static void takeRelease();
    static bool pressTaken();
    static bool releaseTaken();
};

}  // namespace dw
