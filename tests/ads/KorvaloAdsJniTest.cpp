/*
 * Checks the ad bridge against a real Java VM running in the test process, with a recording test
 * SDK in place of the ad network. A request goes from the bridge through JNI to the SDK, which
 * notes the call, while the bridge writes its own line to the world's log; the tests compare both.
 * Answers take the other way: they wait in the JNI bridge until a frame hands them to their node.
 * The VM is shared by the tests, so calls, messages and warnings left by one must be drained or
 * counted off before the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/JavaBridge.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Services.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/ads/KorvaloAds.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/scenes/AdsLayout.hpp"
#include "platform/java/EmbeddedJvm.hpp"
#include "platform/java/JniBridge.hpp"
#include "tests/ads/AdsTestWorld.hpp"
#include "tests/java/JavaTestSdk.hpp"

namespace dw::test {
namespace {

const std::string playerLabel = "app/dapplewick/GameActivity";
const std::string activityLabel = "app/dapplewick/GameActivity.currentActivity";
const std::string managerClassLabel = "com/korvalo/ad/ADManager";
const std::string managerLabel = "com/korvalo/ad/ADManager.getInstance()";

using Calls = std::vector<std::string>;
using Lines = std::vector<std::string>;

// The bridge on the process's checked VM, with the test SDK reset; every test also checks
// that the VM found nothing to warn about.
class KorvaloAdsJniTest : public ::testing::Test {
protected:
    // The order matters: answers still under way from an earlier test must land before the SDK is
    // reset and the messages are dropped, or they would be delivered in this test's first frame.
    // The warning count is kept as a baseline because the VM outlives the fixture.
    void SetUp() override {
        EmbeddedJvmOptions options;
        options.checkJni = true;
        jvm = &EmbeddedJvm::start(options);
        bridge = std::make_unique<JniBridge>(jvm->vm());
        sdk = std::make_unique<JavaTestSdk>(jvm->vm());
        sdk->awaitAnswers();
        sdk->reset();
        bridge->takeMessages();
        warningsAtStart = jvm->warningCount();
        world.emplace(onThisBridge(RuntimePlatform::Android));
    }

    // The world goes first because it works on a plain pointer to the bridge. Late answers are
    // then awaited and thrown away, so a warning they cause still counts for this test.
    void TearDown() override {
        world.reset();
        sdk->awaitAnswers();
        bridge->takeMessages();
        EXPECT_EQ(jvm->warningCount() - warningsAtStart, 0u) << "the checked VM warned; its lines are in the log";
    }

    // The world only borrows the bridge, so the bridge must outlive it.
    TestWorld::Options onThisBridge(RuntimePlatform runtime) const { return {runtime, nullptr, bridge.get()}; }

    // A fresh bridge node, its version line already read.
    KorvaloAds& ads() {
        KorvaloAds* a = KorvaloAds::getInstance();
        world->takeLog();
        return *a;
    }

    // Not owned: the VM stays up for the next test.
    EmbeddedJvm* jvm = nullptr;
    std::unique_ptr<JniBridge> bridge;
    std::unique_ptr<JavaTestSdk> sdk;
    // Optional, so that it can be built after the bridge and swapped for a desktop world within a
    // test. Declared after the bridge, it is also destroyed before it.
    std::optional<AdsTestWorld> world;
    size_t warningsAtStart = 0;
};

// One bridge request with its two traces: the line in the game's log and the call as the SDK
// records it. With androidOnly set, a desktop run must leave neither.
struct Request {
    const char* name;
    std::function<void(KorvaloAds&)> call;
    std::string line;
    std::string recorded;
    bool androidOnly;
};

const std::vector<Request>& requests() {
    static const std::vector<Request> all = {
        {"SetListener", [](KorvaloAds& a) { a.SetListener("Nimbadeck"); }, "setListener",
         "setListener(currentActivity, Nimbadeck)", true},
        {"setlistener", [](KorvaloAds& a) { a.setlistener(); }, "setListener",
         "setListener(currentActivity, Nimbadeck)", true},
        {"init", [](KorvaloAds& a) { a.init(); }, "Init", "init(currentActivity)", true},
        {"videoAds", [](KorvaloAds& a) { a.videoAds(); }, "load Video", "video(currentActivity)", true},
        {"interstitialAds", [](KorvaloAds& a) { a.interstitialAds(); }, "load Ins", "Insvideo(currentActivity)", true},
        {"BannerAds", [](KorvaloAds& a) { a.BannerAds(); }, "show Banner", "BannerAds(currentActivity)", true},
        {"onPause", [](KorvaloAds& a) { a.onPause(); }, "onpause", "onPause(currentActivity)", false},
        {"onResume", [](KorvaloAds& a) { a.onResume(); }, "onresume", "onResume(currentActivity)", false},
    };
    return all;
}

TEST_F(KorvaloAdsJniTest, EachRequestCallsItsJavaMethodWithTheActivity) {
    KorvaloAds& a = ads();
    for (const Request& r : requests()) {
        SCOPED_TRACE(r.name);
        r.call(a);
        // Taking the calls also empties the record, so each round sees its own two. getInstance()
        // comes up every time because the bridge fetches the manager anew for each request.
        EXPECT_EQ(sdk->takeCalls(), (Calls{"getInstance()", r.recorded}));
        EXPECT_EQ(world->takeLog(), Lines{r.line});
    }
}

// Whichever Java step fails, the handles made so far go back newest first (the manager,
// the activity, the player class; the manager's class right after getInstance), and the
// Java failure reaches the caller.
TEST_F(KorvaloAdsJniTest, HandlesGoBackInOrderAlsoWhenJavaThrows) {
    struct Case {
        const char* what;
        const char* failOn;
        Calls releases;
        Lines lines;  // besides the bridge's own error line
    };
    // When getInstance throws there is no manager handle to give back, so that case expects three
    // labels instead of four, and no "show Banner", which is written only once the manager is
    // there.
    const Calls all = {managerClassLabel, managerLabel, activityLabel, playerLabel};
    const std::vector<Case> cases = {
        {"success", "", all, {"show Banner"}},
        {"the ad method throws", "BannerAds", all, {"show Banner"}},
        {"getInstance throws", "getInstance", {managerClassLabel, activityLabel, playerLabel}, {}},
    };
    KorvaloAds& a = ads();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calls releases;
        // The observer writes into this round's local list, so it has to be taken off before the
        // round ends.
        bridge->setReleaseObserver([&](const std::string& label) { releases.push_back(label); });
        sdk->failOn(c.failOn, "no fill");
        bool failed = false;
        try {
            a.BannerAds();
        } catch (const JavaException& e) {
            failed = true;
            EXPECT_EQ(e.javaClass(), "java.lang.IllegalStateException");
            EXPECT_EQ(e.javaMessage(), "no fill");
        }
        bridge->setReleaseObserver(nullptr);
        EXPECT_EQ(failed, std::string(c.failOn) != "");
        EXPECT_EQ(releases, c.releases);
        Lines lines;
        for (const std::string& line : world->takeLog())
            if (line.rfind("error: ", 0) != 0) lines.push_back(line);
        EXPECT_EQ(lines, c.lines);
        sdk->failOn("", "");
        sdk->takeCalls();
    }
}

TEST_F(KorvaloAdsJniTest, OnTheDesktopOnlyPauseAndResumeReachJava) {
    // Replaces the Android world but keeps the same working bridge, so a missing call comes from
    // the platform test and not from a missing Java side. The bridge node must be fetched after
    // this, since the old world is gone.
    world.emplace(onThisBridge(RuntimePlatform::Desktop));
    KorvaloAds& a = ads();
    sdk->takeCalls();
    for (const Request& r : requests()) {
        SCOPED_TRACE(r.name);
        r.call(a);
        if (r.androidOnly) {
            EXPECT_TRUE(sdk->takeCalls().empty());
            EXPECT_TRUE(world->takeLog().empty());
        } else {
            EXPECT_EQ(sdk->takeCalls(), (Calls{"getInstance()", r.recorded}));
            EXPECT_EQ(world->takeLog(), Lines{r.line});
        }
    }
}

TEST_F(KorvaloAdsJniTest, TheAppsPauseAndResumeAreForwarded) {
    ads();
    world->frame();
    sdk->takeCalls();
    Engine::instance().pauseApplication(true);
    EXPECT_EQ(sdk->takeCalls(), (Calls{"getInstance()", "onPause(currentActivity)"}));
    Engine::instance().pauseApplication(false);
    EXPECT_EQ(sdk->takeCalls(), (Calls{"getInstance()", "onResume(currentActivity)"}));
}

TEST_F(KorvaloAdsJniTest, TheManagersStartUpTellsTheListenerThenInitsThenAsksForTheBanner) {
    Engine::instance().beginBuild();
    addAdManager();
    Engine::instance().endBuild();
    world->frame();
    EXPECT_EQ(sdk->takeCalls(), (Calls{"getInstance()", "setListener(currentActivity, Nimbadeck)", "getInstance()",
                                       "init(currentActivity)"}));
    EXPECT_EQ(world->takeLog(), (Lines{"Nimbadeck-Version 6.0", "setListener", "Init"}));
    // At 60 frames a second this is the one second between the manager's first frame and its
    // banner request.
    world->frames(60);
    EXPECT_EQ(sdk->takeCalls(), (Calls{"getInstance()", "BannerAds(currentActivity)"}));
    // The first line is the manager's, the second, with the capital B, the bridge's.
    EXPECT_EQ(world->takeLog(), (Lines{"show banner", "show Banner"}));

    // Hiding the banner is only a line: the SDK is not asked.
    HeyzapAdManagerScript::instance()->HideBannerAd();
    EXPECT_TRUE(sdk->takeCalls().empty());
}

// An SDK that was not told its listener is not initialised, and no banner is asked for.
TEST_F(KorvaloAdsJniTest, AFailedListenerStopsTheRestOfTheStartUp) {
    // Set before the manager is built, because the listener is told in its first frame.
    sdk->failOn("setListener", "not ready");
    Engine::instance().beginBuild();
    addAdManager();
    Engine::instance().endBuild();
    // Twice the banner's delay, so a request that was still pending would have shown up.
    world->frames(120);
    EXPECT_EQ(sdk->takeCalls(), (Calls{"getInstance()", "setListener(currentActivity, Nimbadeck)"}));
    bool logged = false;
    for (const std::string& line : world->takeLog())
        if (line.rfind("error: ad start-up stopped: ", 0) == 0 && line.find("not ready") != std::string::npos)
            logged = true;
    EXPECT_TRUE(logged);
    sdk->failOn("", "");
}

// The whole way of a watched video: the request reaches the SDK, its callbacks come back to
// the bridge node by name, and the completion callback grants the shop's two hints.
TEST_F(KorvaloAdsJniTest, AWatchedVideoReachesTheRewardDispatch) {
    Engine::instance().beginBuild();
    addAdManager();
    Engine::instance().endBuild();
    // The first frame and the 60 up to the banner, so that the start-up's calls and lines can be
    // dropped here.
    world->frames(61);
    sdk->takeCalls();
    world->takeLog();
    PlayerPrefs::setInt(SavedKeys::TipsCount, 10);

    HeyzapAdManagerScript::instance()->ShowRewardAdVideo();
    // Setting the kind after the request is early enough, since the callbacks reach the node only
    // with the next frame.
    HeyzapAdManagerScript::instance()->RewardStr = "RewardVideo";
    // Without this wait the frame could run before the SDK has answered, and the reward would come
    // late.
    sdk->awaitAnswers();
    world->frame();  // the loop hands the callbacks to their nodes after the frame
    EXPECT_EQ(sdk->takeCalls(), (Calls{"getInstance()", "video(currentActivity)"}));
    EXPECT_EQ(world->takeLog(), (Lines{"Show RewardAdVideo Ad", "load Video", "VideoAdsLoadSuccess", "VideoAdsCallBack",
                                       "Shop video get"}));
    // The second hint falls 1.4 s after the callback, which is 84 frames: 10 becomes 11 at frame
    // 48 and 12 at frame 84.
    world->frames(84);
    EXPECT_EQ(PlayerPrefs::getInt(SavedKeys::TipsCount), 12);
}

}  // namespace
}  // namespace dw::test
