// GamePlayScript: the buttons that leave a level, with the interstitial pacing, the rating
// prompt and the notice for a level not yet open.
#include "engine/Animator.hpp"
#include "engine/Device.hpp"
#include "engine/Engine.hpp"
#include "engine/Math.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Services.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/GroupUnlock.hpp"
#include "game/progress/NotEnoughStarsMessage.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SceneIndex.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/shell/HomeManagerScript.hpp"

namespace dw {

namespace {
// The panels' exit animations take this long before the scene changes.
constexpr float exitSeconds = 0.45f;

bool shown(const Node* n) { return n && n->activeSelf(); }

// Only fires the trigger and leaves the panel active. The Wait coroutines rely on that: after the
// delay they still ask shown(WinCan) or shown(LoseCan) to choose the interstitial.
void exitAnimation(Node* panel) {
    if (!panel) return;
    if (auto* animator = panel->getComponent<Animator>()) animator->setTrigger("IsGo");
}
}  // namespace

// Every fourth or fifth won level: due when the count has run out (at or below zero, so a
// count taken below zero by a skipped check never stops the pacing), then drawn again.
void GamePlayScript::pacedInterstitial() {
    // The count is drawn again even when no ad manager was there to take the request.
    if (showAdCount > 0) return;
    unpacedInterstitial();
    showAdCount = Services::device ? Services::device->randomRange(4, 6) : 4;
}

void GamePlayScript::unpacedInterstitial() {
    if (!ads()) return;
    ads()->ShowInterstitialAd();
    ads()->RequestInterstitialAd1();
}

void GamePlayScript::reload() { Engine::instance().loadScene(Engine::instance().activeSceneIndex()); }

// A true result means the prompt has taken over. The caller must then return without starting its
// own coroutine, because continueAfterRating() starts it later from the name kept in isclickbtn.
bool GamePlayScript::ratingPromptStops(const char* button) {
    if (PlayerPrefs::getInt(SavedKeys::HideStore) != 0) return false;
    // RateUs is a level number counted from 1 and has to match exactly. With RateUs at 5 the
    // prompt comes at lvlselect 4, and 45 is stored before the player answers, so closing the game
    // on the prompt does not bring it back for the same level.
    if (PlayerPrefs::getInt(SavedKeys::RateUs) != saturatingAdd(ScrollSnapRect::lvlselect, 1)) return false;
    PlayerPrefs::setInt(SavedKeys::RateUs, PlayerPrefs::getInt(SavedKeys::RateUs) + 40);
    if (RateUsCan) RateUsCan->setActive(true);
    // With WinCan inactive, a resumed WaitManuBtn() takes its unpaced branch and a resumed
    // WaitRetry() skips the paced one.
    if (WinCan) WinCan->setActive(false);
    isclickbtn = button;
    return true;
}

// The names must be spelled exactly as the handlers pass them to ratingPromptStops(); any other
// value starts nothing.
void GamePlayScript::continueAfterRating() {
    if (isclickbtn == "Manu")
        startCoroutine(WaitManuBtn(), "WaitManuBtn");
    else if (isclickbtn == "Next")
        startCoroutine(WaitWinNext(), "WaitWinNext");
    else if (isclickbtn == "Retry")
        startCoroutine(WaitRetry(), "WaitRetry");
}

void GamePlayScript::showNotEnoughStars() {
    int level = ScrollSnapRect::lvlselect;
    if (NotEnoughMsgText) NotEnoughMsgText->text = NotEnoughStarsMessage::build(saturatingAdd(level, 1), level);
    if (NotEnoughCan) NotEnoughCan->setActive(true);
}

void GamePlayScript::NextLvlLoadBtnClick() {
    if (ads()) ads()->DestroyBannerAd();
    SoundManager::click();
    // LvlCount is the first level index that may not be left forwards: at lvlselect 9 a count of 9
    // shows the notice and a count of 10 goes on. The test precedes the rating prompt, so a
    // refused tap does not use the prompt up.
    if (ScrollSnapRect::lvlselect >= PlayerPrefs::getInt(SavedKeys::LvlCount)) {
        showNotEnoughStars();
        return;
    }
    if (ratingPromptStops("Next")) return;
    // lvlselect still names the finished level here. WaitWinNext() advances it after the delay, so
    // the next index is worked out separately.
    prefetchLevel(saturatingAdd(ScrollSnapRect::lvlselect, 1));
    exitAnimation(WinCan);
    startCoroutine(WaitWinNext(), "WaitWinNext");
}

// Leaving after a loss skips the rating prompt, and its interstitial is not paced.
void GamePlayScript::LoseNextBtnClick() {
    if (ads()) ads()->DestroyBannerAd();
    SoundManager::click();
    if (ScrollSnapRect::lvlselect >= PlayerPrefs::getInt(SavedKeys::LvlCount)) {
        showNotEnoughStars();
        return;
    }
    prefetchLevel(saturatingAdd(ScrollSnapRect::lvlselect, 1));
    exitAnimation(LoseCan);
    startCoroutine(WaitLoseNext(), "WaitLoseNext");
}

void GamePlayScript::RetryBtnClick() {
    if (shown(LoseCan)) {
        exitAnimation(LoseCan);
        startCoroutine(WaitRetry(), "WaitRetry");
    }
    if (shown(WinCan)) {
        // Only a won level can bring up the rating prompt on retry. The click sound comes later,
        // from WaitRetry().
        if (ratingPromptStops("Retry")) return;
        exitAnimation(WinCan);
        startCoroutine(WaitRetry(), "WaitRetry");
    }
}

void GamePlayScript::ManuBtnClick() {
    SoundManager::click();
    if (shown(LoseCan)) exitAnimation(LoseCan);
    if (shown(WinCan)) exitAnimation(WinCan);
    if (ratingPromptStops("Manu")) return;
    startCoroutine(WaitManuBtn(), "WaitManuBtn");
}

void GamePlayScript::HomeBtnClick() {
    exitAnimation(WinCan);
    startCoroutine(WaitHome(), "WaitHome");
}

// Leaving mid-level keeps the differences found so far when they beat the saved best.
void GamePlayScript::BackBtnClick() {
    SoundManager::click();
    std::string key = SavedKeys::lcoin(ScrollSnapRect::lvlselect);
    int best = PlayerPrefs::getInt(key);
    // StarCount grows only by the improvement, so a replayed level is not counted twice: a best of
    // 3 beaten by 5 finds stores 5 and adds 2. An equal or lower result changes neither value.
    if (best < winCount) {
        PlayerPrefs::setInt(key, winCount);
        PlayerPrefs::setInt(SavedKeys::StarCount, saturatingAdd(PlayerPrefs::getInt(SavedKeys::StarCount), winCount - best));
    }
    PlayerPrefs::setInt(SavedKeys::SelectPage, ScrollSnapRect::lvlselect);
    Engine::instance().loadScene(SceneIndex::LevelSelect);
}

void GamePlayScript::NotEnoughOkBtnClick() {
    SoundManager::click();
    if (NotEnoughCan) NotEnoughCan->setActive(false);
}

// Nothing is stored here, since the prompt already moved RateUs on by 40 when it opened.
void GamePlayScript::RatUsLaterBtnClick() {
    SoundManager::click();
    continueAfterRating();
}

void GamePlayScript::RateUsNothanksBtnclick() {
    SoundManager::click();
    // The match in ratingPromptStops() is exact, so with 150 stored the prompt can return only at
    // lvlselect 149.
    PlayerPrefs::setInt(SavedKeys::RateUs, 150);
    continueAfterRating();
}

void GamePlayScript::RateusRateNowBtnClick() {
    SoundManager::click();
    if (Services::device) Services::device->openUrl(HomeManagerScript::GameUrl);
    PlayerPrefs::setInt(SavedKeys::RateUs, 150);
    continueAfterRating();
}

Task GamePlayScript::WaitWinNext() {
    co_await waitSeconds(exitSeconds);
    pacedInterstitial();
    if (ads()) ads()->ShowBannerAd();
    // reload() loads the scene that is already active, so the index has to move on before it.
    ScrollSnapRect::lvlselect = saturatingAdd(ScrollSnapRect::lvlselect, 1);
    reload();
}

Task GamePlayScript::WaitLoseNext() {
    co_await waitSeconds(exitSeconds);
    unpacedInterstitial();
    if (ads()) ads()->ShowBannerAd();
    ScrollSnapRect::lvlselect = saturatingAdd(ScrollSnapRect::lvlselect, 1);
    reload();
}

Task GamePlayScript::WaitRetry() {
    co_await waitSeconds(exitSeconds);
    // lvlselect is left alone, so the same level loads again. A lost level asks for an
    // interstitial each time, while a won one goes through the count.
    if (shown(LoseCan)) unpacedInterstitial();
    if (shown(WinCan)) pacedInterstitial();
    if (ads()) {
        ads()->DestroyBannerAd();
        ads()->ShowBannerAd();
    }
    SoundManager::click();
    reload();
}

Task GamePlayScript::WaitManuBtn() {
    co_await waitSeconds(exitSeconds);
    GroupUnlock::run(false);
    // The other branch covers a lost level and also a win panel that the rating prompt has hidden.
    if (shown(WinCan))
        pacedInterstitial();
    else
        unpacedInterstitial();
    Engine::instance().loadScene(SceneIndex::LevelSelect);
}

Task GamePlayScript::WaitHome() {
    co_await waitSeconds(exitSeconds);
    if (shown(WinCan)) pacedInterstitial();
    if (ads()) ads()->ShowBannerAd();
    SoundManager::click();
    Engine::instance().loadScene(SceneIndex::Home);
}

}  // namespace dw
