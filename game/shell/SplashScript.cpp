#include "game/shell/SplashScript.hpp"

#include "engine/Engine.hpp"
#include "engine/Resources.hpp"
#include "game/progress/SceneIndex.hpp"

namespace dw {

void SplashScript::start() {
    if (AS) AS->play();
    startCoroutine(WaitForLoadScene(), "WaitForLoadScene");
}

void SplashScript::update() {
    if (Splash && !Splash->sprite.valid()) Splash->sprite = Resources::instance().requestSprite(pictureName);
}

Task SplashScript::WaitForLoadScene() {
    co_await waitSeconds(4.5);
    Engine::instance().loadScene(SceneIndex::Home);
}

}  // namespace dw
