// The frame order and the lifetime rules every controller of the game relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/Resources.hpp"
#include "tests/support/TestWorld.hpp"

namespace dw {
namespace {

std::vector<std::string> journal;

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

TEST_F(EngineTest, FrameOrderFollowsTheDocumentedPhases) {
    Engine& e = Engine::instance();
    e.registerScene(0, "Pinned", [] {
        Engine::instance().createRoot("a").addComponent<Recorder>("A");
        Engine::instance().createRoot("b").addComponent<Recorder>("B");
    });
    e.loadSceneNow(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.awake", "B.awake"}));
    journal.clear();

    frame();
    // start() of every new component before any update(); updates in creation order; the
    // sequence ran to its first wait inside start().
    EXPECT_EQ(journal, (std::vector<std::string>{"A.start", "A.sequence begins", "B.start", "B.sequence begins",
                                                 "A.update", "B.update"}));
    journal.clear();

    // Waits and delayed calls made in a frame resume in a later one: sequences first, then
    // delayed calls, then end-of-frame awaiters.
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.update", "B.update", "A.after nextFrame", "B.after nextFrame",
                                                 "A.delayed", "B.delayed", "A.endOfFrame", "B.endOfFrame"}));
}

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

TEST_F(EngineTest, SceneLoadDestroysPendingSequencesAndDelayedCallsButKeepsPersistentNodes) {
    struct Waiting : Component {
        void start() override {
            startCoroutine(Later(), "Later");
            invoke(&Waiting::Fire, 1.0, "Fire");
        }
        void Fire() { journal.push_back("fired"); }
        static Task Later() {
            co_await waitSeconds(1.0);
            journal.push_back("resumed");
        }
    };
    struct Survivor : Component {
        void start() override { startCoroutine(Later(), "Later"); }
        static Task Later() {
            co_await waitSeconds(1.0);
            journal.push_back("survivor resumed");
        }
    };
    Engine& e = Engine::instance();
    e.registerScene(0, "First", [] {
        Engine::instance().createRoot("waiting").addComponent<Waiting>();
        Node& keep = Engine::instance().createRoot("keep");
        keep.addComponent<Survivor>();
        keep.dontDestroyOnLoad();
    });
    e.registerScene(1, "Second", [] { Engine::instance().createRoot("fresh"); });
    e.loadSceneNow(0);
    frame();
    e.loadScene(1);
    EXPECT_NE(e.find("waiting"), nullptr) << "the load waits for the end of the frame";
    frame();
    EXPECT_EQ(e.find("waiting"), nullptr);
    EXPECT_NE(e.find("keep"), nullptr);
    EXPECT_NE(e.find("fresh"), nullptr);
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"survivor resumed"}));
}

TEST_F(EngineTest, LastSceneRequestOfAFrameWins) {
    Engine& e = Engine::instance();
    for (int i = 0; i < 3; ++i) e.registerScene(i, "S" + std::to_string(i), [] {});
    e.loadSceneNow(0);
    e.loadScene(1);
    e.loadScene(2);
    frame();
    EXPECT_EQ(e.activeSceneIndex(), 2);
}

TEST_F(EngineTest, DestroyIsMarkedAndSweptAtTheEndOfTheFrameAndHandlesTurnEmpty) {
    struct SelfDestruct : Component {
        void update() override {
            node().destroy();
            journal.push_back(node().isDestroyed() ? "marked" : "not marked");
        }
        void onDestroy() override { journal.push_back("onDestroy"); }
    };
    Node& n = Engine::instance().createRoot("n");
    n.addComponent<SelfDestruct>();
    Handle<Node> handle = n.handle();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"marked", "onDestroy"}));
    EXPECT_FALSE(handle);
}

TEST_F(EngineTest, DelayedDestroyWaitsItsTime) {
    Node& n = Engine::instance().createRoot("mark");
    n.destroy(2.0);
    Handle<Node> h = n.handle();
    for (int i = 0; i < 119; ++i) frame();
    EXPECT_TRUE(h);
    frame();
    EXPECT_FALSE(h);
}

