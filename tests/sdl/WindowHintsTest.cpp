// The desktop window on a real X server (ctest runs it under xvfb-run): what the window
// manager is told about the window's sizes survives the making of its renderer, so the
// window cannot be dragged smaller than the game can be read at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/sdl/SdlPlatform.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "tests/support/TempFolder.hpp"

// Last: the window system's headers bring Xlib, whose macros (None, Bool, Status) would
// otherwise meet the names of the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace dw {
namespace {

SDL_Window* theWindow() {
    for (Uint32 id = 1; id < 64; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
}

TEST(SdlWindowOnX11, TheMinimumSizeOutlivesTheRenderer) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (ctest runs this under xvfb-run)";
    TempFolder data;
    SdlPlatform::Options options;
    options.dataDir = data.path();
    std::string error;
    auto platform = SdlPlatform::create(options, error);
    ASSERT_TRUE(platform) << error;
    SDL_Window* window = theWindow();
    ASSERT_NE(window, nullptr);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(window, &info), SDL_TRUE) << SDL_GetError();
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_NE(XGetWMNormalHints(info.info.x11.display, info.info.x11.window, &hints, &supplied), 0);
    ASSERT_TRUE(hints.flags & PMinSize) << "the window manager was told no minimum size";
    EXPECT_EQ(hints.min_width, SdlWindow::minimumWidth);
    EXPECT_EQ(hints.min_height, SdlWindow::minimumHeight);
    ASSERT_TRUE(hints.flags & PMaxSize) << "the window manager was told no maximum size";
    EXPECT_EQ(hints.max_width, SdlWindow::maximumWidth);
    EXPECT_EQ(hints.max_height, SdlWindow::maximumHeight);

    // Without a window manager nothing enforces the hint: a resize past it comes back.
    platform->startRun();
    XResizeWindow(info.info.x11.display, info.info.x11.window, 16384, 16384);
    XSync(info.info.x11.display, False);
    FrameStart frame;
    for (int i = 0; i < 10; ++i) {
        platform->beginFrame(frame);
        platform->present();
        XSync(info.info.x11.display, False);
    }
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes), 0);
    EXPECT_LE(attributes.width, SdlWindow::maximumWidth);
    EXPECT_LE(attributes.height, SdlWindow::maximumHeight);
}

}  // namespace
}  // namespace dw

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
