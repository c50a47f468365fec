// Which components the frame calls and in what order: awake after the build, starts of
// components made or shown, updates of exactly the active ones, the kinds that declare no
// call, and trees made aside that join later.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Node.hpp"
#include "tests/engine/EngineJournal.hpp"

namespace dw {
namespace {

TEST_F(EngineTest, AwakeRunsAfterTheLayoutHasWiredFields) {
    struct Wired : Component {
        Node* target = nullptr;
        bool sawTarget = false;
        void awake() override { sawTarget = target != nullptr; }
    };
    Wired* wired = nullptr;
    Engine::instance().registerScene(0, "S", [&wired] {
        Node& root = Engine::instance().createRoot("root");
        wired = &root.addComponent<Wired>();
        wired->target = &root.createChild("later");
    });
    Engine::instance().loadSceneNow(0);
    ASSERT_NE(wired, nullptr);
    EXPECT_TRUE(wired->sawTarget);
}

TEST_F(EngineTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Component {
        bool spawned = false;
        void update() override {
            if (spawned) return;
            spawned = true;
            node().addComponent<Recorder>("Child");
        }
    };
    Engine::instance().createRoot("n").addComponent<Spawner>();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"Child.awake"}));
    journal.clear();
    frame();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "Child.start");
}

// The update pass lists only active components, yet behaves as if it visited them all in
// the order they were made: one that an earlier update shows updates in the same frame, one
// that an earlier update hides does not, and hidden ones come back when shown again.
TEST_F(EngineTest, UpdatesReachExactlyTheActiveComponentsInOrderAsTheyAreShownAndHidden) {
    struct Toggler : Component {
        Node* target = nullptr;
        int showAt = -1, hideAt = -1, frames = 0;
        void update() override {
            journal.push_back("T.update");
            ++frames;
            if (frames == showAt) target->setActive(true);
            if (frames == hideAt) target->setActive(false);
        }
    };
    struct Silent : Component {};  // the default update: dropped from the list after it
    Engine& e = Engine::instance();
    Node& root = e.createRoot("root");
    auto& toggler = root.createChild("toggler").addComponent<Toggler>();
    Node& later = root.createChild("later");
    later.addComponent<Recorder>("L");
    root.createChild("silent").addComponent<Silent>();
    Node& earlier = e.createRoot("hidden");
    earlier.setActive(false);
    earlier.addComponent<Recorder>("H");
    toggler.target = &later;
    later.setActive(false);
    toggler.showAt = 2;
    toggler.hideAt = 3;
    auto updates = [] {
        std::vector<std::string> u;
        for (auto& line : journal)
            if (line.find(".update") != std::string::npos) u.push_back(line);
        journal.clear();
        return u;
    };
    frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"T.update"}));
    frame();  // T shows L before L's turn: L starts next frame (start comes before update)
    EXPECT_EQ(updates(), (std::vector<std::string>{"T.update"}));
    frame();  // L started; T hides it before its turn this frame
    EXPECT_EQ(updates(), (std::vector<std::string>{"T.update"}));
    toggler.showAt = 4;
    frame();  // shown again in T's update: L, started already, updates this same frame
    EXPECT_EQ(updates(), (std::vector<std::string>{"T.update", "L.update"}));
    earlier.setActive(true);
    frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"T.update", "L.update", "H.update"}));
    later.getComponent<Recorder>()->setEnabled(false);
    frame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"T.update", "H.update"}));
}

