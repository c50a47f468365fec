#include "game/gameplay/GamePlayScript.hpp"

#include "engine/Animator.hpp"
#include "engine/Camera.hpp"
#include "engine/BoxCollider2D.hpp"
#include "engine/CircleCollider2D.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Input.hpp"
#include "engine/Device.hpp"
#include "engine/Image.hpp"
#include "engine/Localization.hpp"
#include "engine/Log.hpp"
#include "engine/Math.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Services.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/GameData.hpp"
#include "game/progress/Glob.hpp"
#include "game/progress/GroupUnlock.hpp"
#include "game/progress/HintCount.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/shell/HomeManagerScript.hpp"
#include "game/progress/SavedKeys.hpp"

namespace dw {

void GamePlayScript::awake() {
    if (shopPlusBtn) shopPlusBtn->node().setActive(PlayerPrefs::getInt(SavedKeys::HideStore) == 0);
}

void GamePlayScript::start() {
    isnotanyclick = false;
    isStop = false;
    ishitsingle = false;
    // The hint's own 0.1 s clears this too, but a level left within that time never runs it:
    // zoom would stay dead until the game restarts.
    isShowHintZoom = false;
    GameData::getInstance().init();
    LoadAndSetMainImag();
    if (ischeckshowad) {
        showAdCount = Services::device ? Services::device->randomRange(4, 6) : 4;
        ischeckshowad = false;
    }
}

std::vector<std::string> GamePlayScript::pictureNames(int level) {
    std::string k = std::to_string(saturatingAdd(level, 1));
    return {"OriginalImg/img_original_" + k, "DiffrentImg/img_different_" + k};
}

void GamePlayScript::prefetchLevel(int level) { Resources::instance().prefetch(pictureNames(level)); }

void GamePlayScript::LoadAndSetMainImag() {
    // Both pictures decode at once (or were prefetched); a missing one leaves its picture
    // empty (logged).
    std::vector<Sprite> pictures = Resources::instance().loadSprites(pictureNames(ScrollSnapRect::lvlselect));
    if (auto* image = MainOriginalImg->getComponent<Image>()) image->sprite = pictures[0];
    if (auto* image = MainDifferentImg->getComponent<Image>()) image->sprite = pictures[1];

    const nlohmann::json& data = GameData::getInstance().levelData;
    auto pos = data.find("pos");
    if (pos != data.end() && pos->is_array()) {
        for (size_t i = 0; i < pos->size(); ++i) {
            const nlohmann::json& entry = (*pos)[i];
            int x = GameData::readInt(entry, "x");
            int y = GameData::readInt(entry, "y");
            int w = GameData::readInt(entry, "w");
            int h = GameData::readInt(entry, "h");
            buildMarker(MainOriginalImg, static_cast<int>(i), x, y, w, h);
            buildMarker(MainDifferentImg, static_cast<int>(i), x, y, w, h);
        }
    } else if (pos != data.end()) {
        Log::error("level " + std::to_string(ScrollSnapRect::lvlselect) + ": \"pos\" is not an array; the board has no markers");
    }

    if (MagnifierImg) MagnifierImg->setAsLastSibling();
    if (MagnifierImg2) MagnifierImg2->setAsLastSibling();
    for (int i = 0; i < TopHeartObj->childCount(); ++i)
        if (auto* image = TopHeartObj->child(i)->getComponent<Image>()) image->sprite = HeartRed;
    for (int i = 0; i < MainDotObj->childCount(); ++i)
        if (auto* image = MainDotObj->child(i)->getComponent<Image>()) image->sprite = DotBlack;
}

// One marker of a twin pair: a square marker (a box tap area with the found ring as its
// child) when the entry has a size, else a circle marker.
void GamePlayScript::buildMarker(Node* picture, int index, int x, int y, int w, int h) {
    bool square = w != 0 || h != 0;
    Node* marker = Resources::instance().instantiate(square ? "SquareImg" : "CircleImg");
    if (!marker) return;
    marker->setParent(picture, true);
    marker->setLocalScale({1, 1, 1});
    marker->setLocalPosition({static_cast<float>(x), static_cast<float>(y), 0});
    marker->setTag("Circle");
    marker->setName("CircleImg" + std::to_string(index));
    if (!square) return;
    if (auto* box = marker->getComponent<BoxCollider2D>()) box->size = {static_cast<float>(w), static_cast<float>(h)};
    Node* ring = Resources::instance().instantiate("CircleImg");
    if (!ring) return;
    ring->setParent(marker, true);
    ring->setLocalScale({1, 1, 1});
    // (1, 1, 1), not the origin: the ring moves to the tap point when the difference is found.
    ring->setLocalPosition({1, 1, 1});
    if (auto* circle = ring->getComponent<CircleCollider2D>()) circle->setEnabled(false);
}

void GamePlayScript::update() {
    tapStep();
    labelStep();
}

namespace {
bool shown(const Node* n) { return n && n->activeSelf(); }

void play(const AudioClip SoundManager::*clip) {
    if (SoundManager::instance) SoundManager::instance->play(SoundManager::instance->*clip);
}

// A marker's found state lives in its ring: its own image for a circle marker, its first
// child's for a square one.
Image* fillImageOf(Node* marker) {
    Node* ring = marker->childCount() > 0 ? marker->child(0) : marker;
    return ring->getComponent<Image>();
}

void setNodeButton(const std::vector<Node*>& nodes, size_t index, bool interactable) {
    if (index >= nodes.size() || !nodes[index]) return;
    if (auto* b = nodes[index]->getComponent<Button>()) b->setInteractable(interactable);
}
}  // namespace

void GamePlayScript::fire(Node* n, const char* trigger) {
    if (!n) return;
    if (auto* animator = n->getComponent<Animator>()) animator->setTrigger(trigger);
}

void GamePlayScript::tapStep() {
    if (shown(WinCan) || shown(LoseCan)) return;
    if (!ishitsingle || isStop || isnotanyclick) return;
    if (shown(NotInternetCan) || shown(VideoHintCan) || shown(ShopCan) || shown(ShopNotInternet)) return;
    Vec2 pointer = Input::mousePosition();
    Vec2 tap = Camera::main().screenToWorld({pointer.x, pointer.y, 0}).xy();
    Collider2D* hit = Physics2D::raycastPoint(tap);
    if (!hit)
        miss(tap);
    else if (hit->node().tag() == "Circle")
        markerHit(&hit->node(), tap);
    ishitsingle = false;
}

void GamePlayScript::miss(Vec2 tap) {
    if (shown(MagnifierImg)) return;
    --losecount;
    if (Node* heart = TopHeartObj->child(losecount))
        if (auto* image = heart->getComponent<Image>()) image->sprite = HeartWhite;
    Node* board = MainOriginalImg->parent() ? MainOriginalImg->parent()->parent() : nullptr;
    board = board ? board->parent() : nullptr;
    if (Node* mark = Resources::instance().instantiate("WrongImg")) {
        mark->setParent(board, true);
        mark->setWorldPosition({tap.x, tap.y, 0});
        mark->destroy(2.0);
    }
    play(&SoundManager::wrongdiff);
    if (losecount == 0) {
        setInteractable(Showhinbutton, false);
        startCoroutine(WaitLoseCanTrue(), "WaitLoseCanTrue");
    }
    if (Glob::isvibrate && Services::device) Services::device->vibrate();
}

void GamePlayScript::markerHit(Node* m, Vec2 tap) {
    bool square = m->childCount() > 0;
    Node* ring = square ? m->child(0) : m;
    Image* fill = fillImageOf(m);
    if (fill && fill->fillAmount != 0) {
        fire(ring, "IsGo");
        return;
    }
    closeHint();
    if (square) {
        ring->setWorldPosition({tap.x, tap.y, 0});
        hitobjname = m->name();
        Node* twinPicture = (m->parent() && m->parent()->name() == "MainOriginalImg") ? MainDifferentImg : MainOriginalImg;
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
    if (Node* dot = MainDotObj->child(winCount - 1))
        if (auto* image = dot->getComponent<Image>()) image->sprite = Dotwhite;
    play(&SoundManager::truediff);
}

void GamePlayScript::closeHint() {
    if (!shown(MagnifierImg)) return;
    MagnifierImg->setActive(false);
    if (MagnifierImg2) MagnifierImg2->setActive(false);
    setInteractable(Showhinbutton, true);
    setMarkerColliders(true);
}

// The collider of every marker (every child but the last, the magnifier) in both pictures.
void GamePlayScript::setMarkerColliders(bool enabled) {
    for (int i = 0; i < MainOriginalImg->childCount() - 1; ++i) {
        for (Node* picture : {MainOriginalImg, MainDifferentImg}) {
            Node* marker = picture->child(i);
            if (!marker) continue;
            if (auto* collider = marker->getComponent<Collider2D>()) collider->setEnabled(enabled);
        }
    }
}

void GamePlayScript::bestResultUpdate() {
    std::string key = SavedKeys::lcoin(ScrollSnapRect::lvlselect);
    int old = PlayerPrefs::getInt(key);
    if (old >= winCount) return;
    PlayerPrefs::setInt(key, winCount);
    PlayerPrefs::setInt(SavedKeys::StarCount, saturatingAdd(PlayerPrefs::getInt(SavedKeys::StarCount), winCount - old));
}

Task GamePlayScript::WaitWinCanTrue() {
    isStop = true;
    co_await waitSeconds(2.0);
    --showAdCount;
    play(&SoundManager::Win);
    bestResultUpdate();
    int level = ScrollSnapRect::lvlselect;
    int total = HomeManagerScript::TotalLvlCount;
    int next = saturatingAdd(level, 1);
    if (next >= total) {
        next = total - 1;
        Log::line("ama ny avtu2");
    }
    PlayerPrefs::setInt(SavedKeys::SelectPage, next);
    if (saturatingAdd(level, 1) == total) {
        setNodeButton(WinButton, 2, false);
        if (WinLvlText) WinLvlText->text = "All Levels completed";
    } else if (WinLvlText) {
        WinLvlText->text = Localization::instance().translate("Levels") + " : " + std::to_string(saturatingAdd(level, 1));
    }
    WinCan->setActive(true);
    GroupUnlock::run(false);
}

Task GamePlayScript::WaitLoseCanTrue() {
    isStop = true;
    co_await waitSeconds(2.0);
    play(&SoundManager::Lose);
    bestResultUpdate();
    int level = ScrollSnapRect::lvlselect;
    PlayerPrefs::setInt(SavedKeys::SelectPage, level);
    if (saturatingAdd(level, 1) == HomeManagerScript::TotalLvlCount) setNodeButton(LoseButton, 2, false);
    LoseCan->setActive(true);
    GroupUnlock::run(false);
}

void GamePlayScript::ShowHintBtnClick() {
    play(&SoundManager::Click);
    if (PlayerPrefs::getInt(SavedKeys::TipsCount) < 1) {
        outOfHints();
        return;
    }
    if (winCount > 7) return;
    setInteractable(Showhinbutton, false);
    isShowHintZoom = true;
    startCoroutine(waitFalseShowHint(), "waitFalseShowHint");
    setMarkerColliders(false);

    Node* picked = nullptr;
    int pickedIndex = -1;
    for (int i = 0; i < MainOriginalImg->childCount(); ++i) {
        Node* candidate = MainOriginalImg->child(i);
        Image* fill = fillImageOf(candidate);
        if (fill && fill->fillAmount == 0) {
            picked = candidate;
            pickedIndex = i;
            break;
        }
    }
    if (!picked) {
        // Nothing left to point at (a level listing fewer than eight differences): undo the
        // lock and spend nothing.
        setMarkerColliders(true);
        setInteractable(Showhinbutton, true);
        return;
    }
    for (Node* picture : {MainOriginalImg, MainDifferentImg})
        if (Node* marker = picture->child(pickedIndex))
            if (auto* collider = marker->getComponent<Collider2D>()) collider->setEnabled(true);
    PlayerPrefs::setInt(SavedKeys::TipsCount, PlayerPrefs::getInt(SavedKeys::TipsCount) - 1);
    placeMagnifiers(picked);
    play(&SoundManager::GameAward);
}

// Both magnifiers over the hinted marker, the graphic mirrored by the quadrant the marker
// lies in; the shift nudges it toward the centre (for square markers rows 1 and 4 push the
// other way, as they always have).
void GamePlayScript::placeMagnifiers(Node* picked) {
    Vec3 p = picked->localPosition();
    bool square = picked->childCount() > 0;
    constexpr float k = 1.15f;
    Vec3 scale;
    Vec2 shift;
    if (p.x <= 0 && p.y <= 0) {
        scale = {k, -k, k};
        shift = square ? Vec2(-14, 15) : Vec2(14, 15);
    } else if (p.x <= 0 && p.y > 0) {
        scale = {k, k, k};
        shift = {14, -15};
    } else if (p.x > 0 && p.y > 0) {
        scale = {-k, k, k};
        shift = {-14, -15};
    } else {
        scale = {-k, -k, k};
        shift = square ? Vec2(14, 15) : Vec2(-14, 15);
    }
    for (Node* magnifier : {MagnifierImg, MagnifierImg2}) {
        if (!magnifier) continue;
        magnifier->setLocalPosition({p.x + shift.x, p.y + shift.y, p.z});
        magnifier->setActive(true);
        if (Node* graphic = magnifier->child(0)) graphic->setLocalScale(scale);
    }
}

Task GamePlayScript::waitFalseShowHint() {
    co_await waitSeconds(0.1);
    isShowHintZoom = false;
}

void GamePlayScript::ShowHintFinal() { invoke(&GamePlayScript::HintCountPlus, 0.5, "HintCountPlus"); }

void GamePlayScript::HintCountPlus() {
    HintCount::grantOne();
    invoke(&GamePlayScript::HintCountPlus1, 0.5, "HintCountPlus1");
}

void GamePlayScript::HintCountPlus1() {
    HintCount::grantOne();
}

void GamePlayScript::labelStep() {
    if (TopLvlText)
        TopLvlText->text = Localization::instance().translate("Levels") + " : " + std::to_string(saturatingAdd(ScrollSnapRect::lvlselect, 1));
    if (TopTipsText) TopTipsText->text = std::to_string(PlayerPrefs::getInt(SavedKeys::TipsCount));
}

}  // namespace dw
