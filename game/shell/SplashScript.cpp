#include "game/shell/SplashScript.hpp"

#include "engine/Engine.hpp"

namespace dw {

void SplashScript::start() {
    if (AS) AS->play();
    startCoroutine(WaitForLoadScene(), "WaitForLoadScene");
}

Task SplashScript::WaitForLoadScene() {
    co_await waitSeconds(4.5);
    Engine::instance().loadScene(1);
}

}  // namespace dw
