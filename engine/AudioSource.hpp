#pragma once
#include <string>

#include "engine/Component.hpp"

namespace dw {

// A sound clip by resource name.
struct AudioClip {
    std::string name;
    bool operator==(const AudioClip&) const = default;
};

// One voice of the game's sound: a clip, a volume, loop and play-on-awake settings.
class AudioSource : public Component {
public:
    AudioClip clip;
    bool loop = false;
    bool playOnAwake = false;

    float volume() const { return volume_; }
    void setVolume(float v);
    void play();
    void stop();
    int voice() const { return voice_; }

    void awake() override;
    void start() override;
    void onDestroy() override;
    ~AudioSource() override;

private:
    void ensureVoice();
    float volume_ = 1;
    int voice_ = -1;
};

}  // namespace dw
