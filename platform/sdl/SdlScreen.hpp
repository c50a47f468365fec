#pragma once
#include <memory>
#include <string>

#include "engine/Platform.hpp"

namespace dw {

class SdlInput;
class SdlRenderer;
class SdlWindow;

// The window, its renderer and its input as the desktop and the browser both use them: made
// together, kept to the size the renderer draws at, and timed frame by frame without the time
// the game spent paused.
class SdlScreen {
public:
    // Null, with the reason in `error`, when the window or its renderer cannot be made; `what`
    // names the window for that reason ("the game window", "the canvas").
    static std::unique_ptr<SdlScreen> create(const std::string& what, std::string& error);
    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    SdlWindow& window() { return *window_; }
    SdlRenderer& renderer() { return *renderer_; }
    SdlInput& input() { return *input_; }

    // The camera and the input take the size the renderer draws at.
    void fit();
    // A run starts: fitted, and its clock at zero.
    void startRun();
    // This frame's input and times. `hidden` pauses on top of what the window says (a browser
    // tab out of sight). False when the window was closed.
    bool beginFrame(FrameStart& frame, bool hidden = false);
    bool paused(bool hidden = false) const;

    // Seconds of a steady clock: when the current frame began, and now.
    double frameBegan() const { return last_; }
    static double now();

private:
    SdlScreen() = default;

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlInput> input_;
    double start_ = 0;
    double last_ = 0;
    bool wasPaused_ = false;
};

}  // namespace dw
