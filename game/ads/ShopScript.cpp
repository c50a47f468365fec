#include "game/ads/ShopScript.hpp"

#include <exception>
#include <string>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/progress/GroupUnlock.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SharedState.hpp"
#include "game/progress/SoundManager.hpp"

namespace dw {

void ShopScript::update() {
    if (tophinttext) tophinttext->text = std::to_string(PlayerPrefs::getInt(SavedKeys::TipsCount));
}

// The panel only opens after a connectivity probe, so no second probe runs here. The hints
// come with the SDK's completion callback, through the ad manager.
void ShopScript::RewardVideoBtnClick() {
    SoundManager::click();
    HeyzapAdManagerScript* ads = HeyzapAdManagerScript::instance();
    if (!ads) {
        Log::warning("ShopScript.RewardVideoBtnClick: no ad manager to show a video");
        return;
    }
    ads->ShowRewardAdVideo();
    ads->RewardStr = "RewardVideo";
}

void ShopScript::BackBtnClick() {
    SoundManager::click();
    // A banner that cannot be asked for must not keep the player inside the panel.
    if (HeyzapAdManagerScript* ads = HeyzapAdManagerScript::instance()) {
        try {
            ads->ShowBannerAd();
        } catch (const std::exception& e) {
            Log::error(std::string("ShopScript.BackBtnClick: the banner request failed: ") + e.what());
        }
    }
    GroupUnlock::run(false);
    if (Engine::instance().activeSceneName() == "GamePlayScene") SharedState::panelClosed();
    node().setActive(false);
}

}  // namespace dw