// Components on hidden nodes start once shown, in the order they were made: one that an
// earlier start shows starts in the same frame when its turn is still to come, else in the
// next; one moved out from under a hidden node starts too.
TEST_F(EngineTest, HiddenComponentsStartWhenShownOrMovedOutInTheOrderTheyWereMade) {
    struct Shower : Component {
        std::vector<Node*> show;
        void start() override {
            journal.push_back("S.start");
            for (Node* n : show) n->setActive(true);
        }
    };
    Engine& e = Engine::instance();
    Node& before = e.createRoot("before");
    before.setActive(false);
    before.addComponent<Recorder>("Before");
    auto& shower = e.createRoot("shower").addComponent<Shower>();
    Node& after = e.createRoot("after");
    after.setActive(false);
    after.createChild("deep").addComponent<Recorder>("After");
    Node& hiddenParent = e.createRoot("hiddenParent");
    hiddenParent.setActive(false);
    Node& moved = hiddenParent.createChild("moved");
    moved.addComponent<Recorder>("Moved");
    auto starts = [] {
        std::vector<std::string> s;
        for (auto& line : journal)
            if (line.find(".start") != std::string::npos) s.push_back(line);
        journal.clear();
        return s;
    };
    frame();  // nothing hidden starts
    EXPECT_EQ(starts(), (std::vector<std::string>{"S.start"}));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_TRUE(starts().empty());
    shower.show = {&before, &after};
    // A second shower made now shows them in its start, next frame.
    auto& again = e.createRoot("again").addComponent<Shower>();
    again.show = {&before, &after};
    frame();  // "After" was made before "again": its turn has passed, so it waits a frame
    EXPECT_EQ(starts(), (std::vector<std::string>{"S.start"}));
    frame();
    EXPECT_EQ(starts(), (std::vector<std::string>{"Before.start", "After.start"}));
    moved.setParent(nullptr, false);
    frame();
    EXPECT_EQ(starts(), (std::vector<std::string>{"Moved.start"}));
}

// The same pass: a start shows a node whose component comes later in order.
TEST_F(EngineTest, AComponentShownByAnEarlierStartStartsInTheSameFrame) {
    struct Shower : Component {
        Node* show = nullptr;
        void start() override { show->setActive(true); }
    };
    Engine& e = Engine::instance();
    auto& shower = e.createRoot("shower").addComponent<Shower>();
    Node& later = e.createRoot("later");
    later.setActive(false);
    later.addComponent<Recorder>("Later");
    shower.show = &later;
    frame();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "Later.start"), journal.end());
}

// The engine leaves out kinds that declare none of its calls; a kind that declares only one
// of them (here each in turn, beside one that declares none) must still receive it.
struct OnlyAwake : Component {
    void awake() override { journal.push_back("awake"); }
};
struct OnlyStart : Component {
    void start() override { journal.push_back("start"); }
};
struct OnlyUpdate : Component {
    void update() override { journal.push_back("update"); }
};
struct OnlyDestroy : Component {
    void onDestroy() override { journal.push_back("onDestroy"); }
};
struct OnlyPause : Component {
    void onApplicationPause(bool paused) override { journal.push_back(paused ? "paused" : "resumed"); }
};
struct StartFromABase : OnlyStart {};
struct NoCalls : Component {};

