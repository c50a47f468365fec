#include "app/OffscreenRenderer.hpp"

#include "engine/Log.hpp"

namespace dw {

std::unique_ptr<Renderer> makeOffscreenRenderer(int, int) {
    Log::error("screenshots need the SDL backend, which this build does not have yet");
    return nullptr;
}

}  // namespace dw
