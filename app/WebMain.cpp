// dapplewick in a browser tab: the game on the web platform, one frame per animation frame
// of the page, or, for index.html?script=URL, a scenario on the virtual clock.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "app/ScenarioRunner.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/ProcessMemory.hpp"
#include "engine/Resources.hpp"
#include "game/progress/SceneIndex.hpp"
#include "platform/web/WebAssetFetcher.hpp"
#include "platform/web/WebPlatform.hpp"

namespace {

struct Page {
    std::unique_ptr<dw::WebPlatform> platform;
    std::unique_ptr<dw::MainLoop> loop;
};
Page* page = nullptr;

void endGame() {
    emscripten_cancel_main_loop();
    page->loop.reset();
    page->platform.reset();
    dw::Log::line("the game has ended");
}

void stepFrame() {
    if (page->loop && !page->loop->step()) endGame();
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (!page->platform) return EM_FALSE;
    page->platform->setHidden(event->hidden != 0);
    // A hidden tab gets no animation frames: one step now lets the game see the pause, stop
    // its clock and save, in case the tab never comes back.
    if (event->hidden) stepFrame();
    return EM_FALSE;
}

int runGame(const std::vector<std::string>& args) {
    using namespace dw;
    std::string error;
    page = new Page;
    page->platform = WebPlatform::create({}, error);
    if (!page->platform) {
        Log::error(error);
        return 1;
    }
    page->loop = std::make_unique<MainLoop>(*page->platform);
    GameOptions options = Game::optionsFromArguments(args);
    Game::configure(options);
    // The page's observers (its browser tests) follow the game by these lines.
    Engine::instance().addSceneLoadedHook([](int scene) { Log::line("scene loaded: " + std::to_string(scene)); });
    Engine::instance().loadSceneNow(SceneIndex::Splash);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    // Paced by the browser's animation frames; main returns and the page keeps running.
    emscripten_set_main_loop(stepFrame, 0, 0);
    return 0;
}

// index.html?script=URL: the scenario runs in one go on the virtual clock, exactly as
// `--headless --script` does; pictures are fetched as it asks for them, each one waited for,
// as a headless run waits for its decodes. The verdict goes to the console.
int runScenario(const std::vector<std::string>& args) {
    using namespace dw;
    ScenarioRunner::Options options;
    options.gameArguments = args;
    std::string error;
    if (!ScenarioRunner::readArguments(args, options, error) || options.scriptPath.empty()) {
        std::cerr << (error.empty() ? "no scenario given" : error) << "\n";
        std::cout << "0 passed, 1 failed" << std::endl;
        return 2;
    }
    // A scenario's own output is its verdict; --verbose adds the game's log.
    bool verbose = false;
    for (const std::string& a : args) verbose = verbose || a == "--verbose";
    Log::setEchoToStderr(verbose);
    WebPlatform::Options where;
    WebAssetFetcher pictures(where.assetFolder + WebAssetFetcher::listName, where.assetUrl, where.assetFolder, true);
    Resources::instance().setFetcher(&pictures);
    int result = ScenarioRunner(options).run();
    Resources::instance().setFetcher(nullptr);
    std::cout << (result == 0 ? "1 passed, 0 failed" : "0 passed, 1 failed") << std::endl;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    dw::ProcessMemory::tuneForPictures();
    // The page runs without threads: pictures decode on the frame thread.
    dw::Resources::instance().setDecodeThreads(false);
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const std::string& a : args)
        if (a == "--headless") return runScenario(args);
    dw::Log::setEchoToStderr(true);
    return runGame(args);
}
