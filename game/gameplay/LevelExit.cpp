/*
 * Takes the player out of a level. Most buttons trigger the panel's exit animation and start a
 * coroutine that waits for it, shows an ad where one is due and loads a scene; leaving mid-level
 * through back skips all that and loads the list at once. Next and retry reload the active scene,
 * so SharedState's lvlselect alone decides which level is built. The rating prompt can interrupt a
 * button: its name is kept in isclickbtn, and answering the prompt resumes that exit.
 */
#include "game/gameplay/LevelExit.hpp"

#include "engine/Animator.hpp"
#include "engine/Device.hpp"
#include "engine/Engine.hpp"
#include "engine/Math.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Services.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/gameplay/InterstitialPacing.hpp"
#include "game/gameplay/LevelResult.hpp"
#include "game/progress/GroupUnlock.hpp"
#include "game/progress/LevelPictures.hpp"
#include "game/progress/NotEnoughStarsMessage.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SceneIndex.hpp"
#include "game/progress/SharedState.hpp"
#include "game/progress/SoundManager.hpp"

namespace dw {

namespace {
// The panels' exit animations take this long before the scene changes.
constexpr float exitSeconds = 0.45f;

bool shown(const Node* n) { return n && n->activeSelf(); }

void exitAnimation(Node* panel) {
    if (!panel) return;
    if (auto* animator = panel->getComponent<Animator>()) animator->setTrigger("IsGo");
}
}  // namespace

void LevelExit::reload() { Engine::instance().loadScene(Engine::instance().activeSceneIndex()); }

// Returns true when the prompt has taken over, and the caller must then stop, because the answer
// to the prompt continues the exit.
bool LevelExit::ratingPromptStops(const char* button) {
    // The prompt follows the pack's levels; a photo level is none of them.
    if (SharedState::current().photoLevel) return false;
    if (PlayerPrefs::getInt(SavedKeys::HideStore) != 0) return false;
    // RateUs holds the number, counted from 1, of the level that brings up the prompt. With RateUs
    // at 5 it appears at lvlselect 4, and the next line moves it on to 45.
    if (PlayerPrefs::getInt(SavedKeys::RateUs) != saturatingAdd(SharedState::current().lvlselect, 1)) return false;
    PlayerPrefs::setInt(SavedKeys::RateUs, saturatingAdd(PlayerPrefs::getInt(SavedKeys::RateUs), 40));
    if (play_.RateUsCan) play_.RateUsCan->setActive(true);
    if (play_.WinCan) play_.WinCan->setActive(false);
    isclickbtn = button;
    return true;
}

// The names must match those passed to ratingPromptStops exactly; any other text leads nowhere.
void LevelExit::continueAfterRating() {
    if (isclickbtn == "Manu")
        play_.startCoroutine(WaitManuBtn(), "WaitManuBtn");
    else if (isclickbtn == "Next")
        play_.startCoroutine(WaitWinNext(), "WaitWinNext");
    else if (isclickbtn == "Retry")
        play_.startCoroutine(WaitRetry(), "WaitRetry");
}

void LevelExit::showNotEnoughStars() {
    int level = SharedState::current().lvlselect;
    if (play_.NotEnoughMsgText)
        play_.NotEnoughMsgText->text = NotEnoughStarsMessage::build(saturatingAdd(level, 1), level);
    if (play_.NotEnoughCan) play_.NotEnoughCan->setActive(true);
}

// The next level is open only once the stars of the last group unlocked it; the ad banner
// goes either way.
bool LevelExit::nextLevelOpen() {
    if (ads()) ads()->DestroyBannerAd();
    SoundManager::click();
    // LvlCount is the highest index that can be entered from here: with 20, level 19 may go on to
    // level 20, but level 20 is refused.
    if (SharedState::current().lvlselect < PlayerPrefs::getInt(SavedKeys::LvlCount)) return true;
    showNotEnoughStars();
    return false;
}

void LevelExit::next() {
    // A photo level has no next level (its button is off; this covers its key too).
    if (SharedState::current().photoLevel) return;
    // The lock is checked first, so a refused step does not use up the rating prompt.
    if (!nextLevelOpen() || ratingPromptStops("Next")) return;
    // Starts loading the next pictures now, so the exit animation's time is not wasted.
    LevelPictures::prefetch(saturatingAdd(SharedState::current().lvlselect, 1));
    exitAnimation(play_.WinCan);
    play_.startCoroutine(WaitWinNext(), "WaitWinNext");
}

void LevelExit::nextAfterLoss() {
    if (SharedState::current().photoLevel) return;
    // A loss never brings up the rating prompt on this path.
    if (!nextLevelOpen()) return;
    LevelPictures::prefetch(saturatingAdd(SharedState::current().lvlselect, 1));
    exitAnimation(play_.LoseCan);
    play_.startCoroutine(WaitLoseNext(), "WaitLoseNext");
}

void LevelExit::retry() {
    if (shown(play_.LoseCan)) {
        exitAnimation(play_.LoseCan);
        play_.startCoroutine(WaitRetry(), "WaitRetry");
    }
    // The prompt is tied to the win panel, so a retry after a loss goes straight on. The click is
    // heard later, in WaitRetry.
    if (shown(play_.WinCan)) {
        if (ratingPromptStops("Retry")) return;
        exitAnimation(play_.WinCan);
        play_.startCoroutine(WaitRetry(), "WaitRetry");
    }
}

void LevelExit::menu() {
    SoundManager::click();
    if (shown(play_.LoseCan)) exitAnimation(play_.LoseCan);
    if (shown(play_.WinCan)) exitAnimation(play_.WinCan);
    if (ratingPromptStops("Manu")) return;
    play_.startCoroutine(WaitManuBtn(), "WaitManuBtn");
}

void LevelExit::home() {
    exitAnimation(play_.WinCan);
    play_.startCoroutine(WaitHome(), "WaitHome");
}

// Leaving mid-level keeps the differences found so far when they beat the saved best.
void LevelExit::back(int finds) {
    SoundManager::click();
    // A photo level earns no stars and is no page of the level list.
    if (!SharedState::current().photoLevel) {
        // The batch ends with this block, before the scene changes.
        PlayerPrefs::Batch together;
        LevelResult::saveBest(SharedState::current().lvlselect, finds);
        PlayerPrefs::setInt(SavedKeys::SelectPage, SharedState::current().lvlselect);
    }
    Engine::instance().loadScene(SceneIndex::LevelSelect);
}

void LevelExit::closeNotEnoughStars() {
    SoundManager::click();
    if (play_.NotEnoughCan) play_.NotEnoughCan->setActive(false);
}

void LevelExit::rateLater() {
    SoundManager::click();
    // Leaves RateUs at the value already moved on by 40, so the prompt returns later.
    continueAfterRating();
}

void LevelExit::rateNoThanks() {
    SoundManager::click();
    // Puts the prompt off until level 150, counted from 1.
    PlayerPrefs::setInt(SavedKeys::RateUs, 150);
    continueAfterRating();
}

void LevelExit::rateNow() {
    SoundManager::click();
    if (Services::current().device) Services::current().device->openUrl(SharedState::current().GameUrl);
    // Having gone to rate counts like a refusal: the same jump to 150.
    PlayerPrefs::setInt(SavedKeys::RateUs, 150);
    continueAfterRating();
}

// The next level after a win (the paced ad) or a loss (the ad every time).
Task LevelExit::waitNext(bool won) {
    co_await waitSeconds(exitSeconds);
    if (won)
        InterstitialPacing::paced();
    else
        InterstitialPacing::unpaced();
    if (ads()) ads()->ShowBannerAd();
    // Must precede the reload, since the new scene builds its board from lvlselect.
    SharedState::current().lvlselect = saturatingAdd(SharedState::current().lvlselect, 1);
    reload();
}

Task LevelExit::WaitWinNext() { return waitNext(true); }

Task LevelExit::WaitLoseNext() { return waitNext(false); }

Task LevelExit::WaitRetry() {
    co_await waitSeconds(exitSeconds);
    // The ad follows the panel: every time after a loss, by the countdown after a win.
    if (shown(play_.LoseCan)) InterstitialPacing::unpaced();
    if (shown(play_.WinCan)) InterstitialPacing::paced();
    if (ads()) {
        // The old banner is removed before a new one is shown.
        ads()->DestroyBannerAd();
        ads()->ShowBannerAd();
    }
    SoundManager::click();
    reload();
}

Task LevelExit::WaitManuBtn() {
    co_await waitSeconds(exitSeconds);
    // Runs before the list is loaded, so groups opened now are already open there.
    GroupUnlock::run(false);
    if (shown(play_.WinCan))
        InterstitialPacing::paced();
    else
        InterstitialPacing::unpaced();
    Engine::instance().loadScene(SceneIndex::LevelSelect);
}

Task LevelExit::WaitHome() {
    co_await waitSeconds(exitSeconds);
    // Only a win can bring an ad on the way home.
    if (shown(play_.WinCan)) InterstitialPacing::paced();
    if (ads()) ads()->ShowBannerAd();
    SoundManager::click();
    Engine::instance().loadScene(SceneIndex::Home);
}

}  // namespace dw
