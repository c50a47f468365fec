#include "app/Game.hpp"

#include <cstdlib>

#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Localization.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "engine/RunResets.hpp"
#include "engine/Services.hpp"
#include "engine/SettingsStore.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/ads/KorvaloAds.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/levelselect/LevelSelectionManager.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/GameData.hpp"
#include "game/progress/GameSettings.hpp"
#include "game/progress/Glob.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/scenes/Scenes.hpp"
#include "game/shell/HomeManagerScript.hpp"
#include "game/shell/Toast.hpp"

namespace dw {

std::vector<std::string> Game::defaultAssetRoots() {
    std::vector<std::string> roots;
    if (const char* env = std::getenv("DAPPLEWICK_ASSETS"); env && *env) roots.emplace_back(env);
    roots.emplace_back(DW_BUILD_ASSET_DIR);
    roots.emplace_back(DW_SOURCE_ASSET_DIR);
    return roots;
}

GameOptions Game::optionsFromArguments(const std::vector<std::string>& args) {
    GameOptions o;
    o.storeUrl = DW_STORE_URL;
    o.probeUrl = DW_PROBE_URL;
    o.supportAddress = DW_SUPPORT_ADDRESS;
    if (const char* dev = std::getenv("DAPPLEWICK_DEV"); dev && std::string(dev) == "1") o.developerMode = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--store-url" && hasValue)
            o.storeUrl = args[++i];
        else if (a == "--probe-url" && hasValue)
            o.probeUrl = args[++i];
        else if (a == "--support-address" && hasValue)
            o.supportAddress = args[++i];
        else if (a == "--assets" && hasValue)
            o.assetRoots.insert(o.assetRoots.begin(), args[++i]);
        else if (a == "--dev")
            o.developerMode = true;
    }
    return o;
}

void Game::registerRunResets() {
    // The values each static has when the program starts: a run in the same process (a test,
    // a benchmark, a relaunch) must not inherit the level, flags or zoom of the one before.
    RunResets::add("gameplay flags", [] {
        GamePlayScript::ishitsingle = false;
        GamePlayScript::isStop = false;
        GamePlayScript::showAdCount = 0;
        GamePlayScript::ischeckshowad = true;
        GamePlayScript::isnotanyclick = false;
        GamePlayScript::isShowHintZoom = false;
    });
    RunResets::add("level selection", [] {
        ScrollSnapRect::lvlselect = 0;
        LevelSelectionManager::levelmanger = {};
        HomeManagerScript::TotalLvlCount = 0;
    });
    RunResets::add("settings flags", [] {
        Glob::isvibrate = true;
        Glob::isvolume = true;
        Glob::ismusic = true;
    });
    RunResets::add("level data", [] { GameData::getInstance().levelData = nlohmann::json::object(); });
    RunResets::add("run-wide controllers", [] {
        SoundManager::instance = nullptr;
        Toast::current = nullptr;
        KorvaloAds::instance = nullptr;
        HeyzapAdManagerScript::instance = nullptr;
    });
}

void Game::configure(const GameOptions& options) {
    registerRunResets();
    GameSettings::storeUrl = options.storeUrl;
    GameSettings::probeUrl = options.probeUrl;
    GameSettings::supportAddress = options.supportAddress;
    GameSettings::developerMode = options.developerMode;
    HomeManagerScript::GameUrl = options.storeUrl;

    std::vector<std::string> roots = options.assetRoots;
    for (auto& r : defaultAssetRoots()) roots.push_back(r);
    Resources::instance().setRoots(roots);

    Localization& l = Localization::instance();
    if (auto table = Resources::instance().loadText("Localization"); !table || !l.loadTable(*table))
        Log::error("the localisation table could not be loaded; texts show their terms");

    registerScenes();
    EventSystem::instance().install();
    // Scene loads are a natural pause in play: make what was saved durable then.
    Engine::instance().addSceneLoadedHook([](int) {
        if (Services::store) Services::store->checkpoint();
    });
}

}  // namespace dw
