/*
 * Runs one level frame by frame. Start builds the board; each update then checks that the pictures
 * have arrived, resolves at most one pending tap and rewrites the labels. A tap on empty space
 * costs a heart and a tap on an unfound marker scores it on both pictures, until losecount reaches
 * 0 or winCount reaches 8 and a coroutine ends the level after two seconds. SharedState holds the
 * pending tap and the flags that block the board, while the panels' buttons hand over to LevelExit
 * and HintOffers.
 */
#include "game/gameplay/GamePlayScript.hpp"

#include "engine/Animator.hpp"
#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Device.hpp"
#include "engine/Image.hpp"
#include "engine/Input.hpp"
#include "engine/Localization.hpp"
#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/Physics2D.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Services.hpp"
#include "game/gameplay/BoardPictures.hpp"
#include "game/gameplay/InterstitialPacing.hpp"
#include "game/gameplay/LevelBoard.hpp"
#include "game/gameplay/LevelResult.hpp"
#include "game/gameplay/Magnifiers.hpp"
#include "game/gameplay/MissedDifferences.hpp"
#include "game/progress/GameData.hpp"
#include "game/progress/Glob.hpp"
#include "game/progress/GroupUnlock.hpp"
#include "game/progress/HintCount.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/progress/SharedState.hpp"
#include "game/progress/SoundManager.hpp"