TEST_F(EngineTest, ExceptionsEndOnlyTheCallThatThrewAndAreLoggedWithClassAndMethod) {
    struct Thrower : Component {
        int updates = 0;
        void start() override { startCoroutine(Fails(), "Fails"); }
        void update() override {
            ++updates;
            throw std::runtime_error("boom in update");
        }
        static Task Fails() {
            co_await nextFrame();
            throw std::runtime_error("boom in sequence");
        }
    };
    struct Bystander : Component {
        int updates = 0;
        void update() override { ++updates; }
    };
    Node& n = Engine::instance().createRoot("n");
    auto& thrower = n.addComponent<Thrower>();
    auto& bystander = n.addComponent<Bystander>();
    frame();
    frame();
    frame();
    EXPECT_EQ(thrower.updates, 3);
    EXPECT_EQ(bystander.updates, 3);
    auto lines = Log::lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error: Thrower.update: boom in update"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error: Thrower.Fails: boom in sequence"), lines.end());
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

TEST_F(EngineTest, FrameDeltaIsClampedSoALongStallDoesNotFastForwardWaits) {
    struct Waiter : Component {
        bool done = false;
        void start() override { startCoroutine(Wait(this), "Wait"); }
        static Task Wait(Waiter* self) {
            co_await waitSeconds(1.0);
            self->done = true;
        }
    };
    auto& w = Engine::instance().createRoot("w").addComponent<Waiter>();
    frame();
    world->stall(5.0 - TestWorld::frameSeconds);
    frame();  // a five-second stall counts as a third of a second
    EXPECT_FALSE(w.done);
    EXPECT_NEAR(Engine::instance().deltaTime(), 1.0 / 3, 1e-6);
}

}  // namespace
}  // namespace dw

namespace dw {
namespace {

// Marks a node for destruction in its update of the second frame, before the sequences and
// delayed calls of that frame are due.
struct Killer : Component {
    Node* victim = nullptr;
    bool messageDelivered = true;
    void update() override {
        if (Time::frameCount() != 2) return;
        victim->destroy();
        messageDelivered = Engine::instance().sendMessage("victim", "Ping");
    }
};

TEST_F(EngineTest, NothingOfANodeMarkedForDestructionRunsAfterTheMark) {
    Node& victim = Engine::instance().createRoot("victim");
    victim.addComponent<Recorder>("V").answer("Ping", [] { journal.push_back("V.ping"); });
    auto& killer = Engine::instance().createRoot("killer").addComponent<Killer>();
    killer.victim = &victim;
    frame();
    frame();
    frame();
    // Its sequence and its delayed call were due in the frame of the mark; neither ran, nor
    // did a message sent to it after the mark.
    EXPECT_EQ(journal, (std::vector<std::string>{"V.awake", "V.start", "V.sequence begins", "V.update", "V.update",
                                                 "V.onDestroy"}));
    EXPECT_FALSE(killer.messageDelivered);
    EXPECT_EQ(Engine::instance().find("victim"), nullptr);
}

TEST_F(EngineTest, MovingANodeUnderItselfOrItsOwnChildIsRefusedAndLogged) {
    Log::clear();
    Node& top = Engine::instance().createRoot("top");
    Node& middle = top.createChild("middle");
    Node& bottom = middle.createChild("bottom");
    top.setLocalScale({2, 2, 1});
    top.setParent(&bottom, true);
    top.setParent(&top, false);
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(bottom.parent(), &middle);
    EXPECT_EQ(Engine::instance().rootIndex(&top), 0);
    EXPECT_EQ(bottom.worldScale().x, 2.0f);  // a walk up the parents ends
    std::vector<std::string> lines = Log::lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error: node top cannot be moved under its own child bottom"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error: node top cannot be moved under itself"), lines.end());
}

