#include "engine/MainLoop.hpp"

#include "engine/AudioDevice.hpp"
#include "engine/Device.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Input.hpp"
#include "engine/JavaBridge.hpp"
#include "engine/Platform.hpp"
#include "engine/Run.hpp"
#include "engine/Services.hpp"
#include "engine/SettingsStore.hpp"

namespace dw {

MainLoop::MainLoop(Platform& platform) : platform_(platform) {
    // What the scene before held goes with the run it belonged to.
    Engine::reset();
    run_ = std::make_unique<Run>();
    Input::setFrame({});
    static_cast<PlatformServices&>(Services::current()) = platform_.services();
    platform_.startRun();
}

MainLoop::~MainLoop() {
    // The scene goes first: its components may still hold requests and voices.
    Engine::reset();
    platform_.endRun();
    run_.reset();
}

void MainLoop::notePause() {
    bool now = platform_.paused();
    if (now == paused_) return;
    paused_ = now;
    // Game time stops while paused, and so does everything the player hears.
    Services& services = Services::current();
    if (services.audio) services.audio->setPaused(paused_);
    Engine::instance().pauseApplication(paused_);
    // A paused app may never come back: make what was saved durable now.
    if (paused_ && services.store) services.store->checkpoint();
}

bool MainLoop::step() {
    FrameStart frame;
    if (!platform_.beginFrame(frame)) return false;
    notePause();
    if (paused_) return true;
    const bool answersInput =
        frame.input.pointerPressed || frame.input.pointerReleased || !frame.input.keysPressed.empty();
    Input::setFrame(std::move(frame.input));
    const long loadsBefore = Engine::instance().sceneLoads();
    Engine::instance().runFrame(frame.deltaSeconds, frame.realtimeSeconds);
    platform_.afterFrame();
    deliverJavaMessages();
    // A scene loaded at the end of this frame has not run its start yet: shown now, it would
    // be a blank board (white pictures, no labels) for one frame. The next frame, run at once,
    // is the first one shown.
    const bool loaded = Engine::instance().sceneLoads() != loadsBefore;
    loadedSinceShown_ = loadedSinceShown_ || loaded;
    // A press or release that started a sequence resuming on the next frame whatever its
    // delta (the start button's wait of 0 s before the level loads) is not shown either: the
    // player waits for what it does, not for the button let go, and the next frame runs at
    // once instead of a present and a refresh later. Never more than two frames in a row go
    // unshown, so a scene that loads another every frame still reaches the screen.
    const bool hurried = answersInput && Engine::instance().resumesNextFrame();
    if ((loaded || hurried) && unshownInRow_ < 2) {
        ++unshownInRow_;
    } else {
        // What the player earned before a scene load (the store syncs an outcome on its own
        // thread as it is saved, and each load's checkpoint after its first frame) is on the
        // disk before the new scene is shown; it has nearly always finished long since, and
        // otherwise had the scene's start to finish in.
        if (loadedSinceShown_ && Services::current().store) Services::current().store->waitForCheckpoint();
        loadedSinceShown_ = false;
        platform_.present();
        unshownInRow_ = 0;
    }
    checkpointAfterSceneShown();
    return !(Services::current().device && Services::current().device->quitRequested());
}

// A scene load is a natural pause in play, where what was saved is made durable (the
// store's checkpoint, a few fsyncs, on the store's own thread where it has one). It waits
// until the new scene's first frame is on screen: the frame of the load is not shown, the
// next one has run its start (the level's pictures), and only after presenting that one does
// the checkpoint start, while the player waits for nothing.
void MainLoop::checkpointAfterSceneShown() {
    long loads = Engine::instance().sceneLoads();
    if (loads != scenesSeen_) {
        scenesSeen_ = loads;
        checkpointDue_ = true;
        return;
    }
    if (!checkpointDue_) return;
    checkpointDue_ = false;
    if (Services::current().store) Services::current().store->checkpointSoon();
}

void MainLoop::frames(int n) {
    for (int i = 0; i < n; ++i) step();
}

void MainLoop::run() {
    while (step())
        if (paused_) platform_.waitWhilePaused();
}

// Callbacks that Java threads queued go to their nodes by name, on this (the main) thread,
// between frames.
void MainLoop::deliverJavaMessages() {
    JavaBridge* java = Services::current().java;
    if (!java) return;
    for (const JavaMessage& m : java->takeMessages()) Engine::instance().sendMessage(m.target, m.method);
}

}  // namespace dw
