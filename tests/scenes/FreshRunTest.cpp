// A second run in the same process starts as the program does: whatever the first run left
// in the game's run-wide state (set by its screens or by hand), the next run's parts are new,
// equal to parts made from nothing.
#include <gtest/gtest.h>

#include "app/Game.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/levelselect/LevelCardStock.hpp"
#include "game/levelselect/LevelSelectionManager.hpp"
#include "game/progress/GameData.hpp"
#include "game/progress/GameSettings.hpp"
#include "game/progress/Glob.hpp"
#include "game/progress/SceneIndex.hpp"
#include "game/progress/SharedState.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/progress/Toast.hpp"
#include "game/shell/LanguageChoice.hpp"
#include "platform/headless/HeadlessPlatform.hpp"

namespace dw {
namespace {

TEST(FreshRun, ASecondRunStartsWithTheGameStateAsTheFirstRunFoundIt) {
    Log::setEchoToStderr(false);
    HeadlessPlatform platform;
    ASSERT_TRUE(platform.ready()) << platform.error();
    {
        MainLoop first(platform);
        Game::configure(Game::optionsFromArguments({"--store-url", "https://example.invalid/store"}));
        Engine::instance().loadSceneNow(SceneIndex::Home);
        first.step();
        Engine::instance().loadSceneNow(SceneIndex::LevelSelect);
        first.step();
        // The screens have published what they publish; a level chosen, flags left set.
        ASSERT_NE(SoundManager::instance(), nullptr);
        ASSERT_NE(HeyzapAdManagerScript::instance(), nullptr);
        ASSERT_TRUE(LevelSelectionManager::levelmanger().get());
        ASSERT_GT(SharedState::current().TotalLvlCount, 0);
        ASSERT_EQ(GameSettings::current().storeUrl, "https://example.invalid/store");
        SharedState::current().lvlselect = 7;
        SharedState::levelEnds();
        SharedState::panelOverBoard();
        SharedState::current().photoLevel = true;
        Glob::current().isvibrate = false;
        GameData::getInstance().levelData = {{"pos", nlohmann::json::array()}};
        LanguageChoice::systemLocales() = {"zh_CN"};
    }
    MainLoop second(platform);
    EXPECT_TRUE(SharedState::current() == SharedState{});
    EXPECT_TRUE(Glob::current() == Glob{});
    EXPECT_TRUE(GameSettings::current() == GameSettings{});
    EXPECT_TRUE(GameData::getInstance().levelData.empty());
    EXPECT_TRUE(LanguageChoice::systemLocales().empty());
    EXPECT_EQ(SoundManager::instance(), nullptr);
    EXPECT_EQ(HeyzapAdManagerScript::instance(), nullptr);
    EXPECT_EQ(LevelCardStock::instance(), nullptr);
    EXPECT_EQ(Toast::current(), nullptr);
    EXPECT_FALSE(LevelSelectionManager::levelmanger().get());
    EXPECT_FALSE(HeyzapAdManagerScript::bonusVideoScreen().get());
}

}  // namespace
}  // namespace dw
