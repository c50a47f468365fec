#pragma once
#include <string>

#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Task.hpp"

namespace dw {

// The game's single ad manager: every screen asks it for the banner, an interstitial or a
// rewarded video, and it grants the reward of a watched video. The first one made lives for
// the whole run (its node survives scene loads); copies that later scene layouts make remove
// themselves at creation. At its first frame it sets up the ad SDK bridge and, a second
// later, asks for the banner.
//
// Asking for a rewarded video: call ShowRewardAdVideo(), then set RewardStr to the kind, in
// the same handler. The SDK's completion callback arrives between frames, so the kind is in
// place when GetRewardCoin() reads it.
class HeyzapAdManagerScript : public Component {
public:
    static HeyzapAdManagerScript*& instance();

    // The reward the last requested video earns: "ShowHintVideo", "BonusVideo" or
    // "RewardVideo"; anything else earns nothing. Cleared when a reward is dispatched, so
    // one watched video grants one reward.
    std::string RewardStr;

    // The screen that plays a bonus video's reward itself while it is shown: the level list
    // puts itself here at its creation and answers the message "GetRewardHintAnim". Empty
    // once that screen is gone, so a late reward never reaches a dead screen (this manager
    // grants it itself then).
    static Handle<Component>& bonusVideoScreen();

    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void ShowInterstitialAd();
    void RequestInterstitialAd1();
    void ShowRewardAdVideo();
    // The SDK reported a watched video: grant what RewardStr names.
    void GetRewardCoin();
    // Two hints, one at 0.8 s and one at 1.4 s, each with a click.
    void GetRewardHintAnim();

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    Task WaitBannerLoad();
    Task WaitPlayHintAnim();
    void HintCountPlus();
    void HintCountPlus1();
    void grantBonusVideo();
    void answerNoVideo();
};

// The live ad manager, or null before the first scene made one (and in tests without it).
inline HeyzapAdManagerScript* ads() { return HeyzapAdManagerScript::instance(); }

}  // namespace dw