namespace dw {

void GamePlayScript::awake() {
    if (shopPlusBtn) shopPlusBtn->node().setActive(PlayerPrefs::getInt(SavedKeys::HideStore) == 0);
}

void GamePlayScript::start() {
    // The hint's own 0.1 s clears its flag too, but a level left within that time never runs
    // it: zoom would stay dead until the game restarts.
    SharedState::levelStarts();
    // Must come before the board is built, because LevelBoard::build reads the markers from
    // GameData's levelData.
    GameData::getInstance().init();
    LoadAndSetMainImag();
    InterstitialPacing::startRun();
}

void GamePlayScript::LoadAndSetMainImag() {
    LevelBoard::build(MainOriginalImg, MainDifferentImg, SharedState::current().lvlselect);
    MissedDifferences::build(MainOriginalImg, MissedOriginalImg);
    MissedDifferences::build(MainDifferentImg, MissedDifferentImg);
    // The magnifiers go behind the new markers in child order. LevelBoard::setMarkerColliders
    // skips the last child, so a marker left in that place would keep its collider as it was, and
    // marker i must stay child i in both pictures.
    if (MagnifierImg) MagnifierImg->setAsLastSibling();
    if (MagnifierImg2) MagnifierImg2->setAsLastSibling();
    for (int i = 0; i < TopHeartObj->childCount(); ++i)
        if (auto* image = TopHeartObj->child(i)->getComponent<Image>()) image->sprite = HeartRed;
    for (int i = 0; i < MainDotObj->childCount(); ++i)
        if (auto* image = MainDotObj->child(i)->getComponent<Image>()) image->sprite = DotBlack;
}

void GamePlayScript::update() {
    // Runs first, because tapStep reads the picturesMissing_ flag that it sets for this frame.
    picturesStep();
    tapStep();
    labelStep();
}

namespace {
bool shown(const Node* n) { return n && n->activeSelf(); }

// Takes a pointer to member, so the clip is read only once an instance is known to exist; with no
// sound manager nothing plays.
void play(const AudioClip SoundManager::*clip) {
    if (SoundManager::instance()) SoundManager::instance()->play(SoundManager::instance()->*clip);
}

// A short list or an empty slot is ignored: index 2 in a list of two buttons does nothing.
void setNodeButton(const std::vector<Node*>& nodes, size_t index, bool interactable) {
    if (index >= nodes.size() || !nodes[index]) return;
    if (auto* b = nodes[index]->getComponent<Button>()) b->setInteractable(interactable);
}
// Accepts null, so callers can pass the result of a child lookup straight in.
void fire(Node* n, const char* trigger) {
    if (!n) return;
    if (auto* animator = n->getComponent<Animator>()) animator->setTrigger(trigger);
}
}  // namespace

// The board's pictures not here yet: no tap scores on them. Each failed fetch shows the
// no-network notice (its OK puts it away until the next try fails too), which goes by itself
// once they arrive.
void GamePlayScript::picturesStep() {
    BoardPictures::State state = BoardPictures::of(MainOriginalImg, MainDifferentImg);
    picturesMissing_ = state != BoardPictures::State::Here;
    // Only a change into Unavailable raises the notice. Coming to Unavailable shows it, while
    // Unavailable on the next frame does not, or it would reopen right after its OK was pressed.
    if (state == BoardPictures::State::Unavailable && picturesState_ != state && NotInternetCan) {
        NotInternetCan->setActive(true);
        // Remembers that the pictures raised the notice, so that their arrival puts it away; a
        // board whose pictures were here from the start never touches the panel.
        noNetworkForPictures_ = true;
    } else if (state == BoardPictures::State::Here && noNetworkForPictures_) {
        if (NotInternetCan) NotInternetCan->setActive(false);
        noNetworkForPictures_ = false;
    }
    // Stored last, since the comparison above needs the state of the previous frame.
    picturesState_ = state;
}

void GamePlayScript::tapStep() {
    if (picturesMissing_) {
        // Nothing to tap on: the waiting tap is void.
        SharedState::tapHandled();
        return;
    }
    if (shown(WinCan) || shown(LoseCan)) return;
    const SharedState& board = SharedState::current();
    // These early returns leave the pending tap as it is; only a resolved tap or missing pictures
    // clear it here.
    if (!board.ishitsingle || board.isStop || board.isnotanyclick) return;
    if (shown(NotInternetCan) || shown(VideoHintCan) || shown(ShopCan) || shown(ShopNotInternet)) return;
    Vec2 pointer = Input::mousePosition();
    Vec2 tap = Camera::main().screenToWorld({pointer.x, pointer.y, 0}).xy();
    Collider2D* hit = Physics2D::raycastPoint(tap);
    // There are three outcomes: no collider is a miss, a marker is a hit, and any other collider
    // just uses up the tap. LevelBoard gives square markers the tag "Circle" too, so both kinds
    // arrive at markerHit.
    if (!hit)
        miss(tap);
    else if (hit->node().tag() == "Circle")
        markerHit(&hit->node(), tap);
    SharedState::tapHandled();
}

void GamePlayScript::miss(Vec2 tap) {
    // While a hint is up, the colliders of the other markers are off, so a tap on a real
    // difference would look like a miss. No heart is taken for it.
    if (Magnifiers::shown(MagnifierImg)) return;
    --losecount;
    // losecount is lowered first and then serves as the index: from 3, the misses whiten hearts 2,
    // 1 and 0, and the last one loses the level.
    if (Node* heart = TopHeartObj->child(losecount))
        if (auto* image = heart->getComponent<Image>()) image->sprite = HeartWhite;
    // The mark hangs three levels above the picture. Each step checks for null, so a shorter chain
    // gives a null parent instead of a crash here.
    Node* board = MainOriginalImg->parent() ? MainOriginalImg->parent()->parent() : nullptr;
    board = board ? board->parent() : nullptr;
    if (Node* mark = Resources::instance().instantiate("WrongImg")) {
        mark->setParent(board, true);
        // Set after the parent, so the mark lands on the tap point wherever that parent lies.
        mark->setWorldPosition({tap.x, tap.y, 0});
        mark->destroy(2.0);
    }
    play(&SoundManager::wrongdiff);
    if (losecount == 0) {
        // No hint can be bought or spent during the wait before the lose panel.
        setInteractable(Showhinbutton, false);
        startCoroutine(WaitLoseCanTrue(), "WaitLoseCanTrue");
    }
    if (Glob::current().isvibrate && Services::current().device) Services::current().device->vibrate();
}

void GamePlayScript::markerHit(Node* m, Vec2 tap) {
    // A square marker carries its ring as child 0, while a circle marker is its own ring.
    bool square = m->childCount() > 0;
    Node* ring = square ? m->child(0) : m;
    Image* fill = LevelBoard::fillImageOf(m);
    // A ring with any fill was found before: it only replays its animation, with no score and no
    // lost heart.
    if (fill && fill->fillAmount != 0) {
        fire(ring, "IsGo");
        return;
    }
    // Comes before scoring because it can switch the hint button back on, which the eighth find on
    // a circle marker then switches off again.
    closeHint();
    if (square) {
        ring->setWorldPosition({tap.x, tap.y, 0});
        hitobjname = m->name();
        Node* twinPicture =
            (m->parent() && m->parent()->name() == "MainOriginalImg") ? MainDifferentImg : MainOriginalImg;
        // Twins share a name, such as CircleImg3 in both pictures. The ring's local position is
        // copied, not its world position, because the pictures lie in different places and the
        // ring must sit at the same spot within each.
        if (Node* twin = twinPicture->findChild(hitobjname); twin && twin->childCount() > 0)
            twin->child(0)->setLocalPosition(ring->localPosition());
        Node* original = MainOriginalImg->findChild(hitobjname);
        Node* different = MainDifferentImg->findChild(hitobjname);
        fire(original && original->childCount() > 0 ? original->child(0) : nullptr, "IsFill");
        fire(different && different->childCount() > 0 ? different->child(0) : nullptr, "IsFill");
        score();
        // Found on a square marker, the eighth difference leaves the hint button as it is.
        if (winCount == 8) startCoroutine(WaitWinCanTrue(), "WaitWinCanTrue");
        return;
    }
    hitobjname = m->name();
    fire(MainOriginalImg->findChild(hitobjname), "IsFill");
    fire(MainDifferentImg->findChild(hitobjname), "IsFill");
    score();
    if (winCount == 8) {
        setInteractable(Showhinbutton, false);
        startCoroutine(WaitWinCanTrue(), "WaitWinCanTrue");
    }
}

void GamePlayScript::score() {
    ++winCount;
    // The dots count from 0: the first find lights dot 0 and the eighth dot 7.
    if (Node* dot = MainDotObj->child(winCount - 1))
        if (auto* image = dot->getComponent<Image>()) image->sprite = Dotwhite;
    play(&SoundManager::truediff);
}

void GamePlayScript::closeHint() {
    // Finds made without a hint stop here, so markerHit can call this for every new find. With a
    // hint up, it undoes the locks set by ShowHintBtnClick.
    if (!Magnifiers::shown(MagnifierImg)) return;
    Magnifiers::hide(MagnifierImg, MagnifierImg2);
    setInteractable(Showhinbutton, true);
    LevelBoard::setMarkerColliders(MainOriginalImg, MainDifferentImg, true);
}

Task GamePlayScript::WaitWinCanTrue() {
    // Ends play before the wait, not after it, so the two seconds pass on a closed board.
    SharedState::levelEnds();
    co_await waitSeconds(2.0);
    // Branches off before the win is counted, so a photo level moves neither the ad pacing nor the
    // saved progress.
    if (SharedState::current().photoLevel) {
        photoLevelEnds(true);
        co_return;
    }
    InterstitialPacing::countWin();
    play(&SoundManager::Win);
    // The best result, the star total, the page and the groups it opens are saved together.
    PlayerPrefs::Batch outcome;
    LevelResult::saveBest(SharedState::current().lvlselect, winCount);
    int level = SharedState::current().lvlselect;
    int total = SharedState::current().TotalLvlCount;
    // Levels count from 0. With 100 levels, winning level 41 saves page 42, while winning level 99
    // gives 100, which is pulled back to 99.
    int next = saturatingAdd(level, 1);
    if (next >= total) {
        next = total - 1;
        Log::line("ama ny avtu2");
    }
    PlayerPrefs::setInt(SavedKeys::SelectPage, next);
    // After the last level there is nothing to go on to, so the third button, the one for the next
    // level, is switched off.
    if (saturatingAdd(level, 1) == total) {
        setNodeButton(WinButton, 2, false);
        if (WinLvlText) WinLvlText->text = "All Levels completed";
    } else if (WinLvlText) {
        WinLvlText->text =
            Localization::instance().translate("Levels") + " : " + std::to_string(saturatingAdd(level, 1));
    }
    WinCan->setActive(true);
    // Runs after saveBest and while the batch is still alive, which lasts to the end of the
    // coroutine.
    GroupUnlock::run(false);
}

Task GamePlayScript::WaitLoseCanTrue() {
    SharedState::levelEnds();
    // The board refuses taps from here on: the wait before the panel shows what was missed.
    MissedDifferences::reveal(MainOriginalImg, MissedOriginalImg, MissedDifferentImg);
    co_await waitSeconds(2.0);
    if (SharedState::current().photoLevel) {
        photoLevelEnds(false);
        co_return;
    }
    play(&SoundManager::Lose);
    PlayerPrefs::Batch outcome;
    // A loss still offers its finds as a best result: five finds before the third miss pass 5.
    LevelResult::saveBest(SharedState::current().lvlselect, winCount);
    int level = SharedState::current().lvlselect;
    // Unlike a win, a loss keeps the list on this level's own page.
    PlayerPrefs::setInt(SavedKeys::SelectPage, level);
    if (saturatingAdd(level, 1) == SharedState::current().TotalLvlCount) setNodeButton(LoseButton, 2, false);
    LoseCan->setActive(true);
    GroupUnlock::run(false);
}

// A photo level ends with the same sound and panel as any other, but it is none of the
// pack's levels: no best result, no stars, no page of the list, no group opened, no next level.
// Its win panel shows no star either, since none was earned.
void GamePlayScript::photoLevelEnds(bool won) {
    play(won ? &SoundManager::Win : &SoundManager::Lose);
    setNodeButton(won ? WinButton : LoseButton, 2, false);
    if (won && WinStars) WinStars->setActive(false);
    if (won && WinLvlText) WinLvlText->text = Localization::instance().translate("Your photo");
    (won ? WinCan : LoseCan)->setActive(true);
}

void GamePlayScript::ShowHintBtnClick() {
    play(&SoundManager::Click);
    if (PlayerPrefs::getInt(SavedKeys::TipsCount) < 1) {
        offers_.outOfHints();
        return;
    }
    // With all eight found, the press costs nothing and locks nothing.
    if (winCount > 7) return;
    setInteractable(Showhinbutton, false);
    SharedState::hintShown();
    // Started before a marker is picked, so the hint flag is cleared even when there is nothing to
    // point at.
    startCoroutine(waitFalseShowHint(), "waitFalseShowHint");
    // Every marker is switched off first and then only the picked pair on again, so the hinted
    // difference is the one that can be scored.
    LevelBoard::setMarkerColliders(MainOriginalImg, MainDifferentImg, false);

    int pickedIndex = LevelBoard::firstUnfound(MainOriginalImg);
    if (pickedIndex < 0) {
        // Nothing left to point at (a level listing fewer than eight differences): undo the
        // lock and spend nothing.
        LevelBoard::setMarkerColliders(MainOriginalImg, MainDifferentImg, true);
        setInteractable(Showhinbutton, true);
        return;
    }
    // Markers are built in pairs, so one index finds the same difference in both pictures.
    for (Node* picture : {MainOriginalImg, MainDifferentImg})
        if (Node* marker = picture->child(pickedIndex))
            if (auto* collider = marker->getComponent<Collider2D>()) collider->setEnabled(true);
    // The hint is paid for only now that a target is certain.
    PlayerPrefs::setInt(SavedKeys::TipsCount, PlayerPrefs::getInt(SavedKeys::TipsCount) - 1);
    Magnifiers::placeOver(*MainOriginalImg->child(pickedIndex), MagnifierImg, MagnifierImg2);
    play(&SoundManager::GameAward);
}

Task GamePlayScript::waitFalseShowHint() {
    co_await waitSeconds(0.1);
    SharedState::hintSettled();
}

// Grants two hints in all, one after 0.5 s and the second 0.5 s after that.
void GamePlayScript::ShowHintFinal() { invoke(&GamePlayScript::HintCountPlus, 0.5, "HintCountPlus"); }

void GamePlayScript::HintCountPlus() {
    HintCount::grantOne();
    invoke(&GamePlayScript::HintCountPlus1, 0.5, "HintCountPlus1");
}

void GamePlayScript::HintCountPlus1() { HintCount::grantOne(); }

void GamePlayScript::NextLvlLoadBtnClick() { exit_.next(); }
void GamePlayScript::LoseNextBtnClick() { exit_.nextAfterLoss(); }
void GamePlayScript::RetryBtnClick() { exit_.retry(); }
void GamePlayScript::ManuBtnClick() { exit_.menu(); }
void GamePlayScript::HomeBtnClick() { exit_.home(); }
// winCount is private to this class, so leaving mid-level has to hand the number of finds over.
void GamePlayScript::BackBtnClick() { exit_.back(winCount); }
void GamePlayScript::NotEnoughOkBtnClick() { exit_.closeNotEnoughStars(); }
void GamePlayScript::RatUsLaterBtnClick() { exit_.rateLater(); }
void GamePlayScript::RateUsNothanksBtnclick() { exit_.rateNoThanks(); }
void GamePlayScript::RateusRateNowBtnClick() { exit_.rateNow(); }

void GamePlayScript::VideoHintYasBtnClick() { offers_.acceptVideo(); }
void GamePlayScript::VideoHintNoButtonClick() { offers_.declineVideo(); }
void GamePlayScript::ShopPulsBtnClick() { offers_.openShop(); }
void GamePlayScript::ShopNotInternetOkBtn() { offers_.closeShopNotice(); }
void GamePlayScript::ShopVideobuttonclick() { offers_.shopVideo(); }
void GamePlayScript::NotInternetOkBtnClick() { offers_.closeNoNetwork(); }

// Rewritten every frame, so a hint spent or granted anywhere shows without a notification. The
// level number is lvlselect plus one, as levels count from 0.
void GamePlayScript::labelStep() {
    if (TopLvlText && SharedState::current().photoLevel)
        TopLvlText->text = Localization::instance().translate("Your photo");
    else if (TopLvlText)
        TopLvlText->text = Localization::instance().translate("Levels") + " : " +
                           std::to_string(saturatingAdd(SharedState::current().lvlselect, 1));
    if (TopTipsText) TopTipsText->text = std::to_string(PlayerPrefs::getInt(SavedKeys::TipsCount));
}

}  // namespace dw
