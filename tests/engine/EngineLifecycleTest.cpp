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
#include "tests/engine/EngineJournal.hpp"
#include "tests/support/TestWorld.hpp"

namespace dw {
namespace {

// The scene build wakes both components before a frame has run. Two further frames then show the
// whole order: start and update in the first, resumed waits in the second.
TEST_F(EngineTest, FrameOrderFollowsTheDocumentedPhases) {
    Engine& e = Engine::instance();
    e.registerScene(0, "Pinned", [] {
        Engine::instance().createRoot("a").addComponent<Recorder>("A");
        Engine::instance().createRoot("b").addComponent<Recorder>("B");
    });
    e.loadSceneNow(0);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.awake", "B.awake"}));
    // Emptied before the frame, so the next comparison covers what that frame alone did.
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

// Both components wait one second, and only the node marked to persist may see that wait end. The
// old scene's sequence and delayed call must both go with their node.
TEST_F(EngineTest, SceneLoadDestroysPendingSequencesAndDelayedCallsButKeepsPersistentNodes) {
    struct Waiting : Component {
        void start() override {
            startCoroutine(Later(), "Later");
            invoke(&Waiting::Fire, 1.0, "Fire");
        }
        void Fire() { journal.push_back("fired"); }
        static Task Later() {
            // The task holds no pointer to its component, so a wrong resume after the load would
            // show as an extra journal line instead of touching a freed object.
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
    // This frame runs start, so the waits are already pending when the load is asked for.
    frame();
    e.loadScene(1);
    EXPECT_NE(e.find("waiting"), nullptr) << "the load waits for the end of the frame";
    frame();
    EXPECT_EQ(e.find("waiting"), nullptr);
    EXPECT_NE(e.find("keep"), nullptr);
    EXPECT_NE(e.find("fresh"), nullptr);
    // 120 frames of 1/60 s are two seconds, twice the wait, so a call that had outlived the load
    // would have come due by now.
    for (int i = 0; i < 120; ++i) frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"survivor resumed"}));
}

TEST_F(EngineTest, LastSceneRequestOfAFrameWins) {
    Engine& e = Engine::instance();
    // The builds are empty, so the active scene's index is what tells which request won.
    for (int i = 0; i < 3; ++i) e.registerScene(i, "S" + std::to_string(i), [] {});
    e.loadSceneNow(0);
    e.loadScene(1);
    e.loadScene(2);
    frame();
    EXPECT_EQ(e.activeSceneIndex(), 2);
}

// A component destroys its own node while its update is running. The node has to stay usable until
// that update returns, so the mark comes first and onDestroy follows at the end of the same frame.
TEST_F(EngineTest, DestroyIsMarkedAndSweptAtTheEndOfTheFrameAndHandlesTurnEmpty) {
    struct SelfDestruct : Component {
        void update() override {
            node().destroy();
            // Reads the node after destroy(), which works because the node is only marked here and
            // not yet freed.
            journal.push_back(node().isDestroyed() ? "marked" : "not marked");
        }
        void onDestroy() override { journal.push_back("onDestroy"); }
    };
    Node& n = Engine::instance().createRoot("n");
    n.addComponent<SelfDestruct>();
    // Taken before the frame because the reference n dangles after the sweep; from then on only
    // the handle may be asked.
    Handle<Node> handle = n.handle();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"marked", "onDestroy"}));
    EXPECT_FALSE(handle);
}

TEST_F(EngineTest, DelayedDestroyWaitsItsTime) {
    Node& n = Engine::instance().createRoot("mark");
    n.destroy(2.0);
    Handle<Node> h = n.handle();
    // 119 frames of 1/60 s make about 1.98 s, just short of the two seconds, so the node must
    // still be there; the 120th frame reaches them.
    for (int i = 0; i < 119; ++i) frame();
    EXPECT_TRUE(h);
    frame();
    EXPECT_FALSE(h);
}

