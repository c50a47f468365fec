#pragma once
#include <string>

#include "engine/Run.hpp"

namespace dw {

// Settings of the build, each overridable on the command line, as the game is configured
// for the run: the store page, the connectivity probe and the support address; and developer
// mode, which alone lets the Delete key erase the settings store.
struct GameSettings {
    // The current run's settings.
    static GameSettings& current() { return Run::current().part<GameSettings>(); }

    std::string storeUrl;
    std::string probeUrl;
    std::string supportAddress;
    bool developerMode = false;

    bool operator==(const GameSettings&) const = default;
};

}  // namespace dw
