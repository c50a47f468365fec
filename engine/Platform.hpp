#pragma once
#include "engine/Input.hpp"

namespace dw {

class AudioDevice;
class Device;
class JavaBridge;
class ReachabilitySource;
class SettingsStore;
class WebClient;

// The outside services a backend brings; MainLoop hands them to the game (Services) for
// the length of a run. A null one is a service this platform does not have.
struct PlatformServices {
    SettingsStore* store = nullptr;
    AudioDevice* audio = nullptr;
    Device* device = nullptr;
    WebClient* web = nullptr;
    ReachabilitySource* reachability = nullptr;
    JavaBridge* java = nullptr;
    std::string dataFolder;  // where the settings store lives: what the player keeps goes beside it
};

// What a platform gives the loop at the start of a frame.
struct FrameStart {
    InputFrame input;
    double deltaSeconds = 0;     // since the previous frame
    double realtimeSeconds = 0;  // since the run started
};

// One backend: a window and its clock, a headless virtual clock, a browser tab. MainLoop
// drives it; the platform never runs a frame itself. A loop that paces itself calls
// MainLoop::run(); one that is paced from outside (a browser calling back once per display
// frame) calls MainLoop::step() from that callback.
class Platform {
public:
    virtual ~Platform() = default;

    virtual PlatformServices services() = 0;
    // A run starts (the engine is clean, the services are wired): screen size and the like.
    virtual void startRun() {}
    // Reads what happened since the last frame (events, input, the clock). False when the
    // program should end (the window was closed, a time limit was reached).
    virtual bool beginFrame(FrameStart& frame) = 0;
    // After the engine's frame, before present: the network's answers and the like.
    virtual void afterFrame() {}
    // Shows the frame that was just run.
    virtual void present() = 0;
    // Paused: minimised, sent to the background, a hidden tab. No frame runs while paused;
    // beginFrame keeps being called so the platform can notice it is back.
    virtual bool paused() const { return false; }
    // Called once per step while paused, by a loop that paces itself: wait a little.
    virtual void waitWhilePaused() {}
    // The run ends: the scene is gone and the services are about to be forgotten.
    virtual void endRun() {}
};

}  // namespace dw
