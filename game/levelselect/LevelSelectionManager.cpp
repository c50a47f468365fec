#include "game/levelselect/LevelSelectionManager.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Image.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Resources.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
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
    ScrollSnapRect* pager = pagerNode ? pagerNode->getComponent<ScrollSnapRect>() : nullptr;
    if (!pager)
        Log::error("LevelSelectionManager: the container's parent has no ScrollSnapRect; the cards start no level");
    Handle<ScrollSnapRect> pagerHandle = pager ? pager->handle<ScrollSnapRect>() : Handle<ScrollSnapRect>();
    Resources& resources = Resources::instance();
    // Each card writes its level's best result as 0 on its first frame when the key is
    // absent. On a first visit that would be a commit for every level; set here as defaults,
    // they leave the cards nothing to write and reach the disk in one commit.
    std::vector<std::string> resultKeys;
    resultKeys.reserve(static_cast<size_t>(std::max(0, SharedState::TotalLvlCount)));
    for (int i = 0; i < SharedState::TotalLvlCount; ++i) {
        Node* card = resources.instantiate("Lvl");
        if (!card) break;  // the missing template is logged by Resources
        card->setParent(container, false);
        card->setLocalScale({1, 1, 1});
        card->setLocalPosition({0, 0, 0});
        card->setName("Lvl" + std::to_string(i));
        // The name only: the picture is decoded when the card comes near the selected level,
        // so opening the screen never decodes 310 pictures.
        if (auto* image = card->getComponent<Image>()) image->sprite = Sprite{LevelLockUnlockScript::thumbnailName(i)};
        if (auto* script = card->getComponent<LevelLockUnlockScript>()) script->lvlno = i;
        if (auto* button = card->getComponent<Button>())
            button->onClick("StartBtnClick", [pagerHandle] {
                if (auto* p = pagerHandle.get()) p->StartBtnClick();
            });
        resultKeys.push_back(SavedKeys::lcoin(i));
    }
    PlayerPrefs::setDefaults(resultKeys, 0);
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
