/*
 * Ties each scene index to a scene name and the function that builds its layout, then registers
 * the node templates. The builders are handed over uncalled, and loadScene later picks a scene by
 * the same SceneIndex values.
 */
#include "game/scenes/Scenes.hpp"

#include "engine/Engine.hpp"
#include "game/progress/SceneIndex.hpp"
#include "game/scenes/GamePlayLayout.hpp"
#include "game/scenes/HomeLayout.hpp"
#include "game/scenes/LevelSelectLayout.hpp"
#include "game/scenes/SplashLayout.hpp"
#include "game/scenes/Templates.hpp"

namespace dw {

void registerScenes() {
    Engine& e = Engine::instance();
    e.registerScene(SceneIndex::Splash, "SplashScene", buildSplashScene);
    e.registerScene(SceneIndex::Home, "HomeScene", buildHomeScene);
    e.registerScene(SceneIndex::LevelSelect, "LevelScene", buildLevelSelectScene);
    e.registerScene(SceneIndex::GamePlay, "GamePlayScene", buildGamePlayScene);
    registerTemplates();
}

}  // namespace dw
