#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/SoundDevice.hpp"

struct Mix_Chunk;

namespace dw {

// The speakers through SDL_mixer: each voice owns one mixer channel, clips are WAV files
// found through Resources and kept loaded. Without a sound device the game runs silent.
// Made, it opens the device. On the desktop it lives in the sound module (SoundModule), which
// the window loads after its first frame.
class SdlAudioDevice : public SoundDevice {
public:
    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    int createVoice() override;
    void releaseVoice(int voice) override;
    void play(int voice, const std::string& clip, float volume, bool loop) override;
    void setVolume(int voice, float volume) override;
    void stop(int voice) override;
    void setPaused(bool paused) override;

    bool silent() const override { return !open_; }
    bool playing(int voice) const override;
    float volume(int voice) const override;
    int channelCount() const { return channels_; }
    size_t clipCount() const { return chunks_.size(); }

private:
    bool validVoice(int voice, const char* action) const;
    Mix_Chunk* chunk(const std::string& clip);

    bool audioStarted_ = false;
    bool open_ = false;
    bool paused_ = false;
    int channels_ = 0;
    std::vector<bool> inUse_;                             // by voice, which is also the channel number
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: failed once, not retried
};

}  // namespace dw
