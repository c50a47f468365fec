#pragma once
#include <string>

namespace dw {

// The speakers. Each audio source of the game is one voice; starting a voice again cuts
// off what it was playing. Clips are resource names ("Sounds/Click").
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual int createVoice() = 0;
    virtual void releaseVoice(int voice) = 0;
    virtual void play(int voice, const std::string& clip, float volume, bool loop) = 0;
    virtual void setVolume(int voice, float volume) = 0;
    virtual void stop(int voice) = 0;
    // The app went to the background or came back: while paused nothing is heard, and then
    // every voice goes on from where it was.
    virtual void setPaused(bool paused) = 0;
};

}  // namespace dw
