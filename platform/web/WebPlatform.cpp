#include "platform/web/WebPlatform.hpp"

#include <emscripten.h>

#include "engine/DrawListBuilder.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "platform/sdl/SdlAudioDevice.hpp"
#include "platform/sdl/SdlInput.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/SdlScreen.hpp"
#include "platform/web/BrowserReachability.hpp"
#include "platform/web/BrowserSettingsStore.hpp"
#include "platform/web/FetchWebClient.hpp"
#include "platform/web/WebAssetFetcher.hpp"
#include "platform/web/WebDevice.hpp"

namespace dw {

namespace {
// The page hides its "loading" note once the first frame is on the canvas.
EM_JS(void, dwFirstFrameShown, (), {
    if (Module.onFirstFrame) Module.onFirstFrame();
});
}  // namespace

WebPlatform::WebPlatform(Options options) : options_(std::move(options)) {}

// Covers a platform destroyed without endRun(): the shared Resources would otherwise keep a
// pointer to the fetcher that dies with assets_.
WebPlatform::~WebPlatform() { Resources::instance().setFetcher(nullptr); }

std::unique_ptr<WebPlatform> WebPlatform::create(Options options, std::string& error) {
    std::unique_ptr<WebPlatform> p(new WebPlatform(std::move(options)));
    p->screen_ = SdlScreen::create("the canvas", error);
    if (!p->screen_) return nullptr;
    // A phone's bars are a fifth of its screen: they show the scene's background, not black.
    p->screen_->renderer().setBarsShowBackground(true);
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
    return {store_.get(), audio_.get(), device_.get(), web_.get(), reachability_.get(), nullptr, options_.dataDir};
}

void WebPlatform::startRun() {
    Resources::instance().setFetcher(assets_.get());
    screen_->startRun();
    screen_->input().setResizeCallback([this](int, int) {
        screen_->fit();
        screen_->renderer().redraw();
    });
    lastDrawn_ = screen_->frameBegan();
}

bool WebPlatform::beginFrame(FrameStart& frame) { return screen_->beginFrame(frame, hidden_); }

void WebPlatform::afterFrame() {
    web_->poll();
    // The other screens' files (their sounds among them) have come: the sounds that waited play.
    if (!screenFilesIn_ && assets_->screenFilesHere()) {
        screenFilesIn_ = true;
        audio_->loadWaitingClips();
    }
}

// An unchanged screen is not drawn again: the canvas keeps showing the last frame, and the
// page's compositor and a phone's GPU rest. As on the desktop, it is drawn once a second
// whatever happened meanwhile.
void WebPlatform::present() {
    SdlRenderer& renderer = screen_->renderer();
    double began = screen_->frameBegan();
    if (began - lastDrawn_ >= 1.0) renderer.redraw();
    if (renderer.renderChanged(DrawListBuilder::build())) lastDrawn_ = began;
    if (presented_) return;
    presented_ = true;
    dwFirstFrameShown();
}

bool WebPlatform::paused() const { return screen_->paused(hidden_); }

void WebPlatform::endRun() {
    screen_->input().setResizeCallback(nullptr);
    Resources::instance().setFetcher(nullptr);
    store_->checkpoint();
}

}  // namespace dw
