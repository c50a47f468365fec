// Messages by name: who receives one, and what is said of one nobody answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Messages.hpp"
#include "engine/Node.hpp"
#include "tests/support/TestWorld.hpp"

namespace dw {
namespace {

std::vector<std::string> heard;

// Its answer is registered in awake(), which runs within addComponent: the tests send without
// running a frame in between.
struct Listener : Component {
    std::string tag;
    explicit Listener(std::string t) : tag(std::move(t)) {}
    void awake() override {
        answer("VideoAdsCallBack", [this] { heard.push_back(tag); });
    }
};
struct Deaf : Component {};

struct MessagesTest : ::testing::Test {
    void SetUp() override {
        heard.clear();
        Log::setEchoToStderr(false);
    }
    TestWorld world;
    // An instance of the test's own, so the names it remembers as unanswered start empty.
    Messages messages;
    const std::vector<std::unique_ptr<Node>>& roots() { return Engine::instance().roots(); }
};

TEST_F(MessagesTest, TheFirstActiveNodeOfTheNameAnswersThroughItsFirstAnsweringComponent) {
    Engine& e = Engine::instance();
    Node& hidden = e.createRoot("Nimbadeck");
    hidden.addComponent<Listener>("hidden");
    // Hidden after its listener was added, so the answer is in place and just the inactive node
    // keeps it silent.
    hidden.setActive(false);
    Node& gone = e.createRoot("Nimbadeck");
    gone.addComponent<Listener>("destroyed");
    // No frame runs before the send, so a node marked as destroyed must be passed over at once.
    gone.destroy();
    Node& holder = e.createRoot("Holder");
    // Found before the later root of the same name: the search goes down into a root's children
    // before the next root.
    Node& inner = holder.createChild("Nimbadeck");
    inner.addComponent<Deaf>();
    inner.addComponent<Listener>("first");
    inner.addComponent<Listener>("second");
    e.createRoot("Nimbadeck").addComponent<Listener>("later root");

    EXPECT_TRUE(messages.send(roots(), "Nimbadeck", "VideoAdsCallBack"));
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    // Below a hidden parent a node is not active either.
    holder.setActive(false);
    EXPECT_TRUE(messages.send(roots(), "Nimbadeck", "VideoAdsCallBack"));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "later root"}));
    // False both for a node whose components do not answer the name and for no such node.
    EXPECT_FALSE(messages.send(roots(), "Nimbadeck", "Unknown"));
    EXPECT_FALSE(messages.send(roots(), "Nobody", "VideoAdsCallBack"));
}

TEST_F(MessagesTest, AnUnansweredNameIsLoggedOnceAndMadeUpNamesStopBeingRemembered) {
    world.takeLog();
    // Missing takes one place, so maxUnansweredNames - 1 made-up names get a line and 11 do not.
    // The first of those writes the count line and the other ten add none, which makes
    // maxUnansweredNames + 1 lines.
    for (size_t i = 0; i < Messages::maxUnansweredNames + 10; ++i) {
        messages.send(roots(), "Nimbadeck", "Missing");
        messages.send(roots(), "Nimbadeck", "Made" + std::to_string(i));
    }
    std::vector<std::string> lines = world.takeLog();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "warning: message Missing found no receiver on Nimbadeck"), 1);
    // One line each for the names it had room for, and one count for every other message.
    EXPECT_EQ(lines.size(), Messages::maxUnansweredNames + 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "warning: messages without a receiver: 1 not logged one by one"),
              1);
}

}  // namespace
}  // namespace dw
