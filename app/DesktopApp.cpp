// The game in a window, on the SDL platform.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.hpp"
#include "app/Game.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/PrivateFolder.hpp"
#include "engine/Resources.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/SceneIndex.hpp"
#include "platform/sdl/SdlDevice.hpp"
#include "platform/sdl/SdlPlatform.hpp"

namespace {
// The log lives in the desktop's state folder, or beside a store named on the command line
// (tests and second profiles keep their logs apart).
void openLog(const std::string& dataDir) {
    std::string folder = dataDir.empty() ? dw::SdlDevice::stateFolder() : dataDir + "/";
    std::string error;
    if (!folder.empty()) dw::makePrivateFolders(folder.substr(0, folder.size() - 1), error);
    if (!folder.empty() && dw::Log::openFile(folder + "dapplewick.log")) return;
    // With no file to write, the log goes to stderr so that no failure is lost.
    if (!folder.empty()) std::cerr << "the log file in " << folder << " could not be opened\n";
    dw::Log::setEchoToStderr(true);
}
}  // namespace

int runDesktop(const dw::CommandLine& line, const std::vector<std::string>& args) {
    using namespace dw;
    openLog(line.dataDir);
    SdlPlatform::Options options;
    options.dataDir = line.dataDir.empty() ? SdlDevice::userDataFolder() : line.dataDir;
    options.android = line.android;
    options.quitAfter = line.quitAfter;
    options.screenshot = line.screenshot;
    options.printFirstPresent = line.printFirstPresent;
    // The store makes its folder (private to the player) when it opens.

    std::string error;
    auto platform = SdlPlatform::create(options, error);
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
    // The window wears the icon the desktop's launcher shows for the game.
    platform->setWindowIcon(Resources::instance().pathFor("Sprites/AppIcon", ".png"));
    // A photo to play opens on the level list, where photo levels are made.
    int scene = !line.photo.empty() && line.scene < 0 && line.level < 0 ? SceneIndex::LevelSelect : line.scene;
    if (scene < 0 && line.level < 0) {
        Engine::instance().loadSceneNow(SceneIndex::Splash);
    } else {
        // A shortcut starts where the normal path would have got to: the home screen has
        // written the first-run defaults and published the number of levels.
        Engine::instance().loadSceneNow(SceneIndex::Home);
        if (line.level >= 0) SharedState::current().lvlselect = line.level;
        Engine::instance().loadSceneNow(scene >= 0 ? scene : SceneIndex::GamePlay);
    }
    loop.run();
    return 0;
}
