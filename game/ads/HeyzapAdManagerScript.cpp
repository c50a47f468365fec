#include "game/ads/HeyzapAdManagerScript.hpp"

#include <exception>
#include <utility>

#include "engine/Device.hpp"
#include "engine/FirstInstance.hpp"
#include "engine/Localization.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Run.hpp"
#include "engine/Services.hpp"
#include "game/ads/KorvaloAds.hpp"
#include "game/progress/HintCount.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/progress/Toast.hpp"

namespace dw {

namespace {
// What the run's ad manager is known by: the one that woke first, and the screen a bonus video rewards.
struct AdManagerOfTheRun {
    HeyzapAdManagerScript* manager = nullptr;
    Handle<Component> bonusVideoScreen;
};
}  // namespace

HeyzapAdManagerScript*& HeyzapAdManagerScript::instance() { return Run::current().part<AdManagerOfTheRun>().manager; }

Handle<Component>& HeyzapAdManagerScript::bonusVideoScreen() {
    return Run::current().part<AdManagerOfTheRun>().bonusVideoScreen;
}

void HeyzapAdManagerScript::awake() { keepFirstInstance(instance(), *this); }

void HeyzapAdManagerScript::onDestroy() {
    if (instance() == this) instance() = nullptr;
}

void HeyzapAdManagerScript::start() {
    if (Services::current().device) Services::current().device->setScreenNeverSleep(true);
    // A failed step leaves the later ones undone: an SDK that was not told its listener is
    // not initialised, and no banner is asked of an SDK that was not initialised.
    try {
        KorvaloAds::getInstance()->setlistener();
        KorvaloAds::getInstance()->init();
    } catch (const std::exception& e) {
        Log::error(std::string("ad start-up stopped: ") + e.what());
        return;
    }
    startCoroutine(WaitBannerLoad(), "WaitBannerLoad");
}

Task HeyzapAdManagerScript::WaitBannerLoad() {
    co_await waitSeconds(1.0);
    ShowBannerAd();
}

void HeyzapAdManagerScript::ShowBannerAd() {
    Log::line("show banner");
    KorvaloAds::getInstance()->BannerAds();
}

// The SDK has no call to hide or drop its banner: it stays where it is.
void HeyzapAdManagerScript::HideBannerAd() { Log::line("Hide Banner"); }

void HeyzapAdManagerScript::DestroyBannerAd() { Log::line("Destroy Banner"); }

void HeyzapAdManagerScript::ShowInterstitialAd() {
    Log::line("Show interstitial Ad");
    KorvaloAds::getInstance()->interstitialAds();
}

// The SDK loads its interstitials itself.
void HeyzapAdManagerScript::RequestInterstitialAd1() {}

void HeyzapAdManagerScript::ShowRewardAdVideo() {
    Log::line("Show RewardAdVideo Ad");
    KorvaloAds::getInstance()->videoAds();
    if (!KorvaloAds::sdkPresent()) answerNoVideo();
}

// Without an SDK nothing would ever answer the request: say so, as an SDK that has no video
// to show does. The buttons stay usable and nothing is granted.
void HeyzapAdManagerScript::answerNoVideo() {
    const char* message = "No video available right now";
    Log::line(message);
    if (Toast::current()) Toast::current()->show(Localization::instance().translate(message));
}

void HeyzapAdManagerScript::GetRewardCoin() {
    // Taken before granting: a repeated or stray completion callback finds nothing to grant.
    std::string kind = std::exchange(RewardStr, std::string());
    if (kind == "BonusVideo") {
        grantBonusVideo();
        Log::line("Bonus Video Get");
    } else if (kind == "ShowHintVideo") {
        GetRewardHintAnim();
        Log::line("Hint Video Get");
    } else if (kind == "RewardVideo") {
        GetRewardHintAnim();
        Log::line("Shop video get");
    }
}

// The level-selection screen plays its own reward animation with the two hints. When the
// player has left that screen before the video reported back, the hints still arrive,
// through this manager's own grant.
void HeyzapAdManagerScript::grantBonusVideo() {
    if (Component* screen = bonusVideoScreen().get(); screen && screen->receive("GetRewardHintAnim")) return;
    GetRewardHintAnim();
}

void HeyzapAdManagerScript::GetRewardHintAnim() { startCoroutine(WaitPlayHintAnim(), "WaitPlayHintAnim"); }

Task HeyzapAdManagerScript::WaitPlayHintAnim() {
    co_await waitSeconds(0.2);
    invoke(&HeyzapAdManagerScript::HintCountPlus, 0.6, "HintCountPlus");
}

void HeyzapAdManagerScript::HintCountPlus() {
    HintCount::grantOne();
    invoke(&HeyzapAdManagerScript::HintCountPlus1, 0.6, "HintCountPlus1");
}

void HeyzapAdManagerScript::HintCountPlus1() { HintCount::grantOne(); }

}  // namespace dw