TEST_F(EngineTest, AKindThatDeclaresOneCallGetsItAndOneThatDeclaresNoneIsLeftOut) {
    static_assert(Component::declaresNoCalls<NoCalls>());
    static_assert(!Component::declaresNoCalls<StartFromABase>());
    struct Case {
        std::function<void(Node&)> add;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {[](Node& n) { n.addComponent<OnlyAwake>(); }, {"awake"}},
        {[](Node& n) { n.addComponent<OnlyStart>(); }, {"start"}},
        {[](Node& n) { n.addComponent<StartFromABase>(); }, {"start"}},
        {[](Node& n) { n.addComponent<OnlyUpdate>(); }, {"update", "update"}},
        {[](Node& n) { n.addComponent<OnlyDestroy>(); }, {"onDestroy"}},
        {[](Node& n) { n.addComponent<OnlyPause>(); }, {"paused", "resumed"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        newRun();
        journal.clear();
        Node& root = Engine::instance().createRoot("root");
        root.addComponent<NoCalls>();
        cases[i].add(root);
        root.addComponent<NoCalls>();
        frame();
        frame();
        Engine::instance().pauseApplication(true);
        Engine::instance().pauseApplication(false);
        root.destroy();
        frame();
        EXPECT_EQ(journal, cases[i].expected);
    }
}

// The lines of the journal that end with this call ("start", "update").
std::vector<std::string> callsOf(const std::string& call) {
    std::vector<std::string> found;
    for (const std::string& line : journal)
        if (line.size() > call.size() && line.compare(line.size() - call.size(), call.size(), call) == 0 &&
            line[line.size() - call.size() - 1] == '.')
            found.push_back(line);
    return found;
}

TEST_F(EngineTest, ATreeMadeAsideIsInertUntilItJoinsAndThenRunsAsIfMadeAtTheJoin) {
    const std::vector<std::function<void(std::unique_ptr<Node>)>> joins = {
        [](std::unique_ptr<Node> tree) { Engine::instance().find("scene")->addChild(std::move(tree)); },
        [](std::unique_ptr<Node> tree) { Engine::instance().addRoot(std::move(tree)); },
    };
    for (size_t i = 0; i < joins.size(); ++i) {
        SCOPED_TRACE(i);
        newRun();
        journal.clear();
        Engine& e = Engine::instance();
        e.createRoot("scene").addComponent<Recorder>("Scene");
        e.beginAside();
        auto tree = std::make_unique<Node>("tree");
        tree->addComponent<Recorder>("Tree");
        tree->createChild("leaf").addComponent<Recorder>("Leaf");
        tree->markMadeAside(e.endAside());
        frame();
        frame();
        EXPECT_EQ(callsOf("awake"), (std::vector<std::string>{"Scene.awake"}));
        EXPECT_EQ(callsOf("start"), (std::vector<std::string>{"Scene.start"}));
        EXPECT_EQ(callsOf("update"), (std::vector<std::string>{"Scene.update", "Scene.update"}));

        // Made before the join, so it starts and updates before the tree.
        journal.clear();
        e.createRoot("later").addComponent<Recorder>("Later");
        joins[i](std::move(tree));
        EXPECT_EQ(journal, (std::vector<std::string>{"Later.awake", "Tree.awake", "Leaf.awake"}));
        journal.clear();
        frame();
        EXPECT_EQ(callsOf("start"), (std::vector<std::string>{"Later.start", "Tree.start", "Leaf.start"}));
        EXPECT_EQ(callsOf("update"),
                  (std::vector<std::string>{"Scene.update", "Later.update", "Tree.update", "Leaf.update"}));
        journal.clear();
        e.find("tree")->destroy();
        frame();
        EXPECT_EQ(callsOf("onDestroy"), (std::vector<std::string>{"Leaf.onDestroy", "Tree.onDestroy"}));
    }
}

TEST_F(EngineTest, ATreeMadeAsideAndDroppedBeforeJoiningCallsNothing) {
    Engine& e = Engine::instance();
    e.createRoot("scene").addComponent<Recorder>("Scene");
    e.beginAside();
    auto tree = std::make_unique<Node>("tree");
    Recorder& recorder = tree->addComponent<Recorder>("Tree");
    Handle<Recorder> handle = recorder.handle<Recorder>();
    tree->markMadeAside(e.endAside());
    frame();
    tree.reset();
    EXPECT_FALSE(handle);
    frame();
    EXPECT_FALSE(journal.empty());
    for (const std::string& line : journal) EXPECT_EQ(line.rfind("Scene.", 0), 0u) << line;
}

TEST_F(EngineTest, ATreeMadeAsideAndDestroyedBeforeItJoinsNeverJoinsAndIsSwept) {
    struct Case {
        const char* name;
        bool sweptBeforeJoin;
        bool asRoot;
    };
    for (Case c :
         {Case{"under a node, marked this frame", false, false}, Case{"under a node, after a sweep", true, false},
          Case{"as a root, marked this frame", false, true}, Case{"as a root, after a sweep", true, true}}) {
        SCOPED_TRACE(c.name);
        newRun();
        journal.clear();
        Engine& e = Engine::instance();
        Node& scene = e.createRoot("scene");
        e.beginAside();
        auto tree = std::make_unique<Node>("tree");
        tree->addComponent<Recorder>("Tree");
        tree->createChild("leaf").addComponent<Recorder>("Leaf");
        tree->markMadeAside(e.endAside());
        Handle<Node> handle = tree->handle();
        tree->destroy();
        if (c.sweptBeforeJoin) frame();
        if (c.asRoot)
            e.addRoot(std::move(tree));
        else
            scene.addChild(std::move(tree));
        EXPECT_EQ(e.find("tree"), nullptr);
        frame();
        EXPECT_FALSE(handle);
        EXPECT_EQ(journal, std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace dw
