#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/SoundDevice.hpp"

namespace dw {

// The desktop window's speakers. Opening them (loading the sound module, the sound server's
// client, the ALSA configuration) costs milliseconds that the first frame should not wait
// for, so the device opens at open(), which the window calls once that frame is on screen.
// Until then each voice remembers what it was last asked (its clip, its volume, whether it
// plays), and open() starts what is still asked for: the music asked for before is heard
// after, a sound stopped or a voice released before is not. Then every call goes to the
// module's device. Without the module the game runs silent, after one log line.
class LateAudioDevice : public AudioDevice {
public:
    explicit LateAudioDevice(std::vector<std::string> modulePaths);
    ~LateAudioDevice() override;
    LateAudioDevice(const LateAudioDevice&) = delete;
    LateAudioDevice& operator=(const LateAudioDevice&) = delete;

    // Loads the module and opens the device (once; later calls do nothing).
    void open();
    bool opened() const { return opened_; }
    // After open(): the device, or null when the module could not be loaded.
    SoundDevice* device() const { return device_.get(); }

    int createVoice() override;
    void releaseVoice(int voice) override;
    void play(int voice, const std::string& clip, float volume, bool loop) override;
    void setVolume(int voice, float volume) override;
    void stop(int voice) override;
    void setPaused(bool paused) override;

private:
    // What a voice was last asked, kept until the device opens.
    struct Wish {
        std::string clip;
        float volume = 1;
        bool loop = false;
        bool playing = false;
    };

    Wish* wish(int voice, const char* action);
    void handOver();

    std::vector<std::string> modulePaths_;
    bool opened_ = false;
    bool paused_ = false;
    std::unique_ptr<SoundDevice> device_;
    std::vector<bool> inUse_;  // by voice, while there is no device
    std::vector<Wish> wishes_;
};

}  // namespace dw
