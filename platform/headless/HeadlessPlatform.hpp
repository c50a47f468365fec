#pragma once
#include <memory>
#include <string>

#include "engine/Platform.hpp"
#include "platform/headless/HeadlessDevice.hpp"
#include "platform/headless/RecordingAudioDevice.hpp"
#include "platform/headless/ScriptedInput.hpp"

namespace dw {

class HeadlessWebClient;
class ScriptedReachability;

// The game with no window: a 1080 x 1920 screen, frames of 1/60 s on a virtual clock,
// scripted input, recorded sound, a settings store in a folder (a fresh temporary one unless
// given), the network conditions a caller sets. Scenarios, benchmarks and reliability runs
// all play on one of these through a MainLoop.
class HeadlessPlatform : public Platform {
public:
    struct Options {
        std::string dataDir;  // empty: a fresh temporary folder, removed at the end
        unsigned seed = 1;
        bool android = false;  // the ad SDK bridge against the embedded Java test SDK
    };
    static constexpr int screenWidth = 1080;
    static constexpr int screenHeight = 1920;

    HeadlessPlatform();
    explicit HeadlessPlatform(Options options);
    ~HeadlessPlatform() override;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }

    PlatformServices services() override;
    void startRun() override;
    bool beginFrame(FrameStart& frame) override;
    void afterFrame() override;
    void present() override {}
    // Minimised or sent to the background, as a scenario says: the loop runs no frame and
    // game time stands still until resumed.
    bool paused() const override { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    void endRun() override;

    // Frames begun since the platform was made: the virtual clock is this many 1/60 s.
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
    bool paused_ = false;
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
