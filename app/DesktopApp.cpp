// The game in a window, on the SDL platform.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "platform/sdl/SdlDevice.hpp"
#include "platform/sdl/SdlPlatform.hpp"

namespace {
struct DesktopOptions {
    int scene = 0;
    int level = -1;
    dw::SdlPlatform::Options platform;
};

DesktopOptions readOptions(const std::vector<std::string>& args) {
    DesktopOptions o;
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--scene") o.scene = std::stoi(args[i + 1]);
        if (args[i] == "--level") o.level = std::stoi(args[i + 1]);
        if (args[i] == "--data-dir") o.platform.dataDir = args[i + 1];
        if (args[i] == "--platform") o.platform.android = args[i + 1] == "android";
        if (args[i] == "--quit-after") o.platform.quitAfter = std::stod(args[i + 1]);
        if (args[i] == "--screenshot") o.platform.screenshot = args[i + 1];
    }
    for (auto& a : args)
        if (a == "--print-first-present") o.platform.printFirstPresent = true;
    if (o.level >= 0 && o.scene == 0) o.scene = 3;
    return o;
}
}  // namespace

int runDesktop(const std::vector<std::string>& args) {
    using namespace dw;
    DesktopOptions options = readOptions(args);
    std::string& dataDir = options.platform.dataDir;
    if (dataDir.empty()) dataDir = SdlDevice::userDataFolder();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (!Log::openFile(dataDir + "/dapplewick.log")) std::cerr << "the log file in " << dataDir << " could not be opened\n";

    std::string error;
    auto platform = SdlPlatform::create(options.platform, error);
    if (!platform) {
        std::cerr << error << "\n";
        return 1;
    }
    MainLoop loop(*platform);
    Game::configure(Game::optionsFromArguments(args));
    if (std::string missing = Game::missingAssets(); !missing.empty()) {
        Log::error(missing);
        std::cerr << "dapplewick: " << missing << "\n";
        return 1;
    }
    if (options.level >= 0) ScrollSnapRect::lvlselect = options.level;
    Engine::instance().loadSceneNow(options.scene);
    loop.run();
    return 0;
}
