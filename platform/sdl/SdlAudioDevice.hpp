#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AudioDevice.hpp"

struct Mix_Chunk;

namespace dw {

// The speakers through SDL_mixer: each voice owns one mixer channel, clips are WAV files
// found through Resources and kept loaded. Without a sound device the game runs silent.
//
// Opening the device (the sound server's client, the ALSA configuration) costs milliseconds
// that a window's first frame should not wait for: made with OpenLater, the device opens at
// open(), and until then each voice remembers what it was last asked (its clip, volume and
// whether it plays), which open() then starts: music asked for before is heard after.
class SdlAudioDevice : public AudioDevice {
public:
    enum class Opening { Now, Later };
    explicit SdlAudioDevice(Opening opening = Opening::Now);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the device (once; later calls do nothing) and starts what the voices were asked
    // to play before. A device that cannot open is logged and the game runs silent.
    void open();

    int createVoice() override;
    void releaseVoice(int voice) override;
    void play(int voice, const std::string& clip, float volume, bool loop) override;
    void setVolume(int voice, float volume) override;
    void stop(int voice) override;

    bool opened() const { return tried_; }
    bool silent() const { return !open_; }
    bool playing(int voice) const;
    // The volume the mixer plays the voice at, 0 to 1; 0 without a device.
    float volume(int voice) const;
    int channelCount() const { return channels_; }
    size_t clipCount() const { return chunks_.size(); }

private:
    // What a voice was last asked, kept until the device opens.
    struct Wish {
        std::string clip;
        float volume = 1;
        bool loop = false;
        bool playing = false;
    };

    bool validVoice(int voice, const char* action) const;
    bool reachable(int voice) const { return open_ && voice < channels_; }
    void growChannels(int voice);
    void startWishes();
    void startOnChannel(int voice, const std::string& clip, float volume, bool loop);
    Mix_Chunk* chunk(const std::string& clip);

    bool tried_ = false;  // open() has run
    bool audioStarted_ = false;
    bool open_ = false;
    int channels_ = 0;
    std::vector<bool> inUse_;                             // by voice, which is also the channel number
    std::vector<Wish> wishes_;                            // by voice, until the device opens
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: failed once, not retried
};

}  // namespace dw
