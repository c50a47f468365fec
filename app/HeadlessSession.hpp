#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/HeadlessDevice.hpp"
#include "platform/headless/RecordingAudioDevice.hpp"
#include "platform/headless/ScriptedInput.hpp"

namespace dw {

class HeadlessWebClient;
class JavaBridge;
class ScriptedReachability;
class SettingsStore;

// The game on headless backends: a 1080 x 1920 screen, frames of 1/60 s on a virtual clock,
// scripted input, recorded sound, a settings store in a folder (a fresh temporary one unless
// given), the network conditions a caller sets. Scenarios, benchmarks and reliability runs
// all play through one of these.
class HeadlessSession {
public:
    struct Options {
        std::string dataDir;  // empty: a fresh temporary folder, removed at the end
        unsigned seed = 1;
        bool android = false;
        std::vector<std::string> gameArguments;
    };
    static constexpr int screenWidth = 1080;
    static constexpr int screenHeight = 1920;

    explicit HeadlessSession(Options options);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

    // One frame: the next scripted input, the engine's frame, the network and the Java
    // bridge's callbacks delivered by name.
    void frame();
    void frames(int n);
    // Runs frames until the queued gestures have been played.
    void playQueuedInput();
    long frameCount() const { return frame_; }

    ScriptedInput& input() { return input_; }
    HeadlessDevice& device() { return *device_; }
    RecordingAudioDevice& audio() { return *audio_; }
    ScriptedReachability& reachability() { return *reachability_; }
    SettingsStore& store() { return *store_; }
    HeadlessWebClient& web() { return *web_; }

private:
    Options options_;
    bool ready_ = false;
    std::string error_;
    std::string tempDir_;
    std::unique_ptr<RecordingAudioDevice> audio_;
    std::unique_ptr<HeadlessDevice> device_;
    std::unique_ptr<ScriptedReachability> reachability_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<HeadlessWebClient> web_;
    std::unique_ptr<JavaBridge> java_;
    ScriptedInput input_;
    long frame_ = 0;
    double lastFrameWall_ = 0;
};

}  // namespace dw
