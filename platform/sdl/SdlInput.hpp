#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Input.hpp"

union SDL_Event;
struct SDL_Window;

namespace dw {

// Turns SDL's events into one InputFrame per frame, positions in pixels from the bottom-left.
//
// The left mouse button is finger 0. The wheel and a trackpad pinch act as a two-finger pinch
// about the pointer (fingers 1 and 2), so the zoom code written for phones runs unchanged on
// the desktop. Touch screens give their own fingers. Each finger shows at most once a frame,
// and every press is seen: a click that starts and ends within one frame shows Began in that
// frame and Ended in the next.
class SdlInput {
public:
    // With a window, sizes follow it (window coordinates are scaled to pixels on high-DPI
    // screens). Without one, setScreenSize says them.
    explicit SdlInput(SDL_Window* window = nullptr);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Reads the events waiting and fills the frame; false once the user asked to quit.
    bool pump(InputFrame& frame);
    // The two halves of pump, for a loop that gets its events elsewhere.
    void handle(const SDL_Event& event);
    void finishFrame(InputFrame& frame);

    // Queues a file as if dropped on the window (a page's file picker has no drop of its own).
    static void dropFile(const std::string& path);

    // Pixels and, when they differ (high-DPI), the window coordinates mouse events use; left
    // out, they come from the window (or equal the pixels without one).
    void setScreenSize(int pixelWidth, int pixelHeight, int windowWidth = 0, int windowHeight = 0);
    // The game's letterboxed area, in pixels from the bottom-left. In a window that is not the
    // canvas's shape the bars beside or above it are no part of the game: a press (a button,
    // a finger, the wheel) that begins there is no touch at all, while one that begins inside
    // and leaves goes on. Unset, the whole screen is the game's.
    void setCanvas(Rect pixels) { canvas_ = pixels; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }

    // Called during pump: the new size in pixels; paused (minimised, sent to the background)
    // or resumed; the window system lost what the window showed (restored, uncovered).
    void setResizeCallback(std::function<void(int, int)> callback) { onResize_ = std::move(callback); }
    void setPauseCallback(std::function<void(bool)> callback) { onPause_ = std::move(callback); }
    void setExposeCallback(std::function<void()> callback) { onExpose_ = std::move(callback); }
    bool quitRequested() const { return quit_; }
    bool paused() const { return paused_; }

    // Two taps closer than this in time and space make a double tap on a touch screen.
    static constexpr uint32_t doubleTapMilliseconds = 300;
    static constexpr float doubleTapPixels = 20;
    // The wheel pinch, as fractions of the screen's shorter side: the fingers' separation at
    // the start and its bounds; each wheel notch spreads (or closes) the fingers by the same
    // ratio, so the picture doubles in five notches wherever the zoom stands.
    static constexpr float pinchStartFraction = 0.4f;
    static constexpr float pinchNotchRatio = 1.148698f;  // the fifth root of 2
    static constexpr float pinchMinFraction = 0.08f;
    static constexpr float pinchMaxFraction = 2.0f;
    // Frames without a notch before the pinch ends.
    static constexpr int pinchEndFrames = 8;

private:
    struct Pending {
        TouchPhase phase = TouchPhase::Began;
        Vec2 position;
        int tapCount = 1;
    };
    struct Finger {
        int id = 0;
        bool mouse = false;
        bool primary = false;  // drives pointerPressed / Released / Held / Position
        int64_t touchId = 0;
        int64_t sdlFinger = 0;
        bool down = false;      // as the events say
        bool reported = false;  // Began shown, Ended not yet
        Vec2 lastReported;
        int tapCount = 1;
        std::deque<Pending> pending;
    };
    struct Pinch {
        bool active = false;
        float separation = 0;
        int idleFrames = 0;
        Vec2 last[2];
    };

    void refreshSize();
    void setPaused(bool paused);
    bool onCanvas(Vec2 position) const { return !canvas_ || canvas_->contains(position); }
    Vec2 mousePosition(int x, int y) const;
    Vec2 touchPosition(float x, float y) const;
    Finger* mouseFinger();
    Finger* touchFinger(int64_t touchId, int64_t finger);
    Finger& addFinger(bool mouse);
    int freeId(int preferred) const;
    int touchTapCount(Vec2 position, uint32_t timestamp);
    bool indirectTouch(int64_t touchId) const;
    void addPinch(float pixels, float notches = 0);
    float shortSide() const;

    void handleMouseButton(const SDL_Event& event);
    void handleMouseMotion(const SDL_Event& event);
    void handleTouch(const SDL_Event& event);
    void handleWindow(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    bool emitFinger(Finger& finger, Touch& touch);
    void emitPinch(InputFrame& frame);

    SDL_Window* window_;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    std::optional<Rect> canvas_;
    bool quit_ = false;
    bool paused_ = false;
    std::function<void(int, int)> onResize_;
    std::function<void(bool)> onPause_;
    std::function<void()> onExpose_;

    Vec2 pointer_;  // where the mouse (or the primary finger) last was
    std::vector<Finger> fingers_;
    float pinchPending_ = 0;  // separation change waiting for the next frame
    float pinchNotches_ = 0;  // wheel notches waiting for the next frame
    Pinch pinch_;
    uint32_t lastTapTime_ = 0;
    Vec2 lastTapPosition_;
    int lastTapCount_ = 0;

    std::set<std::string> keysHeld_;
    std::set<std::string> keysPressed_;
    std::vector<std::string> droppedFiles_;
};

}  // namespace dw
