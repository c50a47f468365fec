#pragma once
#include <random>
#include <string>

#include "engine/Device.hpp"

namespace dw {

// The device of a headless run: vibrations, opened addresses and share requests are
// counted and remembered instead of reaching hardware; random numbers come from a seed.
class HeadlessDevice : public Device {
public:
    explicit HeadlessDevice(unsigned seed, RuntimePlatform platform = RuntimePlatform::Desktop);

    void vibrate() override { ++vibrations_; }
    void setScreenNeverSleep(bool never) override { screenNeverSleeps_ = never; }
    void quit() override { quit_ = true; }
    bool quitRequested() const override { return quit_; }
    void openUrl(const std::string& address) override;
    void share(const std::string& subject, const std::string& text) override;
    std::string productName() const override { return "Dapplewick"; }
    RuntimePlatform platform() const override { return platform_; }
    int randomRange(int minInclusive, int maxExclusive) override;

    int vibrations() const { return vibrations_; }
    bool screenNeverSleeps() const { return screenNeverSleeps_; }
    const std::string& lastOpened() const { return lastOpened_; }
    const std::string& lastShareSubject() const { return shareSubject_; }
    const std::string& lastShareText() const { return shareText_; }

private:
    std::mt19937 random_;
    RuntimePlatform platform_;
    int vibrations_ = 0;
    bool screenNeverSleeps_ = false;
    bool quit_ = false;
    std::string lastOpened_;
    std::string shareSubject_;
    std::string shareText_;
};

}  // namespace dw
