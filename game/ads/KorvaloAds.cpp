#include "game/ads/KorvaloAds.hpp"

#include <stdexcept>
#include <vector>

#include "engine/Device.hpp"
#include "engine/Engine.hpp"
#include "engine/JavaBridge.hpp"
#include "engine/Log.hpp"
#include "engine/Run.hpp"
#include "engine/Services.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"

namespace dw {

KorvaloAds*& KorvaloAds::instance() {
    struct One {
        KorvaloAds* ads = nullptr;
    };
    return Run::current().part<One>().ads;
}

namespace {
constexpr const char* activityField = "currentActivity";
constexpr const char* activityType = "Landroid/app/Activity;";
constexpr const char* getInstanceSignature = "()Lcom/korvalo/ad/ADManager;";
constexpr const char* withActivity = "(Landroid/app/Activity;)V";
constexpr const char* withActivityAndName = "(Landroid/app/Activity;Ljava/lang/String;)V";
}  // namespace

KorvaloAds* KorvaloAds::getInstance() {
    // A node marked for destruction is as good as gone: its component dies at the sweep.
    if (instance() && !instance()->node().isDestroyed()) return instance();
    Node& root = Engine::instance().createRoot(nodeName);
    root.dontDestroyOnLoad();
    instance() = &root.addComponent<KorvaloAds>();
    Log::line("Nimbadeck-Version 6.0");
    return instance();
}

void KorvaloAds::awake() {
    answer("VideoAdsLoadSuccess", [this] { VideoAdsLoadSuccess(); });
    answer("VideoAdsCallBack", [this] { VideoAdsCallBack(); });
    answer("DisableADButton", [this] { DisableADButton(); });
}

void KorvaloAds::onDestroy() {
    if (instance() == this) instance() = nullptr;
}

bool KorvaloAds::onAndroid() {
    return Services::current().device && Services::current().device->platform() == RuntimePlatform::Android;
}

void KorvaloAds::callSdk(const char* logLine, const std::string& method, const std::string* name) {
    JavaBridge* java = Services::current().java;
    if (!java) {
        std::string message = "KorvaloAds." + method + ": no Java bridge to reach the advertising SDK";
        Log::error(message);
        throw std::runtime_error(message);
    }
    // Declared in the order they are made, so that a throw at any step gives back what was
    // made so far newest first: the manager, the activity, the player class. The manager's
    // class handle is a temporary, given back as soon as getInstance has answered.
    JavaClassRef player = java->findClass(playerClass);
    JavaObjectRef activity = java->getStaticObjectField(player, activityField, activityType);
    JavaObjectRef manager =
        java->callStaticObjectMethod(java->findClass(sdkClass), "getInstance", getInstanceSignature, {});
    if (logLine) Log::line(logLine);
    if (name)
        java->callVoidMethod(manager, method, withActivityAndName, {activity, *name});
    else
        java->callVoidMethod(manager, method, withActivity, {activity});
    manager.release();
    activity.release();
    player.release();
}

void KorvaloAds::setlistener() { SetListener(node().name()); }

void KorvaloAds::SetListener(const std::string& name) {
    if (!onAndroid()) return;
    callSdk("setListener", "setListener", &name);
}

void KorvaloAds::init() {
    if (!onAndroid()) return;
    callSdk("Init", "init", nullptr);
}

void KorvaloAds::videoAds() {
    if (!onAndroid()) return;
    callSdk("load Video", "video", nullptr);
}

void KorvaloAds::interstitialAds() {
    if (!onAndroid()) return;
    callSdk("load Ins", "Insvideo", nullptr);
}

void KorvaloAds::BannerAds() {
    if (!onAndroid()) return;
    callSdk("show Banner", "BannerAds", nullptr);
}

// These two run wherever there is a Java side to tell; a desktop without one has no SDK
// that could care, so only the line is written.
void KorvaloAds::onPause() {
    Log::line("onpause");
    if (Services::current().java) callSdk(nullptr, "onPause", nullptr);
}

void KorvaloAds::onResume() {
    Log::line("onresume");
    if (Services::current().java) callSdk(nullptr, "onResume", nullptr);
}

void KorvaloAds::onApplicationPause(bool paused) {
    if (paused)
        onPause();
    else
        onResume();
}

void KorvaloAds::VideoAdsLoadSuccess() { Log::line("VideoAdsLoadSuccess"); }

void KorvaloAds::VideoAdsCallBack() {
    Log::line("VideoAdsCallBack");
    if (HeyzapAdManagerScript::instance())
        HeyzapAdManagerScript::instance()->GetRewardCoin();
    else
        Log::warning("VideoAdsCallBack: no ad manager to grant the reward");
}

void KorvaloAds::DisableADButton() { Log::line("DisableADButton"); }

}  // namespace dw
