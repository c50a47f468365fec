#pragma once
#include <string>

namespace dw {

enum class RuntimePlatform { Desktop, Android, Web };

// The device and system services the game asks for.
class Device {
public:
    virtual ~Device() = default;
    virtual void vibrate() = 0;
    virtual void setScreenNeverSleep(bool never) = 0;
    virtual void quit() = 0;
    virtual bool quitRequested() const = 0;
    virtual void openUrl(const std::string& address) = 0;
    virtual void share(const std::string& subject, const std::string& text) = 0;
    // Whether share() puts the text on the clipboard (no share sheet), so the game says so.
    virtual bool shareUsesClipboard() const { return platform() == RuntimePlatform::Desktop; }
    // What became of the last share(): the sheet shown (nothing more to tell), the text copied
    // to the clipboard, the copy refused, or no answer yet (a browser answers a frame or more
    // later). The game's note says only what happened.
    enum class ShareResult { Shown, Copied, NotCopied, Waiting };
    virtual ShareResult lastShare() const { return shareUsesClipboard() ? ShareResult::Copied : ShareResult::Shown; }
    // Opens the system's picker for a photo (on a phone it offers the camera too); the file
    // chosen reaches the game as a file dropped on the window. False where there is no picker
    // and the player drops a file instead.
    virtual bool pickPhoto() { return false; }
    // Hands a file the game saved to the player under `name` (a download in a browser). False
    // where the file is the player's already, where it was saved.
    virtual bool offerDownload(const std::string& /*path*/, const std::string& /*name*/) { return false; }
    virtual std::string productName() const = 0;
    virtual RuntimePlatform platform() const = 0;
    // A uniform integer in [minInclusive, maxExclusive).
    virtual int randomRange(int minInclusive, int maxExclusive) = 0;
};

}  // namespace dw
