#pragma once
#include <future>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/SoundDevice.hpp"

struct Mix_Chunk;

namespace dw {

// The speakers through SDL_mixer: each voice owns one mixer channel, clips are WAV files
// found through Resources and kept loaded. Without a sound device the game runs silent.
// A clip is read and decoded on a thread of its own the first time it is played, so no frame
// waits for it; the play starts as soon as it is decoded. A file over maxSoundBytes is refused
// from its size, unread.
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
    size_t clipCount() const;
    // Waits until every clip asked for so far is decoded (or has failed), for tests.
    void waitForClips();
    // A clip whose file is not here while the resources say files are still on their way (the
    // browser's page) waits for them, with its plays; once they have come, this loads those
    // clips and starts their plays.
    void loadWaitingClips();

    // The game's longest sound, its music, is under 2 MB; decoded to the device's format a
    // file can grow several times over.
    static constexpr size_t maxSoundBytes = 8 * 1024 * 1024;

private:
    struct Clip {
        std::shared_future<void> decoding;
        bool done = false;
        bool waiting = false;        // its file is still on its way
        Mix_Chunk* chunk = nullptr;  // null once done: failed, and not tried again
    };
    struct PendingPlay {
        std::string clip;
        float volume = 1;
        bool loop = false;
    };

    bool validVoice(int voice, const char* action) const;
    // The clip's entry, its decoding started the first time; with mutex_ held.
    Clip& clip(const std::string& name);
    static Mix_Chunk* decode(const std::string& name, const std::string& path);
    // A decoding thread's result: kept, and the plays that waited for it started.
    void decoded(const std::string& name, Mix_Chunk* chunk);
    // With mutex_ held.
    void startNow(int voice, const PendingPlay& play, Mix_Chunk* chunk);

    bool audioStarted_ = false;
    bool open_ = false;
    bool paused_ = false;
    int channels_ = 0;
    std::vector<bool> inUse_;  // by voice, which is also the channel number
    // Clips and plays waiting for them, shared with the decoding threads; the mixer's channels
    // are changed only with it held, so a decoded clip starting its play cannot cross a stop.
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Clip> clips_;
    std::unordered_map<int, PendingPlay> pending_;  // by voice
};

}  // namespace dw
