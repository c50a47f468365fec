#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Device.hpp"

struct _SDL_Haptic;

namespace dw {

// Device services on the desktop: rumble for vibration when a game pad offers it, the screen
// saver, opening addresses in the browser, and sharing through the clipboard.
class SdlDevice : public Device {
public:
    // seed: for repeatable runs; none seeds from the clock.
    explicit SdlDevice(RuntimePlatform platform = RuntimePlatform::Desktop, std::optional<uint32_t> seed = {});
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    void vibrate() override;
    void setScreenNeverSleep(bool never) override;
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    void openUrl(const std::string& address) override;
    void share(const std::string& subject, const std::string& text) override;
    ShareResult lastShare() const override { return lastShare_; }
    std::string productName() const override { return "Dapplewick"; }
    RuntimePlatform platform() const override { return platform_; }
    int randomRange(int minInclusive, int maxExclusive) override;

    // The note a share leaves for the game to show ("Link copied to the clipboard"), once.
    std::string takeToast();
    static constexpr const char* copiedToast = "Link copied to the clipboard";

    // The per-user folder for settings and logs (ends with a slash); "" (logged) if none.
    static std::string userDataFolder();
    // Where the log goes, as desktops expect: $XDG_STATE_HOME/dapplewick/, by default
    // ~/.local/state/dapplewick/ (ends with a slash); "" when there is no home folder.
    static std::string stateFolder();
    // The folder the running program was started from (ends with a slash); "" if unknown.
    static std::string programFolder();
    // The system's preferred locales, most preferred first ("zh_CN", "en"); the window and the
    // headless runs both read them here. On Linux the environment decides, in the order every
    // other program's messages follow: LANGUAGE (a list), then LC_ALL, LC_MESSAGES, LANG.
    // SDL_GetPreferredLocales alone would put LANG before LANGUAGE and skip LC_ALL, so it
    // answers only when the environment names no language.
    static std::vector<std::string> preferredLocales();

    int vibrationCount() const { return vibrations_; }
    bool screenNeverSleeps() const { return neverSleep_; }
    // What opens addresses: SDL_OpenURL unless replaced (tests, a kiosk build). True when the
    // address was handed on.
    void setUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }
    // Only web and mail addresses are opened: anything else could start some other program.
    static bool openableAddress(const std::string& address);

private:
    void openHaptic();

    RuntimePlatform platform_;
    std::mt19937 random_;
    bool quit_ = false;
    bool neverSleep_ = false;
    int vibrations_ = 0;
    bool hapticTried_ = false;
    bool hapticStarted_ = false;
    _SDL_Haptic* haptic_ = nullptr;
    std::function<bool(const std::string&)> opener_;
    std::string toast_;
    ShareResult lastShare_ = ShareResult::Shown;
};

}  // namespace dw
