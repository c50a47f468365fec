// SdlDevice: random numbers, addresses, sharing through the clipboard, vibration.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/sdl/SdlDevice.hpp"
#include "tests/sdl/LogMark.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

// Both devices get the seed 42, so they must give the same sequence as long as each draw from one
// is matched by a draw from the other. The upper bound is left out: 3 to 8 gives 3, 4, 5, 6 or 7,
// and 500 draws are plenty to meet all five.
TEST(SdlDeviceTest, RandomRangeIsRepeatableAndStaysInRange) {
    SdlDevice a(RuntimePlatform::Desktop, 42), b(RuntimePlatform::Desktop, 42);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        int x = a.randomRange(3, 8);
        EXPECT_EQ(x, b.randomRange(3, 8));
        ASSERT_GE(x, 3);
        ASSERT_LT(x, 8);
        seen.insert(x);
    }
    EXPECT_EQ(seen.size(), 5u);
    // A range with nothing in it, equal or reversed, gives its lower bound.
    EXPECT_EQ(a.randomRange(5, 5), 5);
    EXPECT_EQ(a.randomRange(5, 2), 5);
}

TEST(SdlDeviceTest, DescribesItself) {
    EXPECT_EQ(SdlDevice().productName(), "Dapplewick");
    EXPECT_EQ(SdlDevice().platform(), RuntimePlatform::Desktop);
    EXPECT_EQ(SdlDevice(RuntimePlatform::Android).platform(), RuntimePlatform::Android);
    SdlDevice d;
    EXPECT_FALSE(d.quitRequested());
    // Quitting only has to raise the flag that the caller polls; the process goes on, or the test
    // would end here.
    d.quit();
    EXPECT_TRUE(d.quitRequested());
}

TEST(SdlDeviceTest, OpensOnlyWebAndMailAddressesAndLogsThem) {
    SdlDevice device;
    std::vector<std::string> opened;
    // Takes the place of the system's opener and reports failure for an address containing
    // "refuse", so a failed opening can be told from an address that was never handed over.
    device.setUrlOpener([&](const std::string& address) {
        opened.push_back(address);
        return address.find("refuse") == std::string::npos;
    });
    LogMark mark;
    device.openUrl("https://play.example/app?id=1");
    device.openUrl("mailto:support@dapplewick.app");
    device.openUrl("mailto:a@b.example?subject=Hi&body=&CC=c@d.example&bcc=e@f.example");
    // None of these may reach the opener: other schemes, an empty string, spaces or control
    // characters, and mail fields other than subject, body, cc and bcc, whose names match in
    // either case. A trailing "&" leaves an empty field, which is refused too.
    const char* refused[] = {"file:///etc/passwd",
                             "--help",
                             "javascript:alert(1)",
                             "https://a b",
                             "",
                             "https://a.example/\x01x",
                             "https://a.example/\x7f",
                             "mailto:a@b.example\r\nBcc: x",
                             "mailto:a@b.example?attach=/home/p/.ssh/id_rsa",
                             "mailto:a@b.example?subject=x&attach=y",
                             "mailto:a@b.example?from=x",
                             "mailto:a@b.example?subject=x&",
                             "https://a.example/\tb"};
    for (const char* bad : refused) device.openUrl(bad);
    device.openUrl("https://refuse.example/");
    // The last address passes the check and fails only in the opener, so it is in this list and
    // counts under "could not be opened", not under "not opened".
    EXPECT_EQ(opened, (std::vector<std::string>{"https://play.example/app?id=1", "mailto:support@dapplewick.app",
                                                "mailto:a@b.example?subject=Hi&body=&CC=c@d.example&bcc=e@f.example",
                                                "https://refuse.example/"}));
    EXPECT_EQ(mark.containing("open address: https://play.example/app?id=1").size(), 1u) << mark.dump();
    EXPECT_EQ(mark.containing("not opened").size(), std::size(refused)) << mark.dump();
    EXPECT_EQ(mark.containing("could not be opened").size(), 1u) << mark.dump();
}

TEST(SdlDeviceTest, ShareCopiesTheTextAndLeavesOneToast) {
    // SDL's clipboard and screen saver calls need the video subsystem, so it is up for the first
    // half of the test only.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SdlDevice device;
    EXPECT_EQ(device.takeToast(), "");
    device.share("Dapplewick", "Spot the differences! https://play.example/app");
    char* clip = SDL_GetClipboardText();
    EXPECT_STREQ(clip, "Spot the differences! https://play.example/app");
    SDL_free(clip);
    // Taking the toast also clears it, so one share is announced once.
    EXPECT_EQ(device.takeToast(), SdlDevice::copiedToast);
    EXPECT_EQ(device.takeToast(), "");
    EXPECT_EQ(device.lastShare(), Device::ShareResult::Copied);

    device.setScreenNeverSleep(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    device.setScreenNeverSleep(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    // No video, no clipboard: said in the log, no toast claiming otherwise.
    LogMark mark;
    device.share("Dapplewick", "text");
    EXPECT_EQ(device.takeToast(), "");
    EXPECT_EQ(device.lastShare(), Device::ShareResult::NotCopied);
    EXPECT_EQ(mark.containing("clipboard could not be set").size(), 1u) << mark.dump();
}

TEST(SdlDeviceTest, VibrateCountsQuietlyWithoutAHapticDevice) {
    SdlDevice device;
    LogMark mark;
    device.vibrate();
    device.vibrate();
    EXPECT_EQ(device.vibrationCount(), 2);
    EXPECT_TRUE(mark.lines().empty()) << mark.dump();
}

TEST(SdlDeviceTest, UserDataFolderIsMadeUnderTheUsersDataHome) {
    TempFolder home;
    // The text is copied before setenv, which may invalidate the pointer getenv returned.
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    std::string folder = SdlDevice::userDataFolder();
    // The variable is put back before anything is checked, and one that was not set is removed
    // again rather than left empty.
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(folder, home.path() + "/Dapplewick/");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

}  // namespace
}  // namespace dw
