// The game in a window: SDL for the screen, input and sound, the settings store in the
// user's data folder, curl for the network.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/Game.hpp"
#include "app/JavaPlatform.hpp"
#include "engine/JavaBridge.hpp"
#include "engine/Camera.hpp"
#include "engine/DrawList.hpp"
#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/Services.hpp"
#include "engine/SettingsStore.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "platform/net/CurlWebClient.hpp"
#include "platform/net/OsReachability.hpp"
#include "platform/sdl/SdlAudioDevice.hpp"
#include "platform/sdl/SdlDevice.hpp"
#include "platform/sdl/SdlInput.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "platform/sdl/StartupClock.hpp"
#include "platform/store/SqliteSettingsStore.hpp"

namespace {
struct DesktopOptions {
    int scene = 0;
    int level = -1;
    std::string dataDir;
    bool android = false;
    double quitAfter = -1;       // seconds of running time; for smoke tests and benchmarks
    std::string screenshot;      // written from the last frame when the game ends
    bool printFirstPresent = false;
};

DesktopOptions readOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--scene") o.scene = std::stoi(args[i + 1]);
        if (args[i] == "--level") o.level = std::stoi(args[i + 1]);
        if (args[i] == "--data-dir") o.dataDir = args[i + 1];
        if (args[i] == "--platform") o.android = args[i + 1] == "android";
        if (args[i] == "--quit-after") o.quitAfter = std::stod(args[i + 1]);
        if (args[i] == "--screenshot") o.screenshot = args[i + 1];
    }
    for (auto& a : args)
        if (a == "--print-first-present") o.printFirstPresent = true;
    if (o.level >= 0 && o.scene == 0) o.scene = 3;
    return o;
}

constexpr double frameSeconds = 1.0 / 60;

double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

int runDesktop(const std::vector<std::string>& args) {
    using namespace dw;
    DesktopOptions options = readOptions(args);
    std::string dataDir = options.dataDir.empty() ? SdlDevice::userDataFolder() : options.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!Log::openFile(dataDir + "/dapplewick.log")) std::cerr << "the log file in " << dataDir << " could not be opened\n";

    auto window = SdlWindow::create();
    if (!window) {
        std::cerr << "the game window could not be opened (see the log)\n";
        return 1;
    }
    auto renderer = SdlRenderer::createForWindow(window->handle());
    if (!renderer) {
        std::cerr << "no renderer for the window (see the log)\n";
        return 1;
    }
    SdlInput input(window->handle());
    SdlAudioDevice audio;
    SdlDevice device(options.android ? RuntimePlatform::Android : RuntimePlatform::Desktop);
    auto store = SqliteSettingsStore::open(dataDir);
    CurlWebClient web;
    OsReachability reachability;
    Services::audio = &audio;
    Services::device = &device;
    Services::store = store.get();
    Services::web = &web;
    Services::reachability = &reachability;
    std::unique_ptr<JavaBridge> java;
    if (options.android) {
        java = startEmbeddedJavaBridge();
        Services::java = java.get();
    }

    auto resize = [&renderer, &input] {
        int w = 0, h = 0;
        renderer->outputSize(w, h);
        Camera::main().setScreenSize(w, h);
        input.setScreenSize(w, h);
    };
    resize();
    input.setResizeCallback([&resize, &renderer](int, int) {
        resize();
        renderer->redraw();
    });
    input.setPauseCallback([&store](bool paused) {
        Engine::instance().pauseApplication(paused);
        // A paused app may never come back: make what was saved durable now.
        if (paused) store->checkpoint();
    });

    Game::configure(Game::optionsFromArguments(args));
    if (options.level >= 0) ScrollSnapRect::lvlselect = options.level;
    Engine::instance().loadSceneNow(options.scene);

    double start = seconds();
    double last = start;
    double lastDrawn = start;
    bool presented = false;
    while (!device.quitRequested()) {
        InputFrame frame;
        if (!input.pump(frame)) break;
        resize();
        Input::setFrame(frame);
        double now = seconds();
        Engine::instance().runFrame(now - last, now - start);
        last = now;
        web.poll();
        if (java) deliverJavaMessages(*java);
        // An unchanged screen is not drawn again; once a second it is, whatever happened to
        // the window meanwhile.
        if (now - lastDrawn >= 1.0) renderer->redraw();
        if (renderer->renderChanged(DrawListBuilder::build())) lastDrawn = now;
        if (!presented) {
            presented = true;
            // The cold-start benchmark reads this line, as it does the bare SDL program's.
            if (options.printFirstPresent) std::printf("first-present-ms %.2f\n", StartupClock::millisecondsSinceStart());
            std::fflush(stdout);
        }
        if (options.quitAfter >= 0 && now - start >= options.quitAfter) break;
        if (input.paused()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // At most 60 frames a second: without vsync (a software renderer, a virtual display)
        // the loop would otherwise spin a whole core. With vsync the present has waited
        // already and the deadline has passed.
        double spent = seconds() - now;
        if (spent < frameSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(frameSeconds - spent));
    }
    if (!options.screenshot.empty() && !renderer->saveScreenshot(options.screenshot))
        Log::error("the screenshot " + options.screenshot + " could not be written");
    store->checkpoint();
    Engine::reset();
    Services::clear();
    return 0;
}
