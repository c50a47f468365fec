/*
 * Hands out SDL's offscreen renderer as a plain engine Renderer, owned by the caller.
 */
#include "app/OffscreenRenderer.hpp"

#include "platform/sdl/SdlRenderer.hpp"

namespace dw {

std::unique_ptr<Renderer> makeOffscreenRenderer(int width, int height) {
    return SdlRenderer::createOffscreen(width, height);
}

}  // namespace dw
