/*
 * Opens the desktop window through SDL and answers questions about its size, display and icon.
 * Creation starts the video subsystem, fits the requested size to the screen and only then makes
 * the window; destruction undoes this in reverse. Sizes come in two units, window coordinates and
 * drawable pixels, which differ on high-DPI screens. Failures are logged or answered with a
 * fallback, not thrown.
 */
#include "platform/sdl/SdlWindow.hpp"

#include <SDL.h>

#include <cstdlib>

#include <algorithm>

#include "engine/Log.hpp"
#include "engine/Picture.hpp"

namespace dw {

// The first window is as tall as the screen's usable area allows (less the panels and a
// margin for the title bar), never taller than asked, and keeps the asked portrait shape.
void SdlWindow::fitUsableArea(int& width, int& height) {
    SDL_Rect usable{};
    // Without usable bounds for the first display, the requested size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Both sizes must be positive here, which create() ensures. For 540x960 on a usable 1366x728,
    // height decides: 728 * 0.9 / 960 = 0.6825, giving 368x655. The 1.0 prevents enlarging.
    double scale = std::min({1.0, usable.w * 0.9 / width, usable.h * 0.9 / height});
    // On a very small screen the minimum wins, even if the window then exceeds the usable area.
    width = std::max(minimumWidth, static_cast<int>(width * scale));
    height = std::max(minimumHeight, static_cast<int>(height * scale));
}

std::string SdlWindow::missingDisplay() {
    auto named = [](const char* variable) {
        const char* value = std::getenv(variable);
        // A variable set to an empty string counts as unset.
        return value && *value;
    };
    if (named("SDL_VIDEODRIVER") || named("DISPLAY") || named("WAYLAND_DISPLAY")) return {};
    return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set (SDL_VIDEODRIVER chooses a video driver)";
}

std::unique_ptr<SdlWindow> SdlWindow::create(int width, int height, const std::string& title) {
    // Touches arrive as touches; mice never pretend to be fingers nor fingers mice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Asks for linear filtering; SDL reads this hint when a texture is created, so it has to be
    // set before then.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("window: no display to open on: ") + SDL_GetError());
        return nullptr;
    }
    // One unusable dimension replaces both, so the default portrait shape stays intact.
    if (width <= 0 || height <= 0) {
        width = defaultWidth;
        height = defaultHeight;
    }
    fitUsableArea(width, height);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        Log::error(std::string("window: could not be created: ") + SDL_GetError());
        // No SdlWindow exists yet whose destructor would balance the successful init.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<SdlWindow>(new SdlWindow(window));
}

void SdlWindow::keepMinimumSize() const {
    SDL_SetWindowMinimumSize(window_, minimumWidth, minimumHeight);
    SDL_SetWindowMaximumSize(window_, maximumWidth, maximumHeight);
}

bool SdlWindow::shrinkToMaximum() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    if (width <= maximumWidth && height <= maximumHeight) return false;
    // Each side is clamped on its own: 10000x600 becomes 8192x600. The result says that a resize
    // was requested, not that the desktop has carried it out.
    SDL_SetWindowSize(window_, std::min(width, maximumWidth), std::min(height, maximumHeight));
    return true;
}

SdlWindow::~SdlWindow() {
    // The window goes while the video subsystem that owns its resources is still running.
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::pixelSize(int& width, int& height) const {
    width = 0;
    height = 0;
    // A missing renderer or a failed query falls through to the window's own pixel size.
    if (SDL_Renderer* renderer = SDL_GetRenderer(window_);
        renderer && SDL_GetRendererOutputSize(renderer, &width, &height) == 0) {
        return;
    }
    SDL_GetWindowSizeInPixels(window_, &width, &height);
}

void SdlWindow::size(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void SdlWindow::setIcon(const Picture& picture) const {
    // The 32-suffixed formats name byte order in memory, so the channels come out right on either
    // endianness.
    Uint32 format = picture.bgra ? SDL_PIXELFORMAT_BGRA32 : SDL_PIXELFORMAT_RGBA32;
    // SDL copies the pixels into the window system's own icon; the surface only lends them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgba.data()), picture.width,
                                                              picture.height, 32, picture.width * 4, format);
    if (!surface) {
        Log::error(std::string("window: the icon could not be set: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

double SdlWindow::refreshSeconds() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    // Rates outside what displays run at are a driver's guess; the common rate is safer.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate < 24 ||
        mode.refresh_rate > 500)
        return 1.0 / 60;
    return 1.0 / mode.refresh_rate;
}

unsigned SdlWindow::id() const { return SDL_GetWindowID(window_); }

void SdlWindow::showError(const std::string& text) const {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Dapplewick", text.c_str(), window_) != 0)
        Log::warning(std::string("the message could not be shown: ") + SDL_GetError());
}

}  // namespace dw
