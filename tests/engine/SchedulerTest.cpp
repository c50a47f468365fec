// The scheduler on its own: when delayed calls run, in which order, and what holds them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.hpp"
#include "engine/Scheduler.hpp"

namespace dw {
namespace {

bool nodeInPlay = true;
bool inPlay(const Node*) { return nodeInPlay; }

struct SchedulerTest : ::testing::Test {
    void SetUp() override { nodeInPlay = true; }
    Scheduler scheduler{inPlay};
    std::vector<std::string> ran;
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    void later(const std::string& name, double due, long frame, const Node* node = nullptr) {
        scheduler.call(
            owner, node, name, [this, name] { ran.push_back(name); }, due, frame);
    }
};

TEST_F(SchedulerTest, ACallRunsFromTheFrameAfterItWasAskedOnceDueAndInTheOrderItFellDue) {
    later("b", 0.5, 1);
    later("a", 0.2, 1);
    later("now", 0.0, 1);
    scheduler.runDue(1.0, 1);  // the frame that asked: nothing yet, however due
    EXPECT_TRUE(ran.empty());
    scheduler.runDue(0.2 - Scheduler::timeTolerance / 2, 2);  // rounding does not cost a frame
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "a"}));
    scheduler.runDue(0.49, 3);
    EXPECT_EQ(ran.size(), 2u);
    scheduler.runDue(0.5, 4);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "a", "b"}));
    scheduler.runDue(9, 5);  // each runs once
    EXPECT_EQ(ran.size(), 3u);
}

TEST_F(SchedulerTest, ACallOfANodeOutOfPlayWaitsForItsReturnAndOneWhoseOwnerDiedIsDropped) {
    Node node("held");
    later("held", 0.1, 1, &node);
    nodeInPlay = false;
    scheduler.runDue(1, 2);
    EXPECT_TRUE(ran.empty());
    nodeInPlay = true;
    scheduler.runDue(1.1, 3);
    EXPECT_EQ(ran, std::vector<std::string>{"held"});

    later("orphan", 0.1, 3);
    owner.reset();
    scheduler.runDue(2, 4);
    EXPECT_EQ(ran, std::vector<std::string>{"held"});
}

}  // namespace
}  // namespace dw
