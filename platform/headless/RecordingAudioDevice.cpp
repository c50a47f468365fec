/*
 * Keeps a table of voices by number beside a log of starts that outlives them. Numbers count up
 * from 0 and are not reused after a release, so a log entry keeps pointing at the same voice.
 */
#include "platform/headless/RecordingAudioDevice.hpp"

namespace dw {

int RecordingAudioDevice::createVoice() {
    voices_[next_] = Voice{};
    return next_++;
}

void RecordingAudioDevice::releaseVoice(int voice) { voices_.erase(voice); }

void RecordingAudioDevice::play(int voice, const std::string& clip, float volume, bool /*loop*/) {
    // An unknown number gets an entry here, whereas setVolume and stop ignore it.
    Voice& v = voices_[voice];
    v.volume = volume;
    v.playing = true;
    v.clip = clip;
    starts_.push_back({voice, clip, volume});
}

void RecordingAudioDevice::setVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void RecordingAudioDevice::stop(int voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.playing = false;
}

float RecordingAudioDevice::volume(int voice) const {
    auto it = voices_.find(voice);
    // An unknown voice reads as 0, though a new one starts at volume 1.
    return it == voices_.end() ? 0 : it->second.volume;
}

bool RecordingAudioDevice::playing(int voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing;
}

std::string RecordingAudioDevice::clip(int voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? std::string() : it->second.clip;
}

}  // namespace dw
