#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SoundDevice.hpp"

namespace dw {

// The desktop's sound as a module (ModuleFile): SdlAudioDevice with SDL_mixer and the codec
// libraries it brings.
class SoundModule {
public:
    // The one function the module exports: a new device, which opens the speakers.
    static constexpr const char* entryName = "dw_make_sound_device";
    using Entry = SoundDevice* (*)();

    static std::vector<std::string> defaultPaths();
    // A device from the first of the paths that loads; null, with the reason in `error`.
    static std::unique_ptr<SoundDevice> load(const std::vector<std::string>& paths, std::string& error);
};

}  // namespace dw
