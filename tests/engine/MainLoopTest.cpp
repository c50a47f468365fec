// The loop's outer phases, in order, on a platform that records what it is asked; a paused
// platform runs no frame; a run starts on a clean engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/AudioDevice.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "engine/Localization.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/MemorySettingsStore.hpp"
#include "engine/Node.hpp"
#include "engine/Platform.hpp"
#include "engine/Resources.hpp"
#include "engine/Run.hpp"
#include "engine/Services.hpp"

namespace dw {
namespace {

std::vector<std::string> trail;
std::vector<bool> pauses;

// Its checkpoints go into the trail.
class RecordingStore : public MemorySettingsStore {
public:
    void checkpoint() override { trail.push_back("checkpoint"); }
    void waitForCheckpoint() override { trail.push_back("durable"); }
};

// Its pauses go into the trail.
class PausingAudio : public AudioDevice {
public:
    int createVoice() override { return 0; }
    void releaseVoice(int) override {}
    void play(int, const std::string&, float, bool) override {}
    void setVolume(int, float) override {}
    void stop(int) override {}
    void setPaused(bool paused) override { trail.push_back(paused ? "audio paused" : "audio resumed"); }
};

class RecordingPlatform : public Platform {
public:
    bool pausedNow = false;
    RecordingStore* store = nullptr;
    PausingAudio audio;
    PlatformServices services() override {
        PlatformServices s;
        s.store = store;
        s.audio = &audio;
        return s;
    }
    void startRun() override { trail.push_back("platform start"); }
    bool beginFrame(FrameStart& frame) override {
        trail.push_back("input");
        frame.input.pointerHeld = true;
        frame.deltaSeconds = 1.0 / 60;
        return true;
    }
    void afterFrame() override { trail.push_back("after frame"); }
    void present() override { trail.push_back("present"); }
    bool paused() const override { return pausedNow; }
    void endRun() override { trail.push_back("platform end"); }
};

struct Starter : Component {
    void start() override { trail.push_back("start"); }
};

struct Doomed : Component {
    void onDestroy() override { trail.push_back("destroy"); }
};

// Its first update adds a component (started next frame) and a sequence that, in the next
// frame, logs its resumption and its end-of-frame work, marks a node for destruction and asks
// for a scene.
struct Recorder : Component {
    Node* doomed = nullptr;
    void update() override {
        trail.push_back(Input::getMouseButton(0) ? "update" : "update without input");
        if (Time::frameCount() != 1) return;
        node().addComponent<Starter>();
        startCoroutine(Sequence(this), "Sequence");
    }
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    static Task Sequence(Recorder* self) {
        co_await nextFrame();
        trail.push_back("coroutine");
        co_await endOfFrame();
        trail.push_back("late");
        self->doomed->destroy();
        Engine::instance().loadScene(1);
    }
};

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        trail.clear();
        pauses.clear();
    }
    void TearDown() override { Engine::reset(); }

    // A scene with the recorder, and a second whose load is logged.
    static void makeScenes() {
        Engine& e = Engine::instance();
        e.registerScene(0, "Recorded", [] {});
        e.registerScene(1, "Next", [] { trail.push_back("scene load"); });
        e.setUiEventHook([] { trail.push_back("UI events"); });
        e.loadSceneNow(0);
        Node& root = e.createRoot("Recorder");
        auto& r = root.addComponent<Recorder>();
        Node& doomed = e.createRoot("Doomed");
        doomed.addComponent<Doomed>();
        r.doomed = &doomed;
    }
};

TEST_F(MainLoopTest, AFrameRunsItsPhasesInOrderBetweenThePlatformsSteps) {
    RecordingPlatform platform;
    {
        MainLoop loop(platform);
        makeScenes();
        ASSERT_TRUE(loop.step());
        EXPECT_EQ(trail, (std::vector<std::string>{"platform start", "input", "UI events", "update", "after frame",
                                                   "present"}));
        trail.clear();
        ASSERT_TRUE(loop.step());
        // The frame that loaded a scene is not shown: the scene's start has not run yet.
        EXPECT_EQ(trail, (std::vector<std::string>{"input", "start", "UI events", "update", "coroutine", "late",
                                                   "destroy", "scene load", "after frame"}));
        EXPECT_EQ(Engine::instance().activeSceneName(), "Next");
        trail.clear();
    }
    EXPECT_EQ(trail, (std::vector<std::string>{"platform end"}));
}

// A scene load's checkpoint waits until the new scene's first frame was presented: the frame
// of the load is not shown, the next one shows the scene as its start made it, once what was
// saved before the load is durable.
TEST_F(MainLoopTest, ASceneLoadCheckpointsTheStoreOnlyAfterItsFirstFullFrameIsPresented) {
    RecordingStore store;
    RecordingPlatform platform;
    platform.store = &store;
    MainLoop loop(platform);
    makeScenes();
    auto presentsAndCheckpoints = [] {
        std::vector<std::string> seen;
        for (auto& t : trail)
            if (t == "present" || t == "checkpoint" || t == "scene load" || t == "durable") seen.push_back(t);
        trail.clear();
        return seen;
    };
    loop.step();  // the first frame of scene 0, loaded before it
    EXPECT_EQ(presentsAndCheckpoints(), (std::vector<std::string>{"present"}));
    loop.step();  // scene 1 is loaded at the end of this frame, which is not shown
    EXPECT_EQ(presentsAndCheckpoints(), (std::vector<std::string>{"scene load"}));
    loop.step();  // scene 1's first frame
    EXPECT_EQ(presentsAndCheckpoints(), (std::vector<std::string>{"durable", "present", "checkpoint"}));
    loop.step();
    EXPECT_EQ(presentsAndCheckpoints(), (std::vector<std::string>{"present"}));
}

