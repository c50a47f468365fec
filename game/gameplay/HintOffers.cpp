/*
 * Opens and closes the panels that offer more hints and keeps the board blocked meanwhile. Both
 * ways in, the empty hint button and the shop button, mark a panel as over the board and check the
 * connection: offline shows the notice at once, otherwise a video offer or a connectivity probe
 * follows. Closing the offer or the shop notice starts a short wait, and only then is the board
 * released.
 */
#include "game/gameplay/HintOffers.hpp"

#include "engine/Engine.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/ReachabilitySource.hpp"
#include "engine/Services.hpp"
#include "game/ads/ConnectivityProbe.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/progress/GameSettings.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SharedState.hpp"
#include "game/progress/SoundManager.hpp"

namespace dw {

namespace {

// Without a reachability source the device counts as online, and the probe has to find out.
bool offline() {
    return Services::current().reachability &&
           Services::current().reachability->current() == Reachability::NotReachable;
}

void requestHintVideo() {
    if (!ads()) return;
    ads()->ShowRewardAdVideo();
    ads()->RewardStr = "ShowHintVideo";
}
}  // namespace

// The hint button with no hints left. It has played its click already.
void HintOffers::outOfHints() {
    // Switched off first, so a second press cannot start another probe.
    setInteractable(play_.Showhinbutton, false);
    if (offline()) {
        show(play_.ShopNotInternet, true);
        setInteractable(play_.Showhinbutton, true);
    } else if (PlayerPrefs::getInt(SavedKeys::HideStore) != 0) {
        // The button stays off until the offer is answered.
        show(play_.VideoHintCan, true);
    } else {
        play_.startCoroutine(GetRequest(GameSettings::current().probeUrl), "GetRequest");
    }
    SharedState::panelOverBoard();
}

Task HintOffers::GetRequest(std::string url) {
    // The two requests differ only in the button they hand to the probe.
    return ConnectivityProbe::runForShop(std::move(url), play_.Showhinbutton, play_.ShopCan, play_.ShopNotInternet);
}

Task HintOffers::GetRequest1(std::string url) {
    return ConnectivityProbe::runForShop(std::move(url), play_.shopPlusBtn, play_.ShopCan, play_.ShopNotInternet);
}

void HintOffers::acceptVideo() {
    SoundManager::click();
    requestHintVideo();
    show(play_.VideoHintCan, false);
    setInteractable(play_.Showhinbutton, true);
    play_.startCoroutine(WaitFalseIsNotAnyClick(), "WaitFalseIsNotAnyClick");
}

void HintOffers::declineVideo() {
    SoundManager::click();
    show(play_.VideoHintCan, false);
    setInteractable(play_.Showhinbutton, true);
    play_.startCoroutine(WaitFalseIsNotAnyClick(), "WaitFalseIsNotAnyClick");
}

// The closing tap must not reach the board.
Task HintOffers::WaitFalseIsNotAnyClick() {
    // tapStep refuses taps while the flag is set, so these 0.3 s outlast the tap that closed the
    // panel.
    co_await waitSeconds(0.3);
    SharedState::panelClosed();
}

void HintOffers::openShop() {
    SoundManager::click();
    setInteractable(play_.shopPlusBtn, false);
    SharedState::panelOverBoard();
    if (!offline()) {
        play_.startCoroutine(GetRequest1(GameSettings::current().probeUrl), "GetRequest1");
        return;
    }
    show(play_.ShopNotInternet, true);
    setInteractable(play_.shopPlusBtn, true);
}

void HintOffers::closeShopNotice() {
    SoundManager::click();
    show(play_.ShopNotInternet, false);
    // This notice also opens from the shop button, which openShop has already switched back on.
    setInteractable(play_.Showhinbutton, true);
    if (ads()) ads()->ShowBannerAd();
    play_.startCoroutine(WaitFalseIsNotAnyClick(), "WaitFalseIsNotAnyClick");
}

void HintOffers::shopVideo() {
    SoundManager::click();
    // The shop stays open behind the video.
    requestHintVideo();
}

// Needs no wait: tapStep checks this panel directly, and opening it sets no flag.
void HintOffers::closeNoNetwork() { show(play_.NotInternetCan, false); }

}  // namespace dw
