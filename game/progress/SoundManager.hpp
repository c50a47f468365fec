#pragma once
#include "engine/AudioSource.hpp"
#include "engine/Component.hpp"

namespace dw {

// Owns the game's audio sources and clips; every screen plays through it. Applies the
// sound and music switches to the sources once a frame.
class SoundManager : public Component {
public:
    // The run's one sound manager (the first to wake), or null.
    static SoundManager*& instance();

    AudioSource* As1 = nullptr;  // the effects channel
    AudioSource* As2 = nullptr;
    AudioSource* BGMusic = nullptr;
    AudioClip Click;
    AudioClip Win;
    AudioClip Lose;
    AudioClip truediff;
    AudioClip wrongdiff;
    AudioClip GameAward;

    // Plays a clip on the effects channel, cutting off the one still sounding.
    void play(const AudioClip& clip);
    // The button sound almost every handler starts with, on the live manager.
    static void click();

    void awake() override;
    void update() override;
    void onDestroy() override;
};

}  // namespace dw
