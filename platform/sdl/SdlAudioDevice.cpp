#include "platform/sdl/SdlAudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Resources.hpp"

namespace dw {

namespace {
int mixVolume(float volume) { return static_cast<int>(std::lround(clampf(volume, 0, 1) * MIX_MAX_VOLUME)); }
}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
        return;
    }
    audioStarted_ = true;
    // Small buffers: a tap's click should sound with the tap.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning(std::string("audio: no sound device (") + Mix_GetError() + "); the game runs silent");
        return;
    }
    open_ = true;
    channels_ = Mix_AllocateChannels(-1);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (open_) Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_) {
        if (c) Mix_FreeChunk(c);
    }
    if (open_) Mix_CloseAudio();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioDevice::createVoice() {
    int voice = 0;
    while (voice < static_cast<int>(inUse_.size()) && inUse_[static_cast<size_t>(voice)]) ++voice;
    if (voice == static_cast<int>(inUse_.size())) inUse_.push_back(false);
    inUse_[static_cast<size_t>(voice)] = true;
    if (open_ && voice >= channels_) {
        // Grow by doubling: a scene wakes its sources one after another.
        int wanted = std::max(voice + 1, channels_ * 2);
        channels_ = Mix_AllocateChannels(wanted);
        if (voice >= channels_) Log::error("audio: could not get a mixer channel for voice " + std::to_string(voice));
    }
    if (open_ && voice < channels_) Mix_Volume(voice, MIX_MAX_VOLUME);
    return voice;
}

bool SdlAudioDevice::validVoice(int voice, const char* action) const {
    if (voice >= 0 && voice < static_cast<int>(inUse_.size()) && inUse_[static_cast<size_t>(voice)]) return true;
    Log::error(std::string("audio: ") + action + " on voice " + std::to_string(voice) + ", which does not exist");
    return false;
}

void SdlAudioDevice::releaseVoice(int voice) {
    if (!validVoice(voice, "release")) return;
    if (open_ && voice < channels_) Mix_HaltChannel(voice);
    inUse_[static_cast<size_t>(voice)] = false;
}

Mix_Chunk* SdlAudioDevice::chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    // Ogg Vorbis where the build ships it (the browser's page: a tenth of the bytes), else WAV.
    std::string path = Resources::instance().pathFor(clip, ".ogg");
    if (path.empty()) path = Resources::instance().pathFor(clip, ".wav");
    Mix_Chunk* c = nullptr;
    if (path.empty()) {
        Log::error("audio: sound " + clip + " not found");
    } else {
        // The file is closed here, not by the mixer: SDL_mixer 2.6 forgets to when the file
        // is not a sound.
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (file) {
            c = Mix_LoadWAV_RW(file, 0);
            if (!c) Log::error("audio: sound " + clip + " could not be loaded: " + Mix_GetError());
            SDL_RWclose(file);
        } else {
            Log::error("audio: sound " + clip + " could not be opened: " + SDL_GetError());
        }
    }
    chunks_[clip] = c;
    return c;
}

void SdlAudioDevice::play(int voice, const std::string& clip, float volume, bool loop) {
    if (!validVoice(voice, "play") || !open_ || voice >= channels_) return;
    Mix_Chunk* c = chunk(clip);
    if (!c) return;
    Mix_HaltChannel(voice);  // starting a voice again cuts off what it played
    Mix_Volume(voice, mixVolume(volume));
    if (Mix_PlayChannel(voice, c, loop ? -1 : 0) < 0) {
        Log::error("audio: sound " + clip + " could not play: " + Mix_GetError());
        return;
    }
    // Playing a channel unpauses it: one started while paused waits with the others.
    if (paused_) Mix_Pause(voice);
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    if (!validVoice(voice, "volume") || !open_ || voice >= channels_) return;
    Mix_Volume(voice, mixVolume(volume));
}

void SdlAudioDevice::setPaused(bool paused) {
    paused_ = paused;
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SdlAudioDevice::stop(int voice) {
    if (!validVoice(voice, "stop") || !open_ || voice >= channels_) return;
    Mix_HaltChannel(voice);
}

bool SdlAudioDevice::playing(int voice) const {
    if (!open_ || voice < 0 || voice >= channels_) return false;
    return Mix_Playing(voice) != 0;
}

float SdlAudioDevice::volume(int voice) const {
    if (!open_ || voice < 0 || voice >= channels_) return 0;
    return static_cast<float>(Mix_Volume(voice, -1)) / MIX_MAX_VOLUME;
}

}  // namespace dw
