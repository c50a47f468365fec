/*
 * Stands in for the sound module's device until open() loads it, then forwards to it. Before that,
 * calls are checked against inUse_ and recorded in wishes_, two vectors indexed by voice number
 * that grow together. handOver() replays the record once into the new device and empties it. If
 * loading fails, voices are still numbered and checked here, but nothing sounds.
 */
#include "platform/sdl/LateAudioDevice.hpp"

#include "engine/Log.hpp"
#include "platform/sdl/SoundModule.hpp"

namespace dw {

LateAudioDevice::LateAudioDevice(std::vector<std::string> modulePaths) : modulePaths_(std::move(modulePaths)) {}

LateAudioDevice::~LateAudioDevice() = default;

void LateAudioDevice::open() {
    if (opened_) return;
    // Set before the load, so a failed load is not tried again.
    opened_ = true;
    std::string error;
    device_ = SoundModule::load(modulePaths_, error);
    if (!device_) {
        Log::warning("audio: no sound module (" + error + "); the game runs silent");
        return;
    }
    handOver();
}

// The device numbers its voices from 0, lowest free first, as this does: made in order, they
// get the numbers the game already holds; the free ones are released again.
void LateAudioDevice::handOver() {
    for (int voice = 0; voice < static_cast<int>(inUse_.size()); ++voice) {
        int made = device_->createVoice();
        if (made != voice)
            Log::error("audio: the sound device gave voice " + std::to_string(made) + " for " + std::to_string(voice));
    }
    // Releases wait until all voices are made: with 0, 1 and 2 made here and 1 released, freeing 1
    // in the loop above would make the device give 1 again where 2 is due.
    for (int voice = 0; voice < static_cast<int>(inUse_.size()); ++voice) {
        const Wish& w = wishes_[static_cast<size_t>(voice)];
        if (!inUse_[static_cast<size_t>(voice)]) {
            device_->releaseVoice(voice);
        } else if (w.playing) {
            device_->play(voice, w.clip, w.volume, w.loop);
        } else {
            device_->setVolume(voice, w.volume);
        }
    }
    inUse_.clear();
    wishes_.clear();
    if (paused_) device_->setPaused(true);
}

// The pointer goes into wishes_, so it holds only until createVoice() grows the vector or
// handOver() clears it.
LateAudioDevice::Wish* LateAudioDevice::wish(int voice, const char* action) {
    if (voice >= 0 && voice < static_cast<int>(inUse_.size()) && inUse_[static_cast<size_t>(voice)])
        return &wishes_[static_cast<size_t>(voice)];
    Log::error(std::string("audio: ") + action + " on voice " + std::to_string(voice) + ", which does not exist");
    return nullptr;
}

int LateAudioDevice::createVoice() {
    if (device_) return device_->createVoice();
    int voice = 0;
    while (voice < static_cast<int>(inUse_.size()) && inUse_[static_cast<size_t>(voice)]) ++voice;
    if (voice == static_cast<int>(inUse_.size())) {
        inUse_.push_back(false);
        wishes_.emplace_back();
    }
    inUse_[static_cast<size_t>(voice)] = true;
    // A reused number must not inherit the clip or playing flag that releaseVoice() leaves behind.
    wishes_[static_cast<size_t>(voice)] = Wish{};
    return voice;
}

void LateAudioDevice::releaseVoice(int voice) {
    if (device_) {
        device_->releaseVoice(voice);
    } else if (wish(voice, "release")) {
        inUse_[static_cast<size_t>(voice)] = false;
    }
}

void LateAudioDevice::play(int voice, const std::string& clip, float volume, bool loop) {
    if (device_) {
        device_->play(voice, clip, volume, loop);
    } else if (Wish* w = wish(voice, "play"); w && !opened_) {
        *w = Wish{clip, volume, loop, true};
    }
}

void LateAudioDevice::setVolume(int voice, float volume) {
    if (device_) {
        device_->setVolume(voice, volume);
    } else if (Wish* w = wish(voice, "volume")) {
        w->volume = volume;
    }
}

void LateAudioDevice::setPaused(bool paused) {
    paused_ = paused;
    if (device_) device_->setPaused(paused);
}

void LateAudioDevice::stop(int voice) {
    if (device_) {
        device_->stop(voice);
    } else if (Wish* w = wish(voice, "stop")) {
        // The volume stays, and handOver() still passes it on.
        w->playing = false;
    }
}

}  // namespace dw
