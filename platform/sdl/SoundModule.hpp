#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SoundDevice.hpp"

namespace dw {

// The desktop's sound (SdlAudioDevice, SDL_mixer and the codec libraries it brings) is a
// module the program loads when it wants sound, not a library it links: the dynamic loader
// would otherwise spend milliseconds of every start on those libraries before the window's
// first frame. The module resolves the engine's functions it calls (the log, the resources)
// from the program, which exports them.
class SoundModule {
public:
    // The one function the module exports: a new device, which opens the speakers.
    static constexpr const char* entryName = "dw_make_sound_device";
    using Entry = SoundDevice* (*)();

    // Where the module may be: beside the installed program (lib/dapplewick), then where this
    // build made it.
    static std::vector<std::string> defaultPaths();
    // A device from the first of the paths that loads; null, with every path's reason in
    // `error`, when none does. The module stays loaded for the rest of the process.
    static std::unique_ptr<SoundDevice> load(const std::vector<std::string>& paths, std::string& error);
};

}  // namespace dw
