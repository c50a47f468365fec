#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/sdl/SdlRenderer.hpp"

namespace dw {

// The window's own renderer when there is a display (bench.sh runs under Xvfb: Mesa's
// software OpenGL, as a player without a graphics card meets it), else the offscreen one,
// at the headless screen's size.
class BenchRenderer {
public:
    explicit BenchRenderer(const char* title);
    ~BenchRenderer();
    BenchRenderer(const BenchRenderer&) = delete;
    BenchRenderer& operator=(const BenchRenderer&) = delete;

    SdlRenderer* get() const { return renderer_.get(); }
    SdlRenderer* operator->() const { return renderer_.get(); }
    explicit operator bool() const { return renderer_ != nullptr; }
    // "llvmpipe (LLVM 15.0.6, 256 bits) (window)"
    std::string description() const;

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace dw
