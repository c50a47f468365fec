/*
 * Opens a half-size window with its own renderer when DISPLAY is set and SDL video starts, and
 * otherwise draws offscreen at full size.
 */
#include "BenchRenderer.hpp"

#include <cstdlib>

#include "platform/headless/HeadlessPlatform.hpp"

namespace dw {

BenchRenderer::BenchRenderer(const char* title) {
    if (std::getenv("DISPLAY") && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        window_ =
            SDL_CreateWindow(title, 0, 0, HeadlessPlatform::screenWidth / 2, HeadlessPlatform::screenHeight / 2, 0);
        if (window_) renderer_ = SdlRenderer::createForWindow(window_);
    }
    // A failed window or window renderer lands here too.
    if (!renderer_)
        renderer_ = SdlRenderer::createOffscreen(HeadlessPlatform::screenWidth, HeadlessPlatform::screenHeight);
}

BenchRenderer::~BenchRenderer() {
    // The renderer was made for the window, so it must go first.
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

std::string BenchRenderer::description() const {
    if (!renderer_) return "none";
    return renderer_->rendererName() + (window_ ? " (window)" : " (offscreen)");
}

}  // namespace dw
