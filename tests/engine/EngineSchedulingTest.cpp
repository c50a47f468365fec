// Waits count game time in whole frames; delayed calls chain; messages arrive by name.
#include <gtest/gtest.h>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "tests/support/TestWorld.hpp"

namespace dw {
namespace {

// The world is a member, and the test library makes a new fixture for each test, so frame numbers
// start afresh and can be compared with fixed values.
class SchedulingTest : public ::testing::Test {
protected:
    void SetUp() override { Log::setEchoToStderr(false); }
    void frames(int n) { world.frames(n); }

    TestWorld world;
};

struct Stepper : Component {
    std::vector<long> at;
    void Tick() {
        at.push_back(Time::frameCount());
        // Only the first call chains another, so a complete run leaves exactly two entries.
        if (at.size() == 1) invoke(&Stepper::Tick, 0.6, "Tick");
    }
};

TEST_F(SchedulingTest, WaitsResumeOnTheFrameTheirTimeIsReached) {
    struct Waiter : Component {
        // Stays at -1 if the wait never ends, which no frame number can match.
        long resumedAt = -1;
        void start() override { startCoroutine(Wait(this), "Wait"); }
        static Task Wait(Waiter* self) {
            co_await waitSeconds(0.45);
            self->resumedAt = Time::frameCount();
        }
    };
    auto& w = Engine::instance().createRoot("w").addComponent<Waiter>();
    frames(40);
    // Started in frame 1; 0.45 s is 27 frames of 1/60 s.
    EXPECT_EQ(w.resumedAt, 28);
}

TEST_F(SchedulingTest, DelayedCallsChainAndDieWithTheirComponent) {
    Node& n = Engine::instance().createRoot("n");
    auto& s = n.addComponent<Stepper>();
    // Asked for before the first frame, so the delay counts from time zero: 0.2 s is 12 frames,
    // and the call lands in frame 12.
    s.invoke(&Stepper::Tick, 0.2, "Tick");
    // Long enough to expose a wrong third call, which would come at frame 48 + 36 = 84.
    frames(90);
    ASSERT_EQ(s.at.size(), 2u);
    EXPECT_EQ(s.at[0], 12);       // 0.2 s
    EXPECT_EQ(s.at[1], 12 + 36);  // then 0.6 s

    Node& m = Engine::instance().createRoot("m");
    auto& gone = m.addComponent<Stepper>();
    gone.invoke(&Stepper::Tick, 0.2, "Tick");
    // Destroyed with the call still pending; the 30 frames below run well past the 12 it needed.
    m.destroy();
    frames(30);  // must not touch the destroyed component
    SUCCEED();
}

TEST_F(SchedulingTest, WaitUntilResumesWhenItsConditionHolds) {
    struct Poller : Component {
        bool flag = false;
        bool resumed = false;
        void start() override { startCoroutine(Wait(this), "Wait"); }
        static Task Wait(Poller* self) {
            co_await waitUntil([self] { return self->flag; });
            self->resumed = true;
        }
    };
    auto& p = Engine::instance().createRoot("p").addComponent<Poller>();
    frames(5);
    EXPECT_FALSE(p.resumed);
    // Set between frames, so the very next one must ask the condition again and resume in that
    // same frame.
    p.flag = true;
    frames(1);
    EXPECT_TRUE(p.resumed);
}

TEST_F(SchedulingTest, MessagesReachTheNamedActiveNode) {
    struct Listener : Component {
        int got = 0;
        void awake() override {
            // Registered in awake, which runs as the component is added, so the messages below
            // need no frame first.
            answer("VideoAdsCallBack", [this] { ++got; });
        }
    };
    auto& l = Engine::instance().createRoot("Nimbadeck").addComponent<Listener>();
    EXPECT_TRUE(Engine::instance().sendMessage("Nimbadeck", "VideoAdsCallBack"));
    EXPECT_FALSE(Engine::instance().sendMessage("Nimbadeck", "Unknown"));
    EXPECT_FALSE(Engine::instance().sendMessage("Nobody", "VideoAdsCallBack"));
    // The two refused sends must not have reached the listener.
    EXPECT_EQ(l.got, 1);
}

}  // namespace
}  // namespace dw
