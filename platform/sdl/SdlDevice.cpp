#include "platform/sdl/SdlDevice.hpp"

#include <SDL.h>

#include <cctype>
#include <chrono>
#include <cstdlib>

#include "engine/Log.hpp"
#include "engine/PrivateFolder.hpp"
#include "engine/RandomRange.hpp"

namespace dw {

namespace {
uint32_t clockSeed() {
    // The cast keeps the low 32 bits, the part of the clock that changes fastest.
    return static_cast<uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

// Searching backwards from position 0 tests the start of the text only.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

SdlDevice::SdlDevice(RuntimePlatform platform, std::optional<uint32_t> seed)
    : platform_(platform), random_(seed ? *seed : clockSeed()) {}

SdlDevice::~SdlDevice() {
    // The device goes before its subsystem. The two are tracked apart, since the subsystem may be
    // running with no device open.
    if (haptic_) SDL_HapticClose(haptic_);
    if (hapticStarted_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlDevice::openHaptic() {
    // Opened on the first vibration: most desktops have nothing to rumble, and starting the
    // haptic subsystem costs start-up time for nothing.
    hapticTried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    hapticStarted_ = true;
    if (SDL_NumHaptics() <= 0) return;
    haptic_ = SDL_HapticOpen(0);
    if (!haptic_) {
        Log::warning(std::string("vibration: the haptic device could not be opened: ") + SDL_GetError());
        return;
    }
    if (SDL_HapticRumbleInit(haptic_) != 0) {
        Log::warning(std::string("vibration: the haptic device cannot rumble: ") + SDL_GetError());
        // Closed and cleared, so vibrate() skips it and the destructor does not close it a second
        // time.
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
}

void SdlDevice::vibrate() {
    // Counted even when nothing can rumble.
    ++vibrations_;
    if (!hapticTried_) openHaptic();
    // Strength 0.6 of 1, for 250 milliseconds.
    if (haptic_) SDL_HapticRumblePlay(haptic_, 0.6f, 250);
}

void SdlDevice::setScreenNeverSleep(bool never) {
    neverSleep_ = never;
    if (never) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
}

namespace {
bool hasSpaceOrControl(const std::string& text) {
    // The bytes must be unsigned: as signed chars, UTF-8 bytes above 0x7f would be negative and
    // count as control characters.
    for (unsigned char c : text) {
        if (c <= ' ' || c == 0x7f) return true;
    }
    return false;
}

// A mail address may carry a subject, a body and more recipients; anything else (attach=,
// from=, extra headers) would let whoever wrote the address make the mail program do more
// than start a message.
bool onlyMessageParameters(const std::string& address) {
    size_t query = address.find('?');
    if (query == std::string::npos) return true;
    size_t start = query + 1;
    // Checks one name per turn: in "?subject=Hi&attach=x" subject passes and attach refuses the
    // address. An empty name, after a bare "?" or a trailing "&", is refused as well. Percent
    // escapes are not decoded, so a name written with them matches none of the four.
    while (start <= address.size()) {
        size_t end = address.find('&', start);
        if (end == std::string::npos) end = address.size();
        // An "=" counts only if it comes before the next "&"; otherwise the whole piece is the
        // name.
        std::string name =
            address.substr(start, address.find('=', start) < end ? address.find('=', start) - start : end - start);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name != "subject" && name != "body" && name != "cc" && name != "bcc") return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

bool SdlDevice::openableAddress(const std::string& address) {
    if (hasSpaceOrControl(address)) return false;
    if (startsWith(address, "mailto:")) return onlyMessageParameters(address);
    return startsWith(address, "https://") || startsWith(address, "http://");
}

void SdlDevice::openUrl(const std::string& address) {
    if (!openableAddress(address)) {
        Log::error("open address: \"" + Log::escape(address) + "\" is not a web or mail address; not opened");
        return;
    }
    // Can be logged unescaped: the check above has ruled out spaces and control characters.
    Log::line("open address: " + address);
    bool ok = opener_ ? opener_(address) : SDL_OpenURL(address.c_str()) == 0;
    // With a replaced opener SDL was not asked, so its error text would be about something else.
    if (!ok) Log::error("open address: " + address + " could not be opened: " + (opener_ ? "refused" : SDL_GetError()));
}

void SdlDevice::share(const std::string& subject, const std::string& text) {
    // The desktop has no share sheet; the clipboard lets the player paste the text anywhere.
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::error("share \"" + subject + "\": the clipboard could not be set: " + SDL_GetError());
        lastShare_ = ShareResult::NotCopied;
        return;
    }
    lastShare_ = ShareResult::Copied;
    toast_ = copiedToast;
}

// $XDG_DATA_HOME/Dapplewick/, by default ~/.local/share/Dapplewick/ (where the store has
// always been). A value that is empty or relative is invalid and ignored, as the base
// directory rules say: taken as given it would put the store at the root or under whatever
// folder the game was started from.
std::string SdlDevice::userDataFolder() {
    std::string base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        return "";
    }
    const std::string folder = base + "/Dapplewick/";
    std::string error;
    if (!makePrivateFolders(folder.substr(0, folder.size() - 1), error)) {
        Log::error("user data folder: " + error);
        return "";
    }
    return folder;
}

std::string SdlDevice::stateFolder() {
    // A relative XDG_STATE_HOME is invalid and ignored, as the base directory rules say.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/')
        return std::string(state) + "/dapplewick/";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/state/dapplewick/";
    return "";
}

std::string SdlDevice::programFolder() {
    char* path = SDL_GetBasePath();
    if (!path) return "";
    std::string folder = path;
    SDL_free(path);
    return folder;
}

namespace {
// "zh_CN.UTF-8@stroke" -> "zh_CN"; "C" and "POSIX" name no language.
std::string localeName(std::string value) {
    // With neither mark in the value, the search gives npos and the whole text is kept.
    value = value.substr(0, value.find_first_of(".@"));
    return value == "C" || value == "POSIX" ? std::string() : value;
}

void addLocales(std::vector<std::string>& locales, const char* variable, bool list) {
    const char* value = std::getenv(variable);
    if (!value) return;
    std::string text = value;
    size_t at = 0;
    // As a list, "de:en_GB.UTF-8" adds "de" and then "en_GB"; empty parts are skipped. Otherwise
    // the whole value is one name.
    while (at <= text.size()) {
        size_t end = list ? text.find(':', at) : std::string::npos;
        if (end == std::string::npos) end = text.size();
        if (std::string name = localeName(text.substr(at, end - at)); !name.empty()) locales.push_back(name);
        at = end + 1;
    }
}
}  // namespace

std::vector<std::string> SdlDevice::preferredLocales() {
    std::vector<std::string> locales;
    addLocales(locales, "LANGUAGE", true);
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to nothing counts as not set. One set to "C" does count: it ends the
        // search without adding a locale, so LC_ALL=C hides LANG.
        if (!value || !*value) continue;
        addLocales(locales, variable, false);
        break;  // the first one set is the locale in force
    }
    if (!locales.empty()) return locales;
    SDL_Locale* list = SDL_GetPreferredLocales();
    if (!list) return locales;
    // The list ends with an entry whose language is null. The country may be null too, which
    // leaves just "en".
    for (SDL_Locale* l = list; l->language; ++l)
        locales.push_back(l->country ? std::string(l->language) + "_" + l->country : std::string(l->language));
    SDL_free(list);
    return locales;
}

std::string SdlDevice::takeToast() {
    std::string toast;
    // The swap empties the member, so a second call gets "".
    toast.swap(toast_);
    return toast;
}

int SdlDevice::randomRange(int minInclusive, int maxExclusive) {
    // An empty range gives its lower end, as the game's callers expect.
    return randomInRange(random_, minInclusive, maxExclusive);
}

}  // namespace dw