// A scene whose start asks for another load every frame still reaches the screen every
// third frame: no more than two frames in a row go unshown.
TEST_F(MainLoopTest, ScenesLoadedEveryFrameStillPresentEveryThirdFrame) {
    struct Reloader : Component {
        void start() override { Engine::instance().loadScene(0); }
    };
    RecordingPlatform platform;
    MainLoop loop(platform);
    Engine& e = Engine::instance();
    e.registerScene(0, "Reloading", [&e] { e.createRoot("Reloader").addComponent<Reloader>(); });
    e.loadSceneNow(0);
    std::vector<bool> shown;
    for (int i = 0; i < 6; ++i) {
        trail.clear();
        loop.step();
        shown.push_back(std::find(trail.begin(), trail.end(), "present") != trail.end());
    }
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true}));
}

// A release that starts a wait of 0 s is not shown (the next frame, which does what it
// started, follows without a present); a release that starts nothing, and a wait started
// without input, are shown as ever.
TEST_F(MainLoopTest, OnlyAReleaseThatStartsAnImmediateWaitGoesUnshown) {
    static bool waitOnRelease = false, waitEveryFrame = false;
    static int releaseAt = 0;
    struct Waiting : Component {
        void update() override {
            if ((waitOnRelease && Input::getMouseButtonUp(0)) || waitEveryFrame) startCoroutine(Zero(), "Zero");
        }
        static Task Zero() { co_await waitSeconds(0); }
    };
    struct ReleasingPlatform : RecordingPlatform {
        int frames = 0;
        bool beginFrame(FrameStart& frame) override {
            frame.deltaSeconds = 1.0 / 60;
            frame.input.pointerReleased = ++frames == releaseAt;
            return true;
        }
    };
    const struct {
        const char* name;
        bool onRelease, everyFrame;
        int releaseAt;
        std::vector<bool> shown;  // frames 2 to 4
    } cases[] = {
        {"a release that starts a wait", true, false, 3, {true, false, true}},
        {"a release that starts nothing", false, false, 3, {true, true, true}},
        {"waits without input", false, true, 0, {true, true, true}},
    };
    for (const auto& c : cases) {
        waitOnRelease = c.onRelease;
        waitEveryFrame = c.everyFrame;
        releaseAt = c.releaseAt;
        ReleasingPlatform platform;
        MainLoop loop(platform);
        Engine::instance().createRoot("Waiting").addComponent<Waiting>();
        loop.step();
        std::vector<bool> shown;
        for (int i = 0; i < 3; ++i) {
            trail.clear();
            loop.step();
            shown.push_back(std::find(trail.begin(), trail.end(), "present") != trail.end());
        }
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST_F(MainLoopTest, APausedPlatformRunsNoFrameAndTheGameHearsOfBothChanges) {
    RecordingPlatform platform;
    MainLoop loop(platform);
    makeScenes();
    loop.step();
    platform.pausedNow = true;
    trail.clear();
    long before = Engine::instance().frameCount();
    loop.step();
    loop.step();
    EXPECT_EQ(Engine::instance().frameCount(), before);
    EXPECT_EQ(trail, (std::vector<std::string>{"input", "audio paused", "input"}));
    EXPECT_TRUE(loop.paused());
    platform.pausedNow = false;
    trail.clear();
    loop.step();
    EXPECT_EQ(trail.at(1), "audio resumed");
    EXPECT_EQ(Engine::instance().frameCount(), before + 1);
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
}

// A part of the run as a controller keeps one: what a run changes in it.
struct LevelInPlay {
    int level = 0;
    std::vector<std::string> seen;
};

TEST_F(MainLoopTest, EachRunStartsOnACleanEngineAndANewRunWithPartsAsTheyAreMade) {
    RecordingPlatform platform;
    {
        MainLoop first(platform);
        makeScenes();
        first.step();
        // The engine's own parts as a run leaves them: a camera fitted to a screen, a table.
        Camera::main().setScreenSize(400, 300);
        ASSERT_TRUE(Localization::instance().loadTable("term\ten\nPlay\tPlay\n"));
        Resources::instance().registerTemplate("Card", [] { return std::make_unique<Node>("Card"); });
        Run::current().part<LevelInPlay>().level = 7;
        Run::current().part<LevelInPlay>().seen.push_back("Home");
        EXPECT_EQ(Run::current().part<LevelInPlay>().level, 7);  // the same part all run long
    }
    // Between runs no service of the one that ended is left to call.
    EXPECT_EQ(Services::current().audio, nullptr);
    EXPECT_EQ(Services::current().store, nullptr);
    MainLoop second(platform);
    EXPECT_FALSE(Engine::instance().hasScene(0));
    EXPECT_EQ(Camera::main().screenWidth(), 1080);
    EXPECT_FALSE(Localization::instance().loaded());
    EXPECT_EQ(Resources::instance().instantiate("Card"), nullptr);
    EXPECT_EQ(Run::current().part<LevelInPlay>().level, 0);
    EXPECT_TRUE(Run::current().part<LevelInPlay>().seen.empty());
    EXPECT_TRUE(Engine::instance().roots().empty());
    EXPECT_EQ(Engine::instance().frameCount(), 0);
    EXPECT_FALSE(Input::getMouseButton(0));
}

}  // namespace
}  // namespace dw
