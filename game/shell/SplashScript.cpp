#include "game/shell/SplashScript.hpp"

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/progress/SceneIndex.hpp"

namespace dw {

void SplashScript::start() {
    if (AS) AS->play();
    startCoroutine(WaitForLoadScene(), "WaitForLoadScene");
}

void SplashScript::update() {
    // Not in the first frame: its decoding thread would take a core from that frame's
    // present on a small machine, and the first present is what a cold start waits for.
    if (++frames_ < 2) return;
    if (Splash && !Splash->sprite.valid()) Splash->sprite = Resources::instance().requestSprite(pictureName);
}

Task SplashScript::WaitForLoadScene() {
    co_await waitSeconds(4.5);
    // The browser's page brings the other screens' sprites and sounds while the splash plays;
    // on a slow connection the splash stays until they are in, so no screen shows without them.
    if (!Resources::instance().screenFilesHere()) {
        Log::line("splash: waiting for the other screens' files");
        co_await waitUntil([] { return Resources::instance().screenFilesHere(); });
        Log::line("splash: the other screens' files are in");
    }
    Engine::instance().loadScene(SceneIndex::Home);
}

}  // namespace dw
