#pragma once
#include <memory>

namespace dw {

class Platform;
class Run;

// The only code that runs a frame. A MainLoop is one run of the game on one platform: made,
// it starts the run clean (a fresh engine, a new Run for the game's run-wide state, the
// platform's services wired into it); destroyed, it ends it (the scene goes first, then the
// platform's run, then the Run with its services).
//
// One step: the platform's input and clock, the engine's frame (start, UI events, update,
// sequences and delayed calls, end-of-frame work, the destroy sweep, the pending scene load),
// the platform's after-frame work, messages that Java threads queued, present. A frame that
// ended in a scene load is not presented: the new scene shows first as its start made it;
// nor is one whose input starts what the next frame does at once.
class MainLoop {
public:
    explicit MainLoop(Platform& platform);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // One frame, or none while the platform is paused. False when the program should end:
    // the platform says so or the game asked to quit.
    bool step();
    void frames(int n);
    // Steps until the program should end, waiting while paused.
    void run();

    bool paused() const { return paused_; }

private:
    void notePause();
    void checkpointAfterSceneShown();
    static void deliverJavaMessages();

    Platform& platform_;
    std::unique_ptr<Run> run_;
    bool paused_ = false;
    long scenesSeen_ = 0;
    bool checkpointDue_ = false;
    int unshownInRow_ = 0;
    bool loadedSinceShown_ = false;
};

}  // namespace dw
