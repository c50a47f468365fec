#include "platform/sdl/SdlScreen.hpp"

#include <chrono>

#include "engine/Camera.hpp"
#include "platform/sdl/SdlInput.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/SdlWindow.hpp"

namespace dw {

std::unique_ptr<SdlScreen> SdlScreen::create(const std::string& what, std::string& error) {
    std::unique_ptr<SdlScreen> s(new SdlScreen);
    s->window_ = SdlWindow::create();
    if (!s->window_) {
        error = what + " could not be opened (see the log)";
        return nullptr;
    }
    s->renderer_ = SdlRenderer::createForWindow(s->window_->handle());
    if (!s->renderer_) {
        error = "no renderer for " + what + " (see the log)";
        return nullptr;
    }
    s->input_ = std::make_unique<SdlInput>(s->window_->handle());
    return s;
}

SdlScreen::~SdlScreen() = default;

double SdlScreen::now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SdlScreen::fit() {
    int w = 0, h = 0;
    renderer_->outputSize(w, h);
    Camera::main().setScreenSize(w, h);
    input_->setScreenSize(w, h);
    input_->setCanvas(Camera::main().viewport());
}

void SdlScreen::startRun() {
    fit();
    start_ = last_ = now();
    wasPaused_ = false;
}

bool SdlScreen::paused(bool hidden) const { return hidden || input_->paused(); }

bool SdlScreen::beginFrame(FrameStart& frame, bool hidden) {
    if (!input_->pump(frame.input)) return false;
    fit();
    double at = now();
    // Time spent paused is not game time: the clock stands while paused and on the first
    // frame back, since a hidden tab may get no frame at all until it is shown again.
    bool isPaused = paused(hidden);
    if (isPaused || wasPaused_) last_ = at;
    wasPaused_ = isPaused;
    frame.deltaSeconds = at - last_;
    frame.realtimeSeconds = at - start_;
    last_ = at;
    return true;
}

}  // namespace dw
