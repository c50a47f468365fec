// The sound module's one export, which SoundModule looks up by name.
#include <type_traits>

#include "platform/sdl/SdlAudioDevice.hpp"
#include "platform/sdl/SoundModule.hpp"

extern "C" dw::SoundDevice* dw_make_sound_device() { return new dw::SdlAudioDevice(); }

static_assert(std::is_same_v<decltype(&dw_make_sound_device), dw::SoundModule::Entry>,
              "the entry has the type the program calls it with");
