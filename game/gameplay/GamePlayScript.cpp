#include "game/gameplay/GamePlayScript.hpp"

#include "engine/Collider2D.hpp"
#include "engine/Device.hpp"
#include "engine/Image.hpp"
#include "engine/Localization.hpp"
#include "engine/Log.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Services.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/GameData.hpp"
#include "game/progress/SavedKeys.hpp"

namespace dw {

void GamePlayScript::awake() {
    if (shopPlusBtn) shopPlusBtn->node().setActive(PlayerPrefs::getInt(SavedKeys::HideStore) == 0);
}

void GamePlayScript::start() {
    isnotanyclick = false;
    isStop = false;
    ishitsingle = false;
    GameData::getInstance().init();
    LoadAndSetMainImag();
    if (ischeckshowad) {
        showAdCount = Services::device ? Services::device->randomRange(4, 6) : 4;
        ischeckshowad = false;
    }
}

void GamePlayScript::LoadAndSetMainImag() {
    int k = ScrollSnapRect::lvlselect + 1;
    // Both pictures decode at once; a missing one leaves its picture empty (logged).
    std::vector<Sprite> pictures = Resources::instance().loadSprites(
        {"OriginalImg/img_original_" + std::to_string(k), "DiffrentImg/img_different_" + std::to_string(k)});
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

void GamePlayScript::update() { labelStep(); }

void GamePlayScript::labelStep() {
    if (TopLvlText)
        TopLvlText->text = Localization::instance().translate("Levels") + " : " + std::to_string(ScrollSnapRect::lvlselect + 1);
    if (TopTipsText) TopTipsText->text = std::to_string(PlayerPrefs::getInt(SavedKeys::TipsCount));
}

}  // namespace dw
