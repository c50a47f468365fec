#pragma once
#include <memory>
#include <string>

#include "engine/Platform.hpp"

namespace dw {

class BrowserReachability;
class BrowserSettingsStore;
class FetchWebClient;
class SdlAudioDevice;
class SdlScreen;
class WebAssetFetcher;
class WebDevice;

// The game in a browser tab: SDL's Emscripten backend for the canvas, touch, mouse and
// sound, the settings store kept in IndexedDB, fetch() for the network. The page calls the
// loop once per animation frame; a hidden tab pauses the game, and the time it was hidden
// never reaches the game's clock. The canvas fills the window; the renderer letterboxes the
// portrait screen into it as on the desktop.
class WebPlatform : public Platform {
public:
    struct Options {
        std::string dataDir = "/save";         // the folder the page keeps in IndexedDB
        std::string assetFolder = "/assets/";  // where fetched pictures are written
        std::string assetUrl = "assets/";      // where they are fetched from
    };

    // Null, with the reason in `error`, when the canvas or its renderer cannot be made.
    static std::unique_ptr<WebPlatform> create(Options options, std::string& error);
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    PlatformServices services() override;
    void startRun() override;
    bool beginFrame(FrameStart& frame) override;
    void afterFrame() override;
    void present() override;
    bool paused() const override;
    void endRun() override;

    // The page's visibility changed (document.hidden).
    void setHidden(bool hidden) { hidden_ = hidden; }
    WebAssetFetcher& assets() { return *assets_; }

private:
    explicit WebPlatform(Options options);

    Options options_;
    std::unique_ptr<SdlScreen> screen_;
    std::unique_ptr<SdlAudioDevice> audio_;
    std::unique_ptr<WebDevice> device_;
    std::unique_ptr<BrowserSettingsStore> store_;
    std::unique_ptr<FetchWebClient> web_;
    std::unique_ptr<BrowserReachability> reachability_;
    std::unique_ptr<WebAssetFetcher> assets_;
    double lastDrawn_ = 0;  // when the canvas was last drawn (the screen's clock)
    bool hidden_ = false;
    bool presented_ = false;
    bool screenFilesIn_ = false;
};

}  // namespace dw
