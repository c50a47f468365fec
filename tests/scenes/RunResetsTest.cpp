// A second run in the same process starts as the program does: every game static the run
// touched is back to its first value, whichever screen set it. The engine's own test holds
// the mechanism; this one holds the game's list of statics.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/levelselect/LevelSelectionManager.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/GameData.hpp"
#include "game/progress/Glob.hpp"
#include "game/progress/SceneIndex.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/progress/Toast.hpp"
#include "game/shell/HomeManagerScript.hpp"
#include "platform/headless/HeadlessPlatform.hpp"

namespace dw {
namespace {

// Pairs each listed game static with a function that spoils it and one that recognises its first
// value, then checks that a new MainLoop finds them restored. The test takes one loop through two
// scenes, spoils the statics, destroys the loop and builds another on the same platform before
// reading them. It does not tell whether the old loop's end or the new one's start does the reset.
struct Static {
    const char* name;
    std::function<void()> dirty;  // as a run could leave it
    // Must be false right after dirty has run, or the row would prove nothing.
    std::function<bool()> asAtStart;
};

// A new static needs a row here with both lambdas. Flags that start true, such as Glob::isvibrate,
// are spoilt with false.
std::vector<Static> statics() {
    return {
        {"ScrollSnapRect::lvlselect", [] { ScrollSnapRect::lvlselect = 7; },
         [] { return ScrollSnapRect::lvlselect == 0; }},
        {"HomeManagerScript::TotalLvlCount", [] { HomeManagerScript::TotalLvlCount = 310; },
         [] { return HomeManagerScript::TotalLvlCount == 0; }},
        {"GamePlayScript::ishitsingle", [] { GamePlayScript::ishitsingle = true; },
         [] { return !GamePlayScript::ishitsingle; }},
        {"GamePlayScript::isStop", [] { GamePlayScript::isStop = true; }, [] { return !GamePlayScript::isStop; }},
        {"GamePlayScript::showAdCount", [] { GamePlayScript::showAdCount = 3; },
         [] { return GamePlayScript::showAdCount == 0; }},
        {"GamePlayScript::ischeckshowad", [] { GamePlayScript::ischeckshowad = false; },
         [] { return GamePlayScript::ischeckshowad; }},
        {"GamePlayScript::isnotanyclick", [] { GamePlayScript::isnotanyclick = true; },
         [] { return !GamePlayScript::isnotanyclick; }},
        {"GamePlayScript::isShowHintZoom", [] { GamePlayScript::isShowHintZoom = true; },
         [] { return !GamePlayScript::isShowHintZoom; }},
        {"Glob::isvibrate", [] { Glob::isvibrate = false; }, [] { return Glob::isvibrate; }},
        {"Glob::isvolume", [] { Glob::isvolume = false; }, [] { return Glob::isvolume; }},
        {"Glob::ismusic", [] { Glob::ismusic = false; }, [] { return Glob::ismusic; }},
        {"GameData levelData",
         [] {
             // One entry, itself an empty array, is enough to make levelData.empty() false.
             GameData::getInstance().levelData = {{"pos", nlohmann::json::array()}};
         },
         [] { return GameData::getInstance().levelData.empty(); }},
    };
}

TEST(RunResets, ASecondRunStartsWithEveryGameStaticAsTheFirstDid) {
    Log::setEchoToStderr(false);
    HeadlessPlatform platform;
    ASSERT_TRUE(platform.ready()) << platform.error();
    {
        // Lives in an inner block so that it is destroyed before the second loop is built, while
        // the platform outlives both.
        MainLoop first(platform);
        Game::configure(Game::optionsFromArguments({}));
        Engine::instance().loadSceneNow(SceneIndex::Home);
        first.step();
        Engine::instance().loadSceneNow(SceneIndex::LevelSelect);
        first.step();
        // The run-wide controllers and the level list's handle are live now.
        ASSERT_NE(SoundManager::instance, nullptr);
        // Asserted because the null checks at the end would mean nothing had these never been set.
        ASSERT_NE(HeyzapAdManagerScript::instance, nullptr);
        ASSERT_TRUE(LevelSelectionManager::levelmanger.get());
        // Comes after the last frame, so no further step can overwrite the spoilt values.
        for (const Static& s : statics()) s.dirty();
    }
    // No scene is loaded on this loop, so the checks see the state before the second run's first
    // scene.
    MainLoop second(platform);
    // EXPECT with the name lists each static that was left spoilt, not just the first.
    for (const Static& s : statics()) EXPECT_TRUE(s.asAtStart()) << s.name;
    EXPECT_EQ(SoundManager::instance, nullptr);
    EXPECT_EQ(HeyzapAdManagerScript::instance, nullptr);
    EXPECT_EQ(Toast::current, nullptr);
    EXPECT_FALSE(LevelSelectionManager::levelmanger.get());
    EXPECT_FALSE(HeyzapAdManagerScript::bonusVideoScreen.get());
}

}  // namespace
}  // namespace dw
