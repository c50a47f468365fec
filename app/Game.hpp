#pragma once
#include <string>
#include <vector>

#include "engine/Device.hpp"

namespace dw {

struct GameOptions {
    std::vector<std::string> assetRoots;  // empty: the build's asset folders
    std::string storeUrl;
    std::string probeUrl;
    std::string supportAddress;
    bool developerMode = false;
    std::string photoPath;  // a photo for the level list to make a level of
};

// Puts the game together on whatever backends the program chose (set in Services first):
// its settings, asset folders, term table, scenes, templates and UI events.
class Game {
public:
    static void configure(const GameOptions& options);
    // DAPPLEWICK_ASSETS when set, then the asset folder found from the program's own place
    // (installed or in its build tree).
    static std::vector<std::string> defaultAssetRoots();
    // After configure: "" when the asset folders hold the game's assets, else the message
    // that says where they were looked for.
    static std::string missingAssets();
    // Options from the command line shared by the window and the scenario runner:
    // --store-url, --probe-url, --support-address, --dev (or DAPPLEWICK_DEV=1).
    static GameOptions optionsFromArguments(const std::vector<std::string>& args);
};

}  // namespace dw
