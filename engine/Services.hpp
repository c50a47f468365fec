#pragma once
#include <string>

#include "engine/Run.hpp"

namespace dw {

class AudioDevice;
class Device;
class JavaBridge;
class ReachabilitySource;
class SettingsStore;
class WebClient;

// The outside services the running game uses, a part of the run: MainLoop sets them from its
// platform as the run starts, and they go with the run. The engine and game never own them.
struct Services {
    // The current run's.
    static Services& current() { return Run::current().part<Services>(); }

    SettingsStore* store = nullptr;
    AudioDevice* audio = nullptr;
    Device* device = nullptr;
    WebClient* web = nullptr;
    ReachabilitySource* reachability = nullptr;
    JavaBridge* java = nullptr;
    // The folder of the player's saves; files the game keeps for the player go beside them.
    std::string dataFolder;
};

}  // namespace dw
