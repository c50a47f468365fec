// GamePlayScript: what leads to more hints when none are left — the hint shop behind the
// connectivity probe, the rewarded-video offer, the no-network notices — and how those
// panels keep their closing taps off the board.
#include "engine/Engine.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Services.hpp"
#include "engine/WebClient.hpp"
#include "game/ads/ConnectivityProbe.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/progress/GameSettings.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SoundManager.hpp"

namespace dw {

namespace {

HeyzapAdManagerScript* ads() { return HeyzapAdManagerScript::instance; }

bool offline() {
    return Services::reachability && Services::reachability->current() == Reachability::NotReachable;
}

void show(Node* n, bool shown) {
    if (n) n->setActive(shown);
}

void setButton(Button* b, bool interactable) {
    if (b) b->setInteractable(interactable);
}

void requestHintVideo() {
    if (!ads()) return;
    ads()->ShowRewardAdVideo();
    ads()->RewardStr = "ShowHintVideo";
}
}  // namespace

// The hint button with no hints left. It has played its click already.
void GamePlayScript::outOfHints() {
    setButton(Showhinbutton, false);
    if (offline()) {
        show(ShopNotInternet, true);
        setButton(Showhinbutton, true);
    } else if (PlayerPrefs::getInt(SavedKeys::HideStore) != 0) {
        // The button stays off until the offer is answered.
        show(VideoHintCan, true);
    } else {
        startCoroutine(GetRequest(GameSettings::probeUrl), "GetRequest");
    }
    isnotanyclick = true;
    ishitsingle = false;
}

Task GamePlayScript::GetRequest(std::string url) {
    return ConnectivityProbe::run(
        std::move(url), Showhinbutton ? Showhinbutton->handle<Button>() : Handle<Button>(),
        [this] { show(ShopNotInternet, true); },
        [this] {
            show(ShopCan, true);
            if (ads()) ads()->HideBannerAd();
        });
}

Task GamePlayScript::GetRequest1(std::string url) {
    return ConnectivityProbe::run(
        std::move(url), shopPlusBtn ? shopPlusBtn->handle<Button>() : Handle<Button>(),
        [this] { show(ShopNotInternet, true); },
        [this] {
            show(ShopCan, true);
            if (ads()) ads()->HideBannerAd();
        });
}

void GamePlayScript::VideoHintYasBtnClick() {
    SoundManager::click();
    requestHintVideo();
    show(VideoHintCan, false);
    setButton(Showhinbutton, true);
    startCoroutine(WaitFalseIsNotAnyClick(), "WaitFalseIsNotAnyClick");
}

void GamePlayScript::VideoHintNoButtonClick() {
    SoundManager::click();
    show(VideoHintCan, false);
    setButton(Showhinbutton, true);
    startCoroutine(WaitFalseIsNotAnyClick(), "WaitFalseIsNotAnyClick");
}

// The closing tap must not reach the board.
Task GamePlayScript::WaitFalseIsNotAnyClick() {
    co_await waitSeconds(0.3);
    isnotanyclick = false;
}

void GamePlayScript::ShopPulsBtnClick() {
    SoundManager::click();
    setButton(shopPlusBtn, false);
    isnotanyclick = true;
    ishitsingle = false;
    if (!offline()) {
        startCoroutine(GetRequest1(GameSettings::probeUrl), "GetRequest1");
        return;
    }
    show(ShopNotInternet, true);
    setButton(shopPlusBtn, true);
}

void GamePlayScript::ShopNotInternetOkBtn() {
    SoundManager::click();
    show(ShopNotInternet, false);
    setButton(Showhinbutton, true);
    if (ads()) ads()->ShowBannerAd();
    startCoroutine(WaitFalseIsNotAnyClick(), "WaitFalseIsNotAnyClick");
}

void GamePlayScript::ShopVideobuttonclick() {
    SoundManager::click();
    requestHintVideo();
}

void GamePlayScript::NotInternetOkBtnClick() { show(NotInternetCan, false); }

}  // namespace dw
