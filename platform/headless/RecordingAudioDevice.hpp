#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/AudioDevice.hpp"

namespace dw {

// The speakers of a headless run: remembers every clip started, on which voice, and each
// voice's volume, so a scenario can check what a player would have heard.
class RecordingAudioDevice : public AudioDevice {
public:
    struct Start {
        int voice;
        std::string clip;
        float volume;
    };

    int createVoice() override;
    void releaseVoice(int voice) override;
    void play(int voice, const std::string& clip, float volume, bool loop) override;
    void setVolume(int voice, float volume) override;
    void stop(int voice) override;
    void setPaused(bool paused) override { paused_ = paused; }
    // Whether the app's pause has silenced every voice.
    bool paused() const { return paused_; }

    const std::vector<Start>& starts() const { return starts_; }
    float volume(int voice) const;
    bool playing(int voice) const;
    // The clip last started on a voice ("" if none).
    std::string clip(int voice) const;

private:
    struct Voice {
        float volume = 1;
        bool playing = false;
        std::string clip;
    };
    bool paused_ = false;
    int next_ = 0;
    std::map<int, Voice> voices_;
    std::vector<Start> starts_;
};

}  // namespace dw
