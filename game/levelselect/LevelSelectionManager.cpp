#include "game/levelselect/LevelSelectionManager.hpp"

#include <string>
#include <vector>

#include "engine/Animator.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Run.hpp"
#include "game/ads/ConnectivityProbe.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/levelselect/LevelCardStock.hpp"
#include "game/levelselect/LevelLockUnlockScript.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/GameSettings.hpp"
#include "game/progress/GroupUnlock.hpp"
#include "game/progress/HintCount.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SceneIndex.hpp"
#include "game/progress/SharedState.hpp"
#include "game/progress/SoundManager.hpp"

namespace dw {

Handle<LevelSelectionManager>& LevelSelectionManager::levelmanger() {
    struct Current {
        Handle<LevelSelectionManager> manager;
    };
    return Run::current().part<Current>().manager;
}

void LevelSelectionManager::awake() {
    levelmanger() = handle<LevelSelectionManager>();
    // The ad manager hands a bonus video's reward to this screen while it lives.
    answer("GetRewardHintAnim", [this] { GetRewardHintAnim(); });
    HeyzapAdManagerScript::bonusVideoScreen() = handle<Component>();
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
    if (LevelCardStock::instance()) madeAhead = LevelCardStock::instance()->takeAll();
    for (int i = 0; i < SharedState::current().TotalLvlCount; ++i) {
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
        ButtomCoinText->text =
            std::to_string(PlayerPrefs::getInt(SavedKeys::lcoin(SharedState::current().lvlselect))) + "/8";
}

// The panels: back home, the locked-level notice, the bonus video offer behind the
// connectivity probe with its reward animation, the hint shop.
namespace {

void trigger(Node* n, const char* name) {
    if (!n) return;
    if (auto* animator = n->getComponent<Animator>()) animator->setTrigger(name);
}

}  // namespace

void LevelSelectionManager::BackBtnClick() {
    SoundManager::click();
    Engine::instance().loadScene(SceneIndex::Home);
}

void LevelSelectionManager::NotEnoughOkBtnClick() {
    SoundManager::click();
    show(NotEnoughCan, false);
}

void LevelSelectionManager::VideoBtnClick() {
    SoundManager::click();
    show(VideoHintCan, true);
}

void LevelSelectionManager::VideoHintYasBtnClick() {
    auto noNetwork = [this] {
        show(NotInternetCan, true);
        show(VideoHintCan, false);
        if (videoyesbtn) videoyesbtn->setInteractable(true);
    };
    if (ConnectivityProbe::startOrRefuse(videoyesbtn, noNetwork))
        startCoroutine(GetRequest(GameSettings::current().probeUrl), "GetRequest");
}

Task LevelSelectionManager::GetRequest(std::string url) {
    return ConnectivityProbe::run(
        std::move(url), videoyesbtn ? videoyesbtn->handle<Button>() : Handle<Button>(),
        [this] {
            show(NotInternetCan, true);
            show(VideoHintCan, false);
        },
        [this] {
            // The kind is named after the request, in the same step: the SDK reports back only
            // between frames.
            if (ads()) {
                ads()->ShowRewardAdVideo();
                ads()->RewardStr = "BonusVideo";
            }
            show(VideoHintCan, false);
        });
}

void LevelSelectionManager::VideoHintNoButtonClick() {
    SoundManager::click();
    show(VideoHintCan, false);
}

void LevelSelectionManager::NotInternetOkBtnClick() { ConnectivityProbe::closeNotice(NotInternetCan, videoyesbtn); }

void LevelSelectionManager::ShopPulsBtnClick() {
    if (ConnectivityProbe::startOrRefuseShop(ShopPlushBtn, ShopNotInternet))
        startCoroutine(GetRequest1(GameSettings::current().probeUrl), "GetRequest1");
}

Task LevelSelectionManager::GetRequest1(std::string url) {
    return ConnectivityProbe::runForShop(std::move(url), ShopPlushBtn, ShopCan, ShopNotInternet);
}

void LevelSelectionManager::ShopNotInternetOkBtn() { ConnectivityProbe::closeNotice(ShopNotInternet, ShopPlushBtn); }

void LevelSelectionManager::GetRewardHintAnim() {
    hintsOwed_ += 2;
    startCoroutine(WaitPlayHintAnim(), "WaitPlayHintAnim");
}

void LevelSelectionManager::grantHint() {
    if (hintsOwed_ > 0) --hintsOwed_;
    HintCount::grantOne();
}

// Leaving the screen ends its reward animation; the hints it still owes are counted at once,
// so a watched video never loses its reward.
void LevelSelectionManager::onDestroy() {
    if (hintsOwed_ > 0) HintCount::add(hintsOwed_);
    hintsOwed_ = 0;
}

// The video button stops wobbling, its two "+1" badges fly up one after the other, and the
// hints arrive at 0.8 s and 1.4 s.
Task LevelSelectionManager::WaitPlayHintAnim() {
    co_await waitSeconds(0.2);
    if (VideoBtn) {
        if (auto* animator = VideoBtn->getComponent<Animator>()) animator->setEnabled(false);
        VideoBtn->setLocalRotation(0);
        trigger(VideoBtn->child(0), "IsGo");
    }
    startCoroutine(WaitCloseAnim(), "WaitCloseAnim");
    invoke(&LevelSelectionManager::HintCountPlus, 0.6, "HintCountPlus");
    co_await waitSeconds(0.5);
    if (VideoBtn) trigger(VideoBtn->child(1), "IsGo");
}

Task LevelSelectionManager::WaitCloseAnim() {
    co_await waitSeconds(1.5);
    if (VideoBtn)
        if (auto* animator = VideoBtn->getComponent<Animator>()) animator->setEnabled(true);
}

void LevelSelectionManager::HintCountPlus() {
    grantHint();
    invoke(&LevelSelectionManager::HintCountPlus1, 0.6, "HintCountPlus1");
}

void LevelSelectionManager::HintCountPlus1() { grantHint(); }

}  // namespace dw
