#pragma once
#include <random>
#include <string>

#include "engine/Device.hpp"

namespace dw {

// Device services in a browser tab: navigator.vibrate, a screen wake lock, addresses opened
// in a new tab, and the Web Share API where the browser has one, else the clipboard.
class WebDevice : public Device {
public:
    WebDevice();

    void vibrate() override;
    void setScreenNeverSleep(bool never) override;
    // A page cannot close its tab: the game stops, and the page says so with a way to start it
    // again.
    void quit() override;
    bool quitRequested() const override { return quit_; }
    void openUrl(const std::string& address) override;
    void share(const std::string& subject, const std::string& text) override;
    bool shareUsesClipboard() const override;
    ShareResult lastShare() const override;
    bool pickPhoto() override;
    bool offerDownload(const std::string& path, const std::string& name) override;
    std::string productName() const override { return "Dapplewick"; }
    RuntimePlatform platform() const override { return RuntimePlatform::Web; }
    int randomRange(int minInclusive, int maxExclusive) override;

    static constexpr int vibrationMilliseconds = 250;

private:
    std::mt19937 random_;
    bool quit_ = false;
};

}  // namespace dw