bool logged(const std::string& line) {
    std::vector<std::string> lines = Log::lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(EngineTest, ATreeAddedUnderItselfOrItsOwnChildIsRefusedLoggedAndSwept) {
    Log::clear();
    auto top = std::make_unique<Node>("top");
    Node* topRaw = top.get();
    top->setLocalScale({2, 2, 1});
    Node& bottom = top->createChild("middle").createChild("bottom");
    Handle<Node> topHandle = topRaw->handle();
    Node& back = bottom.addChild(std::move(top));
    // Checked without a walk up the parents, which a loop would never end.
    ASSERT_EQ(topRaw->parent(), nullptr);
    EXPECT_EQ(&back, topRaw);
    EXPECT_EQ(bottom.childCount(), 0);
    EXPECT_EQ(bottom.worldScale().x, 2.0f);
    EXPECT_TRUE(logged("error: node top cannot be added under its own child bottom"));

    auto alone = std::make_unique<Node>("alone");
    Node* aloneRaw = alone.get();
    aloneRaw->addChild(std::move(alone));
    ASSERT_EQ(aloneRaw->parent(), nullptr);
    EXPECT_EQ(aloneRaw->childCount(), 0);
    EXPECT_TRUE(logged("error: node alone cannot be added under itself"));
    frame();
    EXPECT_FALSE(topHandle);  // given up by its holder, freed at the sweep
}

TEST_F(EngineTest, NothingRunsOnANodeTakenOutOfTheSceneUntilItReturns) {
    Engine& e = Engine::instance();
    Node& scene = e.createRoot("scene");
    scene.createChild("started").addComponent<Recorder>("S");
    frame();
    // S has started: its sequence waits a frame and its delayed call is due next frame.
    // N never started: it was taken out before its first frame.
    Node& fresh = scene.createChild("fresh");
    fresh.addComponent<Recorder>("N");
    std::unique_ptr<Node> started = scene.child(0)->detach();
    std::unique_ptr<Node> unstarted = fresh.detach();
    journal.clear();
    frame();
    frame();
    e.pauseApplication(true);
    EXPECT_EQ(journal, std::vector<std::string>{});

    scene.addChild(std::move(started));
    e.addRoot(std::move(unstarted));
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"N.start", "N.sequence begins", "S.update", "N.update",
                                                 "S.after nextFrame", "S.delayed", "S.endOfFrame"}));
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

TEST_F(EngineTest, AWaitConditionIsNeverAskedOnceItsNodeIsMarkedOrOutOfTheScene) {
    static int asked;
    struct Poller : Component {
        void start() override { startCoroutine(Wait(), "Wait"); }
        static Task Wait() {
            co_await waitUntil([] {
                ++asked;
                return false;
            });
        }
    };
    for (bool destroyIt : {true, false}) {
        SCOPED_TRACE(destroyIt ? "marked for destruction" : "taken out of the scene");
        newRun();
        asked = 0;
        Node& node = Engine::instance().createRoot("poller");
        Poller& poller = node.addComponent<Poller>();
        frame();
        frame();
        const int polled = asked;
        frame();
        ASSERT_GT(asked, polled);  // asked every frame while the node is in play
        const int beforeMark = asked;
        std::unique_ptr<Node> out;
        if (destroyIt)
            node.destroy();
        else
            out = Engine::instance().takeRoot(&node);
        Handle<Poller> handle = poller.handle<Poller>();
        frame();
        frame();
        EXPECT_EQ(asked, beforeMark);
        EXPECT_EQ(static_cast<bool>(handle), !destroyIt);
    }
}

TEST_F(EngineTest, AThrowingTemplateFactoryStillEndsItsBuild) {
    Resources::instance().registerTemplate("ThrowsHalfway", [] {
        auto node = std::make_unique<Node>("half");
        node->addComponent<Recorder>("Half");
        throw std::runtime_error("factory failed");
        return node;
    });
    EXPECT_THROW(Resources::instance().instantiate("ThrowsHalfway"), std::runtime_error);
    // Outside a build a component wakes as it is made.
    Engine::instance().createRoot("after").addComponent<Recorder>("After");
    EXPECT_EQ(journal, std::vector<std::string>{"After.awake"});
}

}  // namespace
}  // namespace dw