// The update throws in each of the three frames, the sequence once, in the second frame. The
// component must go on being updated, and its neighbour on the same node must not miss a turn.
TEST_F(EngineTest, ExceptionsEndOnlyTheCallThatThrewAndAreLoggedWithClassAndMethod) {
    struct Thrower : Component {
        int updates = 0;
        void start() override { startCoroutine(Fails(), "Fails"); }
        void update() override {
            // Counted before the throw, so the total shows how often update was entered, not how
            // often it finished.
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
    // Added after the thrower, so its update comes later in the same pass and would be skipped if
    // the exception ended the pass.
    auto& bystander = n.addComponent<Bystander>();
    frame();
    frame();
    frame();
    EXPECT_EQ(thrower.updates, 3);
    EXPECT_EQ(bystander.updates, 3);
    auto lines = Log::lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error: Thrower.update: boom in update"), lines.end());
    // The method part of the line is the name given to startCoroutine, here "Fails".
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error: Thrower.Fails: boom in sequence"), lines.end());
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
    // One frame's length is taken off because the frame that follows adds its own step, which
    // brings the gap to five seconds.
    world->stall(5.0 - TestWorld::frameSeconds);
    frame();  // a five-second stall counts as a third of a second
    // Had all five seconds counted, the one-second wait would have ended in this frame; a third of
    // a second leaves it pending.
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
    // Starts as true so that the test fails if the send in update is never reached.
    bool messageDelivered = true;
    void update() override {
        // The first frame counts as 1. The check also keeps the third frame from using victim,
        // which the sweep of the second has freed by then.
        if (Time::frameCount() != 2) return;
        victim->destroy();
        // Sent while the node is marked but not yet swept, so the refusal must come from the mark
        // and not from the node being gone.
        messageDelivered = Engine::instance().sendMessage("victim", "Ping");
    }
};

TEST_F(EngineTest, NothingOfANodeMarkedForDestructionRunsAfterTheMark) {
    Node& victim = Engine::instance().createRoot("victim");
    // The answer is registered, so a delivered message would leave a "V.ping" line in the journal.
    victim.addComponent<Recorder>("V").answer("Ping", [] { journal.push_back("V.ping"); });
    // Made after the victim, so in the second frame the victim updates before it is marked. That
    // is why the journal holds two "V.update" lines.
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
    // Lines left by earlier tests could otherwise satisfy the searches below.
    Log::clear();
    Node& top = Engine::instance().createRoot("top");
    Node& middle = top.createChild("middle");
    Node& bottom = middle.createChild("bottom");
    // The scale gives the walk up the parents a result to check: 2 for top times 1 for middle and
    // for bottom is 2.
    top.setLocalScale({2, 2, 1});
    top.setParent(&bottom, true);
    top.setParent(&top, false);
    EXPECT_EQ(top.parent(), nullptr);
    EXPECT_EQ(bottom.parent(), &middle);
    // A refused move must leave the node where it was, still the first root.
    EXPECT_EQ(Engine::instance().rootIndex(&top), 0);
    EXPECT_EQ(bottom.worldScale().x, 2.0f);  // a walk up the parents ends
    std::vector<std::string> lines = Log::lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error: node top cannot be moved under its own child bottom"),
              lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "error: node top cannot be moved under itself"), lines.end());
}

