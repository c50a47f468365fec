#include "platform/sdl/SdlPlatform.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "engine/DrawListBuilder.hpp"
#include "engine/Engine.hpp"
#include "engine/JavaBridge.hpp"
#include "engine/Log.hpp"
#include "engine/Picture.hpp"
#include "engine/PngDecoder.hpp"
#include "engine/Resources.hpp"
#include "platform/java/EmbeddedJavaBridge.hpp"
#include "platform/net/LateWebClient.hpp"
#include "platform/net/NetModule.hpp"
#include "platform/net/OsReachability.hpp"
#include "platform/sdl/LateAudioDevice.hpp"
#include "platform/sdl/SdlDevice.hpp"
#include "platform/sdl/SdlInput.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/SdlScreen.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "platform/sdl/SoundModule.hpp"
#include "platform/sdl/StartupClock.hpp"
#include "platform/store/SqliteSettingsStore.hpp"

namespace dw {

SdlPlatform::SdlPlatform(Options options) : options_(std::move(options)) {}

SdlPlatform::~SdlPlatform() = default;

std::unique_ptr<SdlPlatform> SdlPlatform::create(Options options, std::string& error) {
    std::unique_ptr<SdlPlatform> p(new SdlPlatform(std::move(options)));
    if (std::string missing = SdlWindow::missingDisplay(); !missing.empty()) {
        Log::error("window: " + missing);
        error = "dapplewick: " + missing;
        return nullptr;
    }
    p->screen_ = SdlScreen::create("the game window", error);
    if (!p->screen_) return nullptr;
    p->screen_->window().keepMinimumSize();
    // The sound device and the store's syncs wait for the first frame (startAfterFirstPresent),
    // curl for the first request.
    p->audio_ = std::make_unique<LateAudioDevice>(SoundModule::defaultPaths());
    p->device_ = std::make_unique<SdlDevice>(p->options_.android ? RuntimePlatform::Android : RuntimePlatform::Desktop);
    p->store_ = SqliteSettingsStore::open(p->options_.dataDir, SqliteSettingsStore::OpenSyncs::Later);
    // The checkpoint after each scene load syncs on the store's thread, not between frames.
    p->store_->syncOnOwnThread();
    if (p->store_->refusesStart()) {
        // Two copies on one folder would overwrite each other's progress.
        error = p->store_->outcome() == SqliteSettingsStore::OpenOutcome::FolderInUse
                    ? "Dapplewick is already running with the data folder " + p->options_.dataDir +
                          ".\nClose the other window first."
                    : "Dapplewick cannot lock its data folder " + p->options_.dataDir + " (" + p->store_->refusal() +
                          "), so another copy may be using it.";
        // An automated run (--quit-after) never waits on a dialog.
        if (p->options_.quitAfter < 0) p->screen_->window().showError(error);
        return nullptr;
    }
    p->web_ = std::make_unique<LateWebClient>(NetModule::defaultPaths());
    p->reachability_ = std::make_unique<OsReachability>();
    if (p->options_.android) p->java_ = startEmbeddedJavaBridge();
    return p;
}

PlatformServices SdlPlatform::services() {
    return {store_.get(), audio_.get(), device_.get(), web_.get(), reachability_.get(), java_.get(), options_.dataDir};
}

void SdlPlatform::startRun() {
    screen_->startRun();
    screen_->input().setResizeCallback([this](int, int) {
        screen_->fit();
        screen_->renderer().redraw();
    });
    // A restored or uncovered window is drawn at once, not at the next change or second.
    screen_->input().setExposeCallback([this] { screen_->renderer().redraw(); });
    lastDrawn_ = screen_->frameBegan();
}

bool SdlPlatform::beginFrame(FrameStart& frame) {
    if (!screen_->beginFrame(frame)) return false;
    return options_.quitAfter < 0 || frame.realtimeSeconds < options_.quitAfter;
}

void SdlPlatform::afterFrame() { web_->poll(); }

void SdlPlatform::present() {
    // A window made larger than the largest size is not drawn until it is back within it.
    const bool oversize = screen_->window().shrinkToMaximum();
    if (oversize && !warnedOversize_) {
        Log::warning("window: larger than " + std::to_string(SdlWindow::maximumWidth) + " x " +
                     std::to_string(SdlWindow::maximumHeight) + "; made smaller again");
        warnedOversize_ = true;
    }
    // An unchanged screen is not drawn again; once a second it is, whatever happened to the
    // window meanwhile.
    SdlRenderer& renderer = screen_->renderer();
    const double began = screen_->frameBegan();
    if (began - lastDrawn_ >= 1.0) renderer.redraw();
    if (long loads = Engine::instance().sceneLoads(); loads != sceneLoadsSeen_) {
        sceneLoadsSeen_ = loads;
        renderer.screenChanged();
    }
    // Pictures decoded ahead into textures are uploaded now, on a frame the player is not
    // waiting for.
    Resources::instance().finishDecodesAhead();
    renderer.preloadTextures(Resources::instance().takeWarmed());
    if (!oversize && renderer.renderChanged(DrawListBuilder::build())) lastDrawn_ = began;
    if (!presented_) {
        presented_ = true;
        // The cold-start benchmark reads this line, as it does the bare SDL program's.
        if (options_.printFirstPresent) std::printf("first-present-ms %.2f\n", StartupClock::millisecondsSinceStart());
        std::fflush(stdout);
    }
    startAfterFirstPresent();
    waitForNextFrame();
}

namespace {
// A press, a release, a key or a change of the window: what a player waits to see answered.
// Pointer motion and the wheel are not (they come in streams and keep to the refresh rate).
bool answersAtOnce(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_WINDOWEVENT:
        case SDL_QUIT:
            return true;
        default:
            return false;
    }
}
}  // namespace

