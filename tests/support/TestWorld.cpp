/*
 * Steps a headless engine frame by frame for a test. An exact input or a delay requested between
 * frames waits in the platform subclass until its beginFrame takes it up. Construction needs a
 * ready platform before the loop is made on it, and teardown runs in reverse.
 */
#include "tests/support/TestWorld.hpp"

#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/EventSystem.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/WebClient.hpp"

namespace dw {

// The headless platform with what a test brings in place of its own services, and with the
// two things a test asks of a frame that no scenario does: an exact input frame, and a frame
// that arrives late.
class TestWorld::WorldPlatform : public HeadlessPlatform {
public:
    explicit WorldPlatform(TestWorld::Options options) : options_(options), device_(1, options.runtime) {}

    PlatformServices services() override {
        PlatformServices s = HeadlessPlatform::services();
        s.device = &device_;
        if (options_.web) s.web = options_.web;
        if (options_.java) s.java = options_.java;
        return s;
    }
    bool beginFrame(FrameStart& frame) override {
        // A false return leaves the pending input and delay in place.
        if (!HeadlessPlatform::beginFrame(frame)) return false;
        // The exchange empties the slot, so the exact input serves one frame.
        if (exact_) frame.input = std::move(*std::exchange(exact_, std::nullopt));
        const double late = std::exchange(stall_, 0.0);
        // A delay lengthens one delta but shifts realtime for good: stall(2) adds 2 to the next
        // deltaSeconds and 2 to realtimeSeconds from then on.
        stalled_ += late;
        frame.deltaSeconds += late;
        frame.realtimeSeconds += stalled_;
        return true;
    }
    void afterFrame() override {
        HeadlessPlatform::afterFrame();
        if (options_.web) options_.web->poll();
    }

    HeadlessDevice& device() { return device_; }
    std::optional<InputFrame> exact_;
    double stall_ = 0;

private:
    TestWorld::Options options_;
    HeadlessDevice device_;
    double stalled_ = 0;
};

TestWorld::TestWorld() : TestWorld(Options()) {}

TestWorld::TestWorld(Options options) : platform_(std::make_unique<WorldPlatform>(options)) {
    if (!platform_->ready()) throw std::runtime_error("no headless platform: " + platform_->error());
    loop_ = std::make_unique<MainLoop>(*platform_);
    EventSystem::instance().install();
    // Lines logged before this point, including those from setup, are left out of takeLog.
    logSeen_ = Log::lineCount();
}

TestWorld::~TestWorld() {
    // The loop was built on the platform, so it goes first.
    loop_.reset();
    platform_.reset();
}

HeadlessPlatform& TestWorld::platform() { return *platform_; }

HeadlessDevice& TestWorld::device() { return platform_->device(); }

void TestWorld::frame() { loop_->step(); }

void TestWorld::frames(int n) {
    for (int i = 0; i < n; ++i) frame();
}

void TestWorld::frame(InputFrame input) {
    platform_->exact_ = std::move(input);
    frame();
}

// Calls before the same frame add up: 1 and then 2 make it 3 seconds late.
void TestWorld::stall(double seconds) { platform_->stall_ += seconds; }

std::vector<std::string> TestWorld::takeLog() {
    std::vector<std::string> lines;
    // The mark moves with each line copied, so a line is returned once.
    for (std::size_t count = Log::lineCount(); logSeen_ < count; ++logSeen_) lines.push_back(Log::lineAt(logSeen_));
    return lines;
}

}  // namespace dw
