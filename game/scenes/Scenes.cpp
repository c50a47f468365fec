#include "game/scenes/Scenes.hpp"

#include "engine/Engine.hpp"
#include "game/scenes/GamePlayLayout.hpp"
#include "game/scenes/HomeLayout.hpp"
#include "game/scenes/LevelSelectLayout.hpp"
#include "game/scenes/SplashLayout.hpp"
#include "game/scenes/Templates.hpp"

namespace dw {

void registerScenes() {
    Engine& e = Engine::instance();
    e.registerScene(0, "SplashScene", buildSplashScene);
    e.registerScene(1, "HomeScene", buildHomeScene);
    e.registerScene(2, "LevelScene", buildLevelSelectScene);
    e.registerScene(3, "GamePlayScene", buildGamePlayScene);
    registerTemplates();
}

}  // namespace dw
