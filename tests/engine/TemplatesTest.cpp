// Trees made by name: a scene root that wakes whole, a tree made aside that stays unknown
// until it joins, and a name nobody registered.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Templates.hpp"
#include "tests/support/TestWorld.hpp"

namespace dw {
namespace {

std::vector<std::string> journal;

// Says at awake how many children its node had by then: a factory adds them after the
// component, so a tree woken too early shows fewer.
class ChildCounter : public Component {
public:
    void awake() override { journal.push_back("awake with " + std::to_string(node().childCount())); }
    void start() override { journal.push_back("start"); }
};

std::unique_ptr<Node> card() {
    auto root = std::make_unique<Node>("Card");
    root->addComponent<ChildCounter>();
    root->addChild(std::make_unique<Node>("Face"));
    root->addChild(std::make_unique<Node>("Back"));
    return root;
}

TEST(Templates, ARootWakesWhenItsTreeIsCompleteAndATreeMadeAsideWaitsToJoin) {
    Log::setEchoToStderr(false);
    journal.clear();
    TestWorld world;
    Templates templates;
    templates.add("Card", card);

    Node* root = templates.instantiate("Card");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Engine::instance().rootIndex(root), 0);
    EXPECT_EQ(journal, std::vector<std::string>{"awake with 2"});

    journal.clear();
    std::unique_ptr<Node> aside = templates.instantiateAside("Card");
    ASSERT_NE(aside, nullptr);
    world.frame();
    EXPECT_EQ(journal, std::vector<std::string>{"start"});  // the scene's card alone
    journal.clear();
    Engine::instance().addRoot(std::move(aside));
    world.frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"awake with 2", "start"}));
}

TEST(Templates, ANameNotRegisteredMakesNothingAndSaysSo) {
    Log::setEchoToStderr(false);
    TestWorld world;
    Templates templates;
    EXPECT_EQ(templates.instantiate("Nobody"), nullptr);
    EXPECT_EQ(templates.instantiateAside("Nobody"), nullptr);
    EXPECT_TRUE(Engine::instance().roots().empty());
    std::vector<std::string> said = world.takeLog();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_NE(said[0].find("template Nobody is not registered"), std::string::npos) << said[0];
}

}  // namespace
}  // namespace dw
