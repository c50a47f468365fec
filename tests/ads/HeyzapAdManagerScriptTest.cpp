#include "game/ads/HeyzapAdManagerScript.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/ads/KorvaloAds.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/scenes/AdsLayout.hpp"
#include "tests/ads/AdsTestWorld.hpp"

namespace dw::test {
namespace {

const std::string click = "Sounds/Click";

int hints() { return PlayerPrefs::getInt(SavedKeys::TipsCount); }

void buildManager() {
    Engine::instance().beginBuild();
    addAdManager();
    Engine::instance().endBuild();
}

// The SDK's completion callback, as the frame loop delivers it between frames.
void videoWatched() { Engine::instance().sendMessage(KorvaloAds::nodeName, "VideoAdsCallBack"); }

class HeyzapAdManagerScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.device().setScreenNeverSleep(false);
        buildManager();
        world.frames(61);  // past the start-up and its first banner
        world.takeLog();
        world.takeSounds();
    }

    // Runs frames up to `frames` after the callback and returns "TipsCount" there.
    int hintsAfter(int frames) {
        world.frames(frames - elapsed_);
        elapsed_ = frames;
        return hints();
    }

    AdsTestWorld world;

private:
    int elapsed_ = 0;
};

TEST(HeyzapAdManagerStartUp, KeepsTheScreenOnAndAsksForTheBannerASecondLater) {
    AdsTestWorld world;
    world.device().setScreenNeverSleep(false);  // the sound manager asked for it too
    buildManager();

    world.frame();
    EXPECT_TRUE(world.device().screenNeverSleeps());
    Node* bridge = Engine::instance().find(KorvaloAds::nodeName);
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(bridge->persistent());
    EXPECT_EQ(world.takeLog(), std::vector<std::string>{"Nimbadeck-Version 6.0"});
    world.frames(59);
    EXPECT_TRUE(world.takeLog().empty());
    world.frame();  // 1 s after the manager's first frame
    EXPECT_EQ(world.takeLog(), std::vector<std::string>{"show banner"});
}

// Every scene layout holds a manager; only the first one lives, across scene loads, and
// the SDK is set up once per run.
TEST_F(HeyzapAdManagerScriptTest, TheFirstManagerOutlivesEveryLaterCopy) {
    HeyzapAdManagerScript* first = HeyzapAdManagerScript::instance();
    ASSERT_NE(first, nullptr);
    Engine::instance().registerScene(1, "HomeScene", [] { addAdManager(); });
    Engine::instance().registerScene(2, "LevelScene", [] { addAdManager(); });
    for (int scene : {1, 2, 1}) {
        Engine::instance().loadScene(scene);
        world.frames(70);
        EXPECT_EQ(HeyzapAdManagerScript::instance(), first);
    }
    int managers = 0;
    for (auto& root : Engine::instance().roots())
        if (root->getComponent<HeyzapAdManagerScript>()) ++managers;
    EXPECT_EQ(managers, 1);
    EXPECT_TRUE(world.takeLog().empty()) << "a later copy started the SDK or the banner again";
}

