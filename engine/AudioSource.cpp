#include "engine/AudioSource.hpp"

#include "engine/AudioDevice.hpp"
#include "engine/Services.hpp"

namespace dw {

void AudioSource::ensureVoice() {
    if (voice_ < 0 && Services::current().audio) voice_ = Services::current().audio->createVoice();
}

void AudioSource::awake() { ensureVoice(); }

// Play-on-awake waits for start(): a duplicate that is destroyed at creation (a second
// sound manager brought by a scene) never makes a sound.
void AudioSource::start() {
    if (playOnAwake) play();
}

void AudioSource::setVolume(float v) {
    if (v == volume_) return;
    volume_ = v;
    if (voice_ >= 0 && Services::current().audio) Services::current().audio->setVolume(voice_, v);
}

void AudioSource::play() {
    ensureVoice();
    if (voice_ >= 0 && Services::current().audio) Services::current().audio->play(voice_, clip.name, volume_, loop);
}

void AudioSource::stop() {
    if (voice_ >= 0 && Services::current().audio) Services::current().audio->stop(voice_);
}

void AudioSource::onDestroy() {
    if (voice_ >= 0 && Services::current().audio) Services::current().audio->releaseVoice(voice_);
    voice_ = -1;
}

AudioSource::~AudioSource() {
    if (voice_ >= 0 && Services::current().audio) Services::current().audio->releaseVoice(voice_);
}

}  // namespace dw
