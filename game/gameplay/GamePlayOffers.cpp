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

bool offline() {
    return Services::reachability && Services::reachability->current() == Reachability::NotReachable;
}

void requestHintVideo() {
    if (!ads()) return;
    ads()->ShowRewardAdVideo();
    ads()->RewardStr = "ShowHintVideo";
}
}  // namespace

// The hint button with no hints left. It has played its click already.
void GamePlayScript::outOfHints() {
    setInteractable(Showhinbutton, false);
    if (offline()) {
        show(ShopNotInternet, true);
        setInteractable(Showhinbutton, true);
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
    return ConnectivityProbe::runForShop(std::move(url), Showhinbutton, ShopCan, ShopNotInternet);
}

Task GamePlayScript::GetRequest1(std::string url) {
    return ConnectivityProbe::runForShop(std::move(url), shopPlusBtn, ShopCan, ShopNotInternet);
}

void GamePlayScript::VideoHintYasBtnClick() {
    SoundManager::click();
    requestHintVideo();
    show(VideoHintCan, false);
    setInteractable(Showhinbutton, true);
    startCoroutine(WaitFalseIsNotAnyClick(), "WaitFalseIsNotAnyClick");
}

void GamePlayScript::VideoHintNoButtonClick() {
    SoundManager::click();
    show(VideoHintCan, false);
    setInteractable(Showhinbutton, true);
    startCoroutine(WaitFalseIsNotAnyClick(), "WaitFalseIsNotAnyClick");
}

// The closing tap must not reach the board.
Task GamePlayScript::WaitFalseIsNotAnyClick() {
    co_await waitSeconds(0.3);
    isnotanyclick = false;
}

void GamePlayScript::ShopPulsBtnClick() {
    SoundManager::click();
    setInteractable(shopPlusBtn, false);
    isnotanyclick = true;
    ishitsingle = false;
    if (!offline()) {
        startCoroutine(GetRequest1(GameSettings::probeUrl), "GetRequest1");
        return;
    }
    show(ShopNotInternet, true);
    setInteractable(shopPlusBtn, true);
}

void GamePlayScript::ShopNotInternetOkBtn() {
    SoundManager::click();
    show(ShopNotInternet, false);
    setInteractable(Showhinbutton, true);
    if (ads()) ads()->ShowBannerAd();
    startCoroutine(WaitFalseIsNotAnyClick(), "WaitFalseIsNotAnyClick");
}

void GamePlayScript::ShopVideobuttonclick() {
    SoundManager::click();
    requestHintVideo();
}

void GamePlayScript::NotInternetOkBtnClick() { show(NotInternetCan, false); }

}  // namespace dw
