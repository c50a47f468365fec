#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Device.hpp"
#include "engine/Input.hpp"
#include "platform/headless/HeadlessDevice.hpp"
#include "platform/headless/HeadlessPlatform.hpp"
#include "platform/net/ScriptedReachability.hpp"

namespace dw {

class JavaBridge;
class MainLoop;
class WebClient;

// A run of the engine as the game makes one: the headless platform and the MainLoop that
// steps it, so a test's frames go the way a scenario's and the program's do (input, the
// engine's frame, the platform's after-frame work, the Java bridge's messages, present).
// Made, it starts a clean run with the UI's events installed, as the game configures it;
// destroyed, it ends the run and leaves no service behind.
class TestWorld {
public:
    static constexpr double frameSeconds = ScriptedInput::frameSeconds;

    struct Options {
        RuntimePlatform runtime = RuntimePlatform::Desktop;  // what the device says it runs on
        WebClient* web = nullptr;    // in place of the headless web client, polled after each frame
        JavaBridge* java = nullptr;  // the bridge the run's ad SDK talks to
    };

    TestWorld();
    explicit TestWorld(Options options);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // One step of the loop, with the scripted input's next frame.
    void frame();
    void frames(int n);
    // One step whose input is exactly this frame.
    void frame(InputFrame input);
    // The next frame comes this many seconds late, as after a long load.
    void stall(double seconds);

    HeadlessPlatform& platform();
    ScriptedInput& input() { return platform().input(); }
    RecordingAudioDevice& audio() { return platform().audio(); }
    ScriptedReachability& reachability() { return platform().reachability(); }
    SettingsStore& store() { return platform().store(); }
    HeadlessDevice& device();

    // Log lines written since the last call, or since the world was made.
    std::vector<std::string> takeLog();

private:
    class WorldPlatform;
    std::unique_ptr<WorldPlatform> platform_;
    std::unique_ptr<MainLoop> loop_;
    std::size_t logSeen_ = 0;
};

}  // namespace dw
