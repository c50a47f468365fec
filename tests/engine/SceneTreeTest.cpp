// The scene tree alone: finding nodes by name and path, which roots go with a scene, a root
// refused for being destroyed, a tree taken out of play, and scene requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Node.hpp"
#include "engine/SceneTree.hpp"

namespace dw {
namespace {

// These tests drive a SceneTree directly, with bare nodes and no engine loop. Each hands its roots
// over with add or createRoot and keeps raw pointers to compare with what find, take and indexOf
// return. Ownership comes back through take, takeLeaving and takeRefused, so a test must hold the
// returned tree while it still looks at its nodes.
std::unique_ptr<Node> tree(const std::string& root, const std::vector<std::string>& children) {
    auto node = std::make_unique<Node>(root);
    for (const std::string& child : children) node->addChild(std::make_unique<Node>(child));
    return node;
}

TEST(SceneTree, FindTakesTheFirstNodeOfANameDepthFirstHiddenOrNotThenThePathBelowIt) {
    SceneTree scene;
    Node* first = scene.add(tree("Canvas", {"Panel", "Button"}));
    Node* second = scene.add(tree("Board", {"Panel"}));
    first->child(0)->addChild(std::make_unique<Node>("Close"));
    first->child(0)->setActive(false);
    struct Case {
        const char* path;
        Node* expected;
    };
    // "Panel" sits under both roots, so its row fixes the search order, and "Panel/Close" shows
    // that a hidden node can also begin a path. "Board/Close" is null although a Close exists
    // under Canvas: the rest of a path is looked up only below the node its first name found.
    const Case cases[] = {
        {"Canvas", first},
        {"Panel", first->child(0)},  // the first root's, though hidden
        {"Board", second},
        {"Panel/Close", first->child(0)->child(0)},
        {"Board/Panel", second->child(0)},
        {"Board/Close", nullptr},
        {"Nowhere", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(scene.find(c.path), c.expected) << c.path;
}

TEST(SceneTree, AKeptRootStaysWhenTheSceneGoesAndADestroyedOneIsRefusedUntilTheSweep) {
    SceneTree scene;
    scene.createRoot("Kept").dontDestroyOnLoad();
    scene.createRoot("Leaves");
    auto dead = std::make_unique<Node>("Dead");
    dead->addChild(std::make_unique<Node>("Child"));
    dead->destroy();
    // The null return does not hand the tree back: add has taken it, and it waits for takeRefused.
    EXPECT_EQ(scene.add(std::move(dead)), nullptr);
    EXPECT_EQ(scene.find("Dead"), nullptr);

    std::vector<std::unique_ptr<Node>> leaving = scene.takeLeaving();
    ASSERT_EQ(leaving.size(), 1u);
    EXPECT_EQ(leaving[0]->name(), "Leaves");
    ASSERT_EQ(scene.roots().size(), 1u);
    EXPECT_EQ(scene.roots()[0]->name(), "Kept");

    std::vector<std::unique_ptr<Node>> refused = scene.takeRefused();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_TRUE(refused[0]->isDestroyed());
    // The child had no destroy call of its own; it is out of play through its root.
    EXPECT_TRUE(SceneTree::outOfPlay(refused[0]->child(0)));
    EXPECT_TRUE(scene.takeRefused().empty());
}

TEST(SceneTree, ATreeTakenOutIsOutOfPlayAndAHiddenOneIsInPlayButNotShown) {
    SceneTree scene;
    Node* root = scene.add(tree("Root", {"Child"}));
    Node* child = root->child(0);
    EXPECT_FALSE(SceneTree::outOfPlay(child));
    EXPECT_TRUE(SceneTree::shownAndAlive(child));
    // Only the root is hidden, so shownAndAlive has to take the parents into account, while
    // outOfPlay ignores visibility.
    root->setActive(false);
    EXPECT_FALSE(SceneTree::outOfPlay(child));
    EXPECT_FALSE(SceneTree::shownAndAlive(child));
    root->setActive(true);
    // "out" keeps the tree alive, so root and child remain valid pointers for the checks below.
    std::unique_ptr<Node> out = scene.take(root);
    ASSERT_EQ(out.get(), root);
    EXPECT_EQ(scene.indexOf(root), -1);
    EXPECT_TRUE(SceneTree::outOfPlay(child));
    EXPECT_FALSE(SceneTree::shownAndAlive(child));
    EXPECT_EQ(scene.take(root), nullptr);
}

TEST(SceneTree, AnIndexRegisteredAgainIsReplacedAndTheLastLoadRequestWins) {
    SceneTree scene;
    scene.registerScene(1, "Old", [] {});
    scene.registerScene(1, "Home", [] {});
    scene.registerScene(2, "Levels", [] {});
    ASSERT_NE(scene.scene(1), nullptr);
    EXPECT_EQ(scene.scene(1)->name, "Home");
    EXPECT_EQ(scene.scene(3), nullptr);
    EXPECT_EQ(scene.activeName(), "");
    scene.activate(2);
    EXPECT_EQ(scene.activeName(), "Levels");
    EXPECT_EQ(scene.loads(), 1);
    // There is one pending request, not a queue: 2 overwrites 1, and taking it leaves -1 for none.
    scene.requestLoad(1);
    scene.requestLoad(2);
    EXPECT_TRUE(scene.loadRequested());
    EXPECT_EQ(scene.takeRequest(), 2);
    EXPECT_FALSE(scene.loadRequested());
    EXPECT_EQ(scene.takeRequest(), -1);
}

}  // namespace
}  // namespace dw
