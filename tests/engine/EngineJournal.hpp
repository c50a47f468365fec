#pragma once
// The engine tests' shared fixture: a run of its own per test, and a component that writes
// every call it receives into a journal, so a test reads the order things happened in.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "tests/support/TestWorld.hpp"

namespace dw {

inline std::vector<std::string> journal;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void awake() override { journal.push_back(tag_ + ".awake"); }
    void start() override {
        journal.push_back(tag_ + ".start");
        startCoroutine(Sequence(tag_), "Sequence");
        invoke(&Recorder::Delayed, 0.0, "Delayed");
    }
    void update() override { journal.push_back(tag_ + ".update"); }
    void onDestroy() override { journal.push_back(tag_ + ".onDestroy"); }

private:
    void Delayed() { journal.push_back(tag_ + ".delayed"); }
    static Task Sequence(std::string tag) {
        journal.push_back(tag + ".sequence begins");
        co_await nextFrame();
        journal.push_back(tag + ".after nextFrame");
        co_await endOfFrame();
        journal.push_back(tag + ".endOfFrame");
    }
    std::string tag_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        Log::setEchoToStderr(false);
    }
    // A case of a table starts a run of its own.
    void newRun() { world.emplace(); }
    void frame() { world->frame(); }

    std::optional<TestWorld> world{std::in_place};
};

}  // namespace dw