// One watched video, one reward: two hints, at 0.8 s and at 1.4 s after the callback,
// each with a click; the kind is used up, so a second callback grants nothing.
TEST_F(HeyzapAdManagerScriptTest, EachRewardKindGrantsOnceOrNotAtAll) {
    struct Case {
        std::string kind;
        std::string line;  // empty: no reward
    };
    const std::vector<Case> cases = {
        {"ShowHintVideo", "Hint Video Get"},
        {"RewardVideo", "Shop video get"},
        // No level-selection screen is alive: the manager grants the hints itself.
        {"BonusVideo", "Bonus Video Get"},
        {"", ""},
        {"rewardvideo", ""},
        {"Coins", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind '" + c.kind + "'");
        PlayerPrefs::setInt(SavedKeys::TipsCount, 5);
        HeyzapAdManagerScript::instance()->RewardStr = c.kind;
        videoWatched();
        std::vector<std::string> expected = {"VideoAdsCallBack"};
        if (!c.line.empty()) expected.push_back(c.line);
        EXPECT_EQ(world.takeLog(), expected);
        EXPECT_EQ(HeyzapAdManagerScript::instance()->RewardStr, "");

        int granted = c.line.empty() ? 0 : 1;
        world.frames(47);
        EXPECT_EQ(hints(), 5);
        world.frame();
        EXPECT_EQ(hints(), 5 + granted);
        world.frames(35);
        EXPECT_EQ(hints(), 5 + granted);
        world.frame();
        EXPECT_EQ(hints(), 5 + 2 * granted);
        EXPECT_EQ(world.takeSounds().size(), static_cast<size_t>(2 * granted));

        videoWatched();
        EXPECT_EQ(world.takeLog(), std::vector<std::string>{"VideoAdsCallBack"});
        world.frames(120);
        EXPECT_EQ(hints(), 5 + 2 * granted);
        EXPECT_TRUE(world.takeSounds().empty());
    }
}

TEST_F(HeyzapAdManagerScriptTest, TheGrantStepsPlayAClickEach) {
    PlayerPrefs::setInt(SavedKeys::TipsCount, 0);
    HeyzapAdManagerScript::instance()->GetRewardHintAnim();
    EXPECT_EQ(hintsAfter(48), 1);
    EXPECT_EQ(world.takeSounds(), std::vector<std::string>{click});
    EXPECT_EQ(hintsAfter(84), 2);
    EXPECT_EQ(world.takeSounds(), std::vector<std::string>{click});
}

// Two rewards close together both run to the end, one hint at a time.
TEST_F(HeyzapAdManagerScriptTest, OverlappingGrantsAddFourHintsOneAtATime) {
    PlayerPrefs::setInt(SavedKeys::TipsCount, 5);
    std::vector<int> seen = {hints()};
    HeyzapAdManagerScript::instance()->RewardStr = "RewardVideo";
    videoWatched();
    for (int i = 0; i < 120; ++i) {
        if (i == 18) {
            HeyzapAdManagerScript::instance()->RewardStr = "ShowHintVideo";
            videoWatched();
        }
        world.frame();
        if (hints() != seen.back()) seen.push_back(hints());
    }
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 7, 8, 9}));
}

// The grant runs on the manager, which survives the scene the reward was asked in.
TEST_F(HeyzapAdManagerScriptTest, AGrantRunsOnAcrossASceneLoad) {
    Engine::instance().registerScene(3, "GamePlayScene", [] { addAdManager(); });
    PlayerPrefs::setInt(SavedKeys::TipsCount, 3);
    HeyzapAdManagerScript::instance()->RewardStr = "ShowHintVideo";
    videoWatched();
    world.frames(30);
    Engine::instance().loadScene(3);
    EXPECT_EQ(hintsAfter(120), 5);
}

TEST_F(HeyzapAdManagerScriptTest, TheFirstRunHintCountRisesByTwo) {
    PlayerPrefs::setInt(SavedKeys::TipsCount, 16777215);
    HeyzapAdManagerScript::instance()->GetRewardHintAnim();
    EXPECT_EQ(hintsAfter(90), 16777217);
}

// On the desktop the SDK bridge adds nothing, so each operation writes its own line only.
TEST_F(HeyzapAdManagerScriptTest, EachOperationWritesItsLine) {
    using Op = void (HeyzapAdManagerScript::*)();
    struct Case {
        Op op;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {&HeyzapAdManagerScript::ShowBannerAd, {"show banner"}},
        {&HeyzapAdManagerScript::HideBannerAd, {"Hide Banner"}},
        {&HeyzapAdManagerScript::DestroyBannerAd, {"Destroy Banner"}},
        {&HeyzapAdManagerScript::ShowInterstitialAd, {"Show interstitial Ad"}},
        {&HeyzapAdManagerScript::RequestInterstitialAd1, {}},
        // Off Android no SDK answers: the manager says there is no video.
        {&HeyzapAdManagerScript::ShowRewardAdVideo, {"Show RewardAdVideo Ad", "No video available right now"}},
    };
    for (const Case& c : cases) {
        (HeyzapAdManagerScript::instance()->*c.op)();
        EXPECT_EQ(world.takeLog(), c.lines);
    }
}

}  // namespace
}  // namespace dw::test