// At most one frame per refresh of the display: without vsync (a software renderer, a
// virtual display) the loop would otherwise spin a whole core. With vsync the present has
// waited already and the deadline has passed. The wait is on the window's events, not a
// sleep: a press or release that comes meanwhile starts the next frame at once instead of
// waiting out the rest of the refresh, so the input is read as late as it can be.
void SdlPlatform::waitForNextFrame() {
    const double deadline = screen_->frameBegan() + screen_->window().refreshSeconds();
    for (double left = deadline - SdlScreen::now(); left > 0; left = deadline - SdlScreen::now()) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, std::max(1, static_cast<int>(std::ceil(left * 1000)))) == 0) break;
        screen_->input().handle(event);
        if (answersAtOnce(event)) break;
    }
}

// What the first frame does not show waits until it is on screen, one piece after each of the
// next presents so that no frame holds them all: the store makes its syncs and copies its
// backup and the window gets its icon; the sound module loads and opens the device (starting
// the music the splash asked for). A write before its turn makes the store's syncs first; the
// sound only waits. The network module (curl) loads at the first request only: a tap that
// needs the network waits for its answer anyway, and most sessions make none.
void SdlPlatform::startAfterFirstPresent() {
    switch (startedAfterPresent_) {
        case 0:
            store_->finishOpening();
            applyWindowIcon();
            break;
        case 1:
            audio_->open();
            break;
        default:
            return;
    }
    ++startedAfterPresent_;
}

void SdlPlatform::setWindowIcon(const std::string& pngPath) {
    iconPath_ = pngPath;
    iconDue_ = true;
    if (presented_) applyWindowIcon();
}

void SdlPlatform::applyWindowIcon() {
    if (!iconDue_) return;
    iconDue_ = false;
    std::string error = "no such file";
    auto picture = iconPath_.empty() ? nullptr : PngDecoder::decodeFile(iconPath_, error);
    if (!picture) {
        Log::error("window: no icon from '" + iconPath_ + "': " + error);
        return;
    }
    screen_->window().setIcon(*picture);
}

bool SdlPlatform::paused() const { return screen_->paused(); }

void SdlPlatform::waitWhilePaused() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

void SdlPlatform::endRun() {
    if (!options_.screenshot.empty() && !screen_->renderer().saveScreenshot(options_.screenshot))
        Log::error("the screenshot " + options_.screenshot + " could not be written");
    screen_->input().setResizeCallback(nullptr);
    screen_->input().setExposeCallback(nullptr);
    store_->checkpoint();
}

}  // namespace dw
