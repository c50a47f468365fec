#include "game/levelselect/LevelSelectionManager.hpp"

#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/levelselect/LevelCardStock.hpp"
#include "game/levelselect/LevelLockUnlockScript.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/GroupUnlock.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SharedState.hpp"

namespace dw {

void LevelSelectionManager::awake() {
    levelmanger = handle<LevelSelectionManager>();
    // The ad manager hands a bonus video's reward to this screen while it lives.
    answer("GetRewardHintAnim", [this] { GetRewardHintAnim(); });
    HeyzapAdManagerScript::bonusVideoScreen = handle<Component>();
    if (ShopPlushBtn) ShopPlushBtn->node().setActive(PlayerPrefs::getInt(SavedKeys::HideStore) == 0);
    GroupUnlock::run(true);
    // The cards must exist before the pager counts its pages before the first frame, and
    // after the unlock step, so that every card already sees the raised "LvlCount".
    LoadLblBtn();
    // Each card checks its lock as it starts; the screen looks again only when the count moves.
    locksFor_ = PlayerPrefs::getInt(SavedKeys::LvlCount);
}

void LevelSelectionManager::LoadLblBtn() {
    if (!container) {
        Log::error("LevelSelectionManager has no container; no level cards are made");
        return;
    }
    Node* pagerNode = container->parent();
    if (!pagerNode || !pagerNode->getComponent<ScrollSnapRect>())
        Log::error("LevelSelectionManager: the container's parent has no ScrollSnapRect; the cards start no level");
    // The cards made ahead while another screen ran; the rest are made now.
    std::vector<std::unique_ptr<Node>> madeAhead;
    if (LevelCardStock::instance) madeAhead = LevelCardStock::instance->takeAll();
    for (int i = 0; i < SharedState::TotalLvlCount; ++i) {
        std::unique_ptr<Node> card =
            i < static_cast<int>(madeAhead.size()) ? std::move(madeAhead[static_cast<size_t>(i)]) : nullptr;
        if (!card) card = LevelCardStock::makeCard(i);
        if (!card) break;  // the missing template is logged by Resources
        // Joining the container registers the card's components: they start on the first frame.
        container->addChild(std::move(card));
    }
}

void LevelSelectionManager::update() {
    if (int open = PlayerPrefs::getInt(SavedKeys::LvlCount); open != locksFor_ && container) {
        locksFor_ = open;
        for (int i = 0; i < container->childCount(); ++i)
            if (auto* card = container->child(i)->getComponent<LevelLockUnlockScript>()) card->updateLock();
    }
    if (TopTipsText) TopTipsText->text = std::to_string(PlayerPrefs::getInt(SavedKeys::TipsCount));
    if (TopStarText) TopStarText->text = std::to_string(PlayerPrefs::getInt(SavedKeys::StarCount));
    if (ButtomCoinText)
        ButtomCoinText->text = std::to_string(PlayerPrefs::getInt(SavedKeys::lcoin(ScrollSnapRect::lvlselect))) + "/8";
}

}  // namespace dw