// Compares whole lines, the "error: " prefix included, so a changed wording fails the test.
bool logged(const std::string& line) {
    std::vector<std::string> lines = Log::lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Here the tree is handed over by its owning pointer. Accepting it would make the tree own itself,
// so addChild has to refuse and still deal with the node it was given.
TEST_F(EngineTest, ATreeAddedUnderItselfOrItsOwnChildIsRefusedLoggedAndSwept) {
    Log::clear();
    auto top = std::make_unique<Node>("top");
    // The owning pointer is empty after the move below, so the checks go through this one; the
    // refused node lives until the next sweep.
    Node* topRaw = top.get();
    top->setLocalScale({2, 2, 1});
    Node& bottom = top->createChild("middle").createChild("bottom");
    Handle<Node> topHandle = topRaw->handle();
    Node& back = bottom.addChild(std::move(top));
    // Checked without a walk up the parents, which a loop would never end.
    ASSERT_EQ(topRaw->parent(), nullptr);
    // Even when refused, the call returns the node it was given, so the caller's reference stays
    // valid until the sweep.
    EXPECT_EQ(&back, topRaw);
    EXPECT_EQ(bottom.childCount(), 0);
    EXPECT_EQ(bottom.worldScale().x, 2.0f);
    EXPECT_TRUE(logged("error: node top cannot be added under its own child bottom"));

    auto alone = std::make_unique<Node>("alone");
    Node* aloneRaw = alone.get();
    // Called through the raw pointer because the owning one is given away in the same expression.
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
    // detach hands ownership to the caller, so these two locals keep the nodes alive while they
    // are out of the scene.
    std::unique_ptr<Node> started = scene.child(0)->detach();
    std::unique_ptr<Node> unstarted = fresh.detach();
    // Drops the lines of the first frame and N's awake, which ran when it was added.
    journal.clear();
    frame();
    frame();
    e.pauseApplication(true);
    EXPECT_EQ(journal, std::vector<std::string>{});

    // One node comes back as a child and the other as a root, so both ways of returning are
    // covered.
    scene.addChild(std::move(started));
    e.addRoot(std::move(unstarted));
    frame();
    // S is not started a second time: it picks up its old wait and delayed call, while N gets its
    // first start. S updates first because it was made first.
    EXPECT_EQ(journal, (std::vector<std::string>{"N.start", "N.sequence begins", "S.update", "N.update",
                                                 "S.after nextFrame", "S.delayed", "S.endOfFrame"}));
}

TEST_F(EngineTest, AWaitConditionIsNeverAskedOnceItsNodeIsMarkedOrOutOfTheScene) {
    // Static because a member function of a local class cannot use the enclosing function's
    // ordinary variables.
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
        // The count must grow over the next frame; without that proof of polling, an unchanged
        // count later would mean nothing.
        const int polled = asked;
        frame();
        ASSERT_GT(asked, polled);  // asked every frame while the node is in play
        const int beforeMark = asked;
        // Declared outside the branch so that a node taken out lives to the end of this pass;
        // otherwise it would be freed at once and its handle would be empty.
        std::unique_ptr<Node> out;
        if (destroyIt)
            node.destroy();
        else
            out = Engine::instance().takeRoot(&node);
        Handle<Poller> handle = poller.handle<Poller>();
        frame();
        frame();
        EXPECT_EQ(asked, beforeMark);
        // A marked node has been swept by now, so its handle is empty; a node taken out is still
        // owned here, so its handle holds.
        EXPECT_EQ(static_cast<bool>(handle), !destroyIt);
    }
}

// Components made during a build are not woken until it ends. If the exception left the build
// open, "After" would stay silent; "Half" goes away with its node and never wakes.
TEST_F(EngineTest, AThrowingTemplateFactoryStillEndsItsBuild) {
    Resources::instance().registerTemplate("ThrowsHalfway", [] {
        auto node = std::make_unique<Node>("half");
        node->addComponent<Recorder>("Half");
        throw std::runtime_error("factory failed");
        // Never reached, but it gives the lambda its return type, which would otherwise be void.
        return node;
    });
    EXPECT_THROW(Resources::instance().instantiate("ThrowsHalfway"), std::runtime_error);
    // Outside a build a component wakes as it is made.
    Engine::instance().createRoot("after").addComponent<Recorder>("After");
    EXPECT_EQ(journal, std::vector<std::string>{"After.awake"});
}

}  // namespace
}  // namespace dw
