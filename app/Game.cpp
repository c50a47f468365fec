#include "app/Game.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/CommandLine.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/InsideFolder.hpp"
#include "engine/Localization.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/Services.hpp"
#include "engine/SettingsStore.hpp"
#include "game/progress/GameSettings.hpp"
#include "game/progress/SharedState.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/shell/LanguageChoice.hpp"
#include "platform/sdl/SdlDevice.hpp"

namespace dw {

std::vector<std::string> Game::defaultAssetRoots() {
    std::vector<std::string> roots;
    if (const char* env = std::getenv("DAPPLEWICK_ASSETS"); env && *env) roots.emplace_back(env);
    // Found from where the program is, never from the working folder, so an installed or
    // moved tree works wherever it is started from: installed, the data folder beside bin/;
    // in a build tree, its assets/ folder beside app/.
    std::string program = SdlDevice::programFolder();
    if (!program.empty()) {
        auto beside = [&program](const std::string& relative) {
            return std::filesystem::path(program + relative).lexically_normal().string();
        };
        roots.push_back(beside(DW_INSTALLED_ASSET_PATH));
        roots.push_back(beside("../assets"));
        // Tests and benchmarks run from deeper inside the tree they were built in.
        if (isInsideFolder(program, DW_BUILD_TREE)) {
            roots.emplace_back(DW_BUILD_ASSET_DIR);
            roots.emplace_back(DW_SOURCE_ASSET_DIR);
        }
    }
    return roots;
}

std::string Game::missingAssets() {
    // The level pack and the term table make a usable asset folder; without them the game
    // would open on an empty screen.
    Resources& r = Resources::instance();
    if (!r.pathFor("LevelInfo", ".txt").empty() && !r.pathFor("Localization", ".txt").empty()) return "";
    std::string looked;
    for (const std::string& root : r.roots()) looked += "\n  " + root;
    return "no game assets found (the level pack and the term table); looked in:" + looked +
           "\nreinstall the game, or name the asset folder with --assets DIR";
}

GameOptions Game::optionsFromArguments(const std::vector<std::string>& args) {
    GameOptions o;
    o.storeUrl = DW_STORE_URL;
    o.probeUrl = DW_PROBE_URL;
    o.supportAddress = DW_SUPPORT_ADDRESS;
    if (const char* dev = std::getenv("DAPPLEWICK_DEV"); dev && std::string(dev) == "1") o.developerMode = true;
    // The words were checked when the program started; a bad one ends the reading here.
    CommandLine line;
    std::string error;
    CommandLine::parse(args, line, error);
    if (!line.storeUrl.empty()) o.storeUrl = line.storeUrl;
    if (!line.probeUrl.empty()) o.probeUrl = line.probeUrl;
    if (!line.supportAddress.empty()) o.supportAddress = line.supportAddress;
    // The last folder given is searched first.
    o.assetRoots.assign(line.assetFolders.rbegin(), line.assetFolders.rend());
    if (line.developerMode) o.developerMode = true;
    o.photoPath = line.photo;
    return o;
}

void Game::configure(const GameOptions& options) {
    // Into the run's own parts: the next run is configured afresh.
    GameSettings& settings = GameSettings::current();
    settings.storeUrl = options.storeUrl;
    settings.probeUrl = options.probeUrl;
    settings.supportAddress = options.supportAddress;
    settings.developerMode = options.developerMode;
    SharedState::current().GameUrl = options.storeUrl;
    SharedState::current().photoPath = options.photoPath;

    std::vector<std::string> roots = options.assetRoots;
    for (auto& r : defaultAssetRoots()) roots.push_back(r);
    Resources::instance().setRoots(roots);

    Localization& l = Localization::instance();
    if (auto table = Resources::instance().loadText("Localization"); !table || !l.loadTable(*table))
        Log::error("the localisation table could not be loaded; texts show their terms");
    // Every run starts in the language the player chose before, not in the last run's.
    l.setCurrentLanguage(LanguageChoice::names[0]);
    LanguageChoice::systemLocales() = SdlDevice::preferredLocales();
    LanguageChoice::applySaved();

    registerScenes();
    EventSystem::instance().install();
}

}  // namespace dw
