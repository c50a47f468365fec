#pragma once
#include "engine/AudioDevice.hpp"

namespace dw {

// The speakers as the desktop's sound module makes them (SdlAudioDevice): the game's
// AudioDevice and what the platform and its tests ask of it besides. Only virtual calls cross
// into the module, so the program needs none of its symbols.
class SoundDevice : public AudioDevice {
public:
    // No sound device could be opened: every call does nothing.
    virtual bool silent() const = 0;
    virtual bool playing(int voice) const = 0;
    // The volume the mixer plays the voice at, 0 to 1; 0 without a device.
    virtual float volume(int voice) const = 0;
};

}  // namespace dw
