#pragma once
#include <memory>
#include <string>

#include "engine/Platform.hpp"

namespace dw {

class LateWebClient;
class OsReachability;
class LateAudioDevice;
class SdlDevice;
class SdlScreen;
class SqliteSettingsStore;

// The game in a desktop window: SDL for the screen, input and sound, the settings store in a
// data folder, curl for the network, the embedded Java VM for the Android platform. Frames
// follow the wall clock; a minimised window pauses. The first frame is presented before the
// work it does not show (the sound device, curl, the store's backup, the window's icon).
class SdlPlatform : public Platform {
public:
    struct Options {
        std::string dataDir;             // where the settings store lives
        bool android = false;            // the ad SDK bridge against the embedded Java test SDK
        double quitAfter = -1;           // seconds of running time; for smoke tests and benchmarks
        std::string screenshot;          // written from the last frame when the run ends
        bool printFirstPresent = false;  // "first-present-ms N" on stdout, for the cold-start benchmark
    };

    // Null, with the reason logged and in `error`, when the window or its renderer cannot be made.
    static std::unique_ptr<SdlPlatform> create(Options options, std::string& error);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    PlatformServices services() override;
    void startRun() override;
    bool beginFrame(FrameStart& frame) override;
    void afterFrame() override;
    void present() override;
    bool paused() const override;
    void waitWhilePaused() override;
    void endRun() override;
    // The window's icon from a PNG file, decoded and set once the first frame is on screen; a
    // file that cannot be read is logged and the window keeps the desktop's default.
    void setWindowIcon(const std::string& pngPath);

private:
    explicit SdlPlatform(Options options);
    void startAfterFirstPresent();
    void applyWindowIcon();
    void waitForNextFrame();

    Options options_;
    std::unique_ptr<SdlScreen> screen_;
    std::unique_ptr<LateAudioDevice> audio_;
    std::unique_ptr<SdlDevice> device_;
    std::unique_ptr<SqliteSettingsStore> store_;
    std::unique_ptr<LateWebClient> web_;
    std::unique_ptr<OsReachability> reachability_;
    std::unique_ptr<JavaBridge> java_;
    double lastDrawn_ = 0;  // when the screen last changed
    long sceneLoadsSeen_ = 0;
    bool presented_ = false;
    bool warnedOversize_ = false;
    int startedAfterPresent_ = 0;  // how many of startAfterFirstPresent's pieces have run
    std::string iconPath_;
    bool iconDue_ = false;  // setWindowIcon was called and the icon is not applied yet
};

}  // namespace dw
