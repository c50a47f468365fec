#include "platform/sdl/SdlAudioDevice.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/BoundedFile.hpp"
#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Resources.hpp"

namespace dw {

namespace {
// Out-of-range volumes are clamped first; 0.5 becomes 64 of the mixer's 128 steps.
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
    // Asking for -1 channels changes nothing and returns how many there are.
    channels_ = Mix_AllocateChannels(-1);
}

SdlAudioDevice::~SdlAudioDevice() {
    waitForClips();
    if (open_) Mix_HaltChannel(-1);
    for (auto& [name, c] : clips_) {
        if (c.chunk) Mix_FreeChunk(c.chunk);
    }
    if (open_) Mix_CloseAudio();
    if (audioStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

size_t SdlAudioDevice::clipCount() const {
    std::lock_guard lock(mutex_);
    return clips_.size();
}

void SdlAudioDevice::waitForClips() {
    std::vector<std::shared_future<void>> decodings;
    {
        std::lock_guard lock(mutex_);
        for (auto& [name, c] : clips_)
            if (c.decoding.valid()) decodings.push_back(c.decoding);
    }
    for (auto& d : decodings) d.wait();
}

int SdlAudioDevice::createVoice() {
    std::lock_guard lock(mutex_);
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
    std::lock_guard lock(mutex_);
    pending_.erase(voice);
    if (open_ && voice < channels_) Mix_HaltChannel(voice);
    inUse_[static_cast<size_t>(voice)] = false;
}

SdlAudioDevice::Clip& SdlAudioDevice::clip(const std::string& name) {
    Clip& c = clips_[name];
    if (c.done || c.decoding.valid()) return c;
    // Ogg Vorbis where the build ships it (the browser's page: a tenth of the bytes), else WAV.
    std::string path = Resources::instance().pathFor(name, ".ogg");
    if (path.empty()) path = Resources::instance().pathFor(name, ".wav");
    if (path.empty() && !Resources::instance().screenFilesHere()) {
        // The browser's page brings its sounds just after the first frame: the plays wait.
        if (!c.waiting) Log::line("audio: sound " + name + " waits for its file, still on its way");
        c.waiting = true;
        return c;
    }
    c.waiting = false;
    if (path.empty()) {
        Log::error("audio: sound " + name + " not found");
        c.done = true;
        return c;
    }
#ifdef __EMSCRIPTEN__
    // The page runs on one thread; its sounds are small and already in memory.
    c.chunk = decode(name, path);
    c.done = true;
#else
    c.decoding = std::async(std::launch::async, [this, name, path] {
                     Mix_Chunk* chunk = decode(name, path);
                     // SDL keeps an error text per thread; this one is not SDL's own, so it is
                     // let go here.
                     SDL_TLSCleanup();
                     decoded(name, chunk);
                 }).share();
#endif
    return c;
}

// On the clip's own thread: the read (capped) and the decode take no frame's time.
Mix_Chunk* SdlAudioDevice::decode(const std::string& name, const std::string& path) {
    std::string bytes, error;
    Mix_Chunk* chunk = nullptr;
    if (!readBoundedFile(path, maxSoundBytes, bytes, error)) {
        Log::error("audio: sound " + name + " is refused (" + error + ")");
    } else if (SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
        // Closed here, not by the mixer: SDL_mixer 2.6 forgets to when the data is not a sound.
        chunk = Mix_LoadWAV_RW(memory, 0);
        if (!chunk) Log::error("audio: sound " + name + " could not be loaded: " + Mix_GetError());
        SDL_RWclose(memory);
    } else {
        Log::error("audio: sound " + name + " could not be opened: " + SDL_GetError());
    }
    return chunk;
}

void SdlAudioDevice::decoded(const std::string& name, Mix_Chunk* chunk) {
    std::lock_guard lock(mutex_);
    Clip& c = clips_[name];
    c.chunk = chunk;
    c.done = true;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.clip != name) {
            ++it;
            continue;
        }
        if (chunk) startNow(it->first, it->second, chunk);
        it = pending_.erase(it);
    }
}

void SdlAudioDevice::loadWaitingClips() {
    std::lock_guard lock(mutex_);
    for (auto& [name, c] : clips_)
        if (c.waiting) clip(name);
    // A clip loaded here (the browser's, on this thread) starts the plays that waited for it; a
    // clip decoding on a thread of its own starts them when it is done.
    for (auto it = pending_.begin(); it != pending_.end();) {
        const Clip& c = clips_[it->second.clip];
        if (!c.done) {
            ++it;
            continue;
        }
        if (c.chunk) startNow(it->first, it->second, c.chunk);
        it = pending_.erase(it);
    }
}

void SdlAudioDevice::startNow(int voice, const PendingPlay& play, Mix_Chunk* chunk) {
    Mix_HaltChannel(voice);  // starting a voice again cuts off what it played
    Mix_Volume(voice, mixVolume(play.volume));
    if (Mix_PlayChannel(voice, chunk, play.loop ? -1 : 0) < 0) {
        Log::error("audio: sound " + play.clip + " could not play: " + Mix_GetError());
        return;
    }
    // Playing a channel unpauses it: one started while paused waits with the others.
    if (paused_) Mix_Pause(voice);
}

void SdlAudioDevice::play(int voice, const std::string& clipName, float volume, bool loop) {
    if (!validVoice(voice, "play") || !open_ || voice >= channels_) return;
    std::lock_guard lock(mutex_);
    Clip& c = clip(clipName);
    PendingPlay play{clipName, volume, loop};
    pending_.erase(voice);
    if (c.done) {
        if (c.chunk) startNow(voice, play, c.chunk);
        return;
    }
    // Whatever the voice played stops now, as it would for a clip that was ready.
    Mix_HaltChannel(voice);
    Mix_Volume(voice, mixVolume(volume));
    pending_[voice] = play;
}

void SdlAudioDevice::setVolume(int voice, float volume) {
    if (!validVoice(voice, "volume") || !open_ || voice >= channels_) return;
    std::lock_guard lock(mutex_);
    if (auto it = pending_.find(voice); it != pending_.end()) it->second.volume = volume;
    Mix_Volume(voice, mixVolume(volume));
}

void SdlAudioDevice::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void SdlAudioDevice::stop(int voice) {
    if (!validVoice(voice, "stop") || !open_ || voice >= channels_) return;
    std::lock_guard lock(mutex_);
    pending_.erase(voice);
    Mix_HaltChannel(voice);
}

bool SdlAudioDevice::playing(int voice) const {
    if (!open_ || voice < 0 || voice >= channels_) return false;
    std::lock_guard lock(mutex_);
    // A play waiting for its clip's decoding sounds as soon as it is decoded.
    return pending_.count(voice) > 0 || Mix_Playing(voice) != 0;
}

float SdlAudioDevice::volume(int voice) const {
    if (!open_ || voice < 0 || voice >= channels_) return 0;
    // A volume of -1 only reads the setting. The answer is in mixer steps: 0.3 was stored as 38
    // and comes back as about 0.297.
    return static_cast<float>(Mix_Volume(voice, -1)) / MIX_MAX_VOLUME;
}

}  // namespace dw
