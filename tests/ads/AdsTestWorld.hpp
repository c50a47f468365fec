#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.hpp"
#include "engine/Device.hpp"
#include "engine/MemorySettingsStore.hpp"
#include "engine/Node.hpp"
#include "platform/headless/HeadlessDevice.hpp"
#include "platform/headless/RecordingAudioDevice.hpp"
#include "platform/net/ScriptedReachability.hpp"

namespace dw::test {

// A clean engine on headless services (memory store, recording audio, scripted
// reachability) with the game's sound manager, driven frame by frame. Each test makes its
// own; the destructor leaves the engine and the services empty for the next.
class AdsTestWorld {
public:
    static constexpr double frameSeconds = 1.0 / 60.0;

    explicit AdsTestWorld(RuntimePlatform platform = RuntimePlatform::Desktop);
    ~AdsTestWorld();
    AdsTestWorld(const AdsTestWorld&) = delete;
    AdsTestWorld& operator=(const AdsTestWorld&) = delete;

    // One frame of 1/60 s game time, then the web client's poll, as the game's loops do.
    void frame();
    void frames(int n);
    // Hands the Java side's messages to their nodes, as the frame loops do between frames.
    void deliverJavaMessages();

    // Clips started on the effects channel since the last call.
    std::vector<std::string> takeSounds();
    // Log lines written since the last call.
    std::vector<std::string> takeLog();

    // The shown, interactable button bound to a handler below `root` (every root if null).
    static Button* buttonFor(const std::string& handler, Node* root = nullptr);
    // Presses that button; false when there is none to press.
    static bool click(const std::string& handler, Node* root = nullptr);

    MemorySettingsStore store;
    HeadlessDevice device;
    RecordingAudioDevice audio;
    ScriptedReachability reachability;

private:
    long frame_ = 0;
    std::size_t soundsSeen_ = 0;
    std::size_t logSeen_ = 0;
};

}  // namespace dw::test
