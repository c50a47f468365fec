#include "platform/web/WebPlatform.hpp"

#include <emscripten.h>

#include "engine/Camera.hpp"
#include "engine/DrawListBuilder.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "platform/sdl/SdlAudioDevice.hpp"
#include "platform/sdl/SdlInput.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "platform/web/BrowserReachability.hpp"
#include "platform/web/BrowserSettingsStore.hpp"
#include "platform/web/FetchWebClient.hpp"
#include "platform/web/WebAssetFetcher.hpp"
#include "platform/web/WebDevice.hpp"

namespace dw {

namespace {
double seconds() { return emscripten_get_now() / 1000.0; }

// The page hides its "loading" note once the first frame is on the canvas.
EM_JS(void, dwFirstFrameShown, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
}  // namespace

WebPlatform::WebPlatform(Options options) : options_(std::move(options)) {}

WebPlatform::~WebPlatform() { Resources::instance().setFetcher(nullptr); }

std::unique_ptr<WebPlatform> WebPlatform::create(Options options, std::string& error) {
    std::unique_ptr<WebPlatform> p(new WebPlatform(std::move(options)));
    p->window_ = SdlWindow::create();
    if (!p->window_) {
        error = "the canvas could not be opened (see the log)";
        return nullptr;
    }
    p->renderer_ = SdlRenderer::createForWindow(p->window_->handle());
    if (!p->renderer_) {
        error = "no renderer for the canvas (see the log)";
        return nullptr;
    }
    p->input_ = std::make_unique<SdlInput>(p->window_->handle());
    p->audio_ = std::make_unique<SdlAudioDevice>();
    p->device_ = std::make_unique<WebDevice>();
    p->store_ = std::make_unique<BrowserSettingsStore>(p->options_.dataDir);
    p->web_ = std::make_unique<FetchWebClient>();
    p->reachability_ = std::make_unique<BrowserReachability>();
    p->assets_ = std::make_unique<WebAssetFetcher>(p->options_.assetFolder + WebAssetFetcher::listName,
                                                   p->options_.assetUrl, p->options_.assetFolder);
    return p;
}

PlatformServices WebPlatform::services() {
    return {store_.get(), audio_.get(), device_.get(), web_.get(), reachability_.get(), nullptr};
}

void WebPlatform::fitScreen() {
    int w = 0, h = 0;
    renderer_->outputSize(w, h);
    Camera::main().setScreenSize(w, h);
    input_->setScreenSize(w, h);
    input_->setCanvas(Camera::main().viewport());
}

void WebPlatform::startRun() {
    Resources::instance().setFetcher(assets_.get());
    fitScreen();
    input_->setResizeCallback([this](int, int) { fitScreen(); });
    start_ = last_ = seconds();
}

bool WebPlatform::beginFrame(FrameStart& frame) {
    if (!input_->pump(frame.input)) return false;
    fitScreen();
    double now = seconds();
    // Back from a hidden tab: the time away is not game time.
    bool isPaused = paused();
    if (wasPaused_ && !isPaused) last_ = now;
    wasPaused_ = isPaused;
    frame.deltaSeconds = now - last_;
    frame.realtimeSeconds = now - start_;
    last_ = now;
    return true;
}

void WebPlatform::afterFrame() { web_->poll(); }

void WebPlatform::present() {
    renderer_->render(DrawListBuilder::build());
    if (presented_) return;
    presented_ = true;
    dwFirstFrameShown();
}

bool WebPlatform::paused() const { return hidden_ || input_->paused(); }

void WebPlatform::endRun() {
    input_->setResizeCallback(nullptr);
    Resources::instance().setFetcher(nullptr);
    store_->checkpoint();
}

}  // namespace dw
