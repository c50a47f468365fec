#pragma once
#include <string>

namespace dw {

class AudioDevice;
class Device;
class JavaBridge;
class ReachabilitySource;
class SettingsStore;
class WebClient;

// The outside services the running game uses, set once by the program (or a test) that
// chose the backends. The engine and game never own them.
struct Services {
    static inline SettingsStore* store = nullptr;
    static inline AudioDevice* audio = nullptr;
    static inline Device* device = nullptr;
    static inline WebClient* web = nullptr;
    static inline ReachabilitySource* reachability = nullptr;
    static inline JavaBridge* java = nullptr;
    // The folder of the player's saves; files the game keeps for the player go beside them.
    static inline std::string dataFolder;

    // Forgets every backend, when the program that chose them is done with them.
    static void clear() {
        store = nullptr;
        audio = nullptr;
        device = nullptr;
        web = nullptr;
        reachability = nullptr;
        java = nullptr;
        dataFolder.clear();
    }
};

}  // namespace dw
