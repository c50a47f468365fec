#pragma once
#include <string>

namespace dw {

// Settings of the build, each overridable on the command line: the store page, the
// connectivity probe and the support address; and developer mode, which alone lets the
// Delete key erase the settings store.
struct GameSettings {
    static inline std::string storeUrl;
    static inline std::string probeUrl;
    static inline std::string supportAddress;
    static inline bool developerMode = false;
};

}  // namespace dw
