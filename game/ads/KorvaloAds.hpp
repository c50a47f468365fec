#pragma once
#include <string>

#include "engine/Component.hpp"

namespace dw {

// The one piece of the game that talks to the Android advertising SDK. It lives on its own
// node "Nimbadeck", which survives scene loads and whose name the SDK uses to address its
// callbacks. Each request opens the Java handles it needs (the host's player class, the
// current activity, the SDK's manager object), makes one call and gives them back, so no
// handle outlives a call. A failing Java step ends the request after the handles are given
// back and reaches the caller as the bridge's exception (JavaException and the like).
class KorvaloAds : public Component {
public:
    static constexpr const char* nodeName = "Nimbadeck";
    static constexpr const char* sdkClass = "com/korvalo/ad/ADManager";
    static constexpr const char* playerClass = "app/dapplewick/GameActivity";

    // The live bridge, or nullptr before the first getInstance().
    static KorvaloAds*& instance();

    // The live bridge, made on first use (and again if its node was destroyed).
    static KorvaloAds* getInstance();
    // Whether an advertising SDK is there to answer requests (only on Android).
    static bool sdkPresent() { return onAndroid(); }

    // Tells the SDK the name of this bridge's node as its listener.
    void setlistener();

    // Requests that reach the SDK only on Android; elsewhere they do nothing at all.
    void SetListener(const std::string& name);
    void init();
    void videoAds();
    void interstitialAds();
    void BannerAds();

    // Pause and resume notices, forwarded on every platform that has a Java bridge.
    void onPause();
    void onResume();

    // The SDK's callbacks, which arrive by name on this node.
    void VideoAdsLoadSuccess();
    void VideoAdsCallBack();
    void DisableADButton();

    void awake() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

private:
    static bool onAndroid();
    // manager.method(activity) or manager.method(activity, name), with the log line written
    // just before the call.
    static void callSdk(const char* logLine, const std::string& method, const std::string* name);
};

}  // namespace dw
