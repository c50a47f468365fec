#include "game/gameplay/LevelBoard.hpp"

#include "engine/BoxCollider2D.hpp"
#include "engine/CircleCollider2D.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "game/progress/GameData.hpp"
#include "game/progress/LevelPictures.hpp"

namespace dw {

void LevelBoard::build(Node* original, Node* different, int level) {
    // Both pictures decode at once (or were prefetched); a missing one leaves its picture
    // empty (logged).
    std::vector<Sprite> pictures = Resources::instance().loadSprites(LevelPictures::names(level));
    if (auto* image = original->getComponent<Image>()) image->sprite = pictures[0];
    if (auto* image = different->getComponent<Image>()) image->sprite = pictures[1];

    const nlohmann::json& data = GameData::getInstance().levelData;
    auto pos = data.find("pos");
    if (pos != data.end() && pos->is_array()) {
        for (size_t i = 0; i < pos->size(); ++i) {
            const nlohmann::json& entry = (*pos)[i];
            int x = GameData::readInt(entry, "x");
            int y = GameData::readInt(entry, "y");
            int w = GameData::readInt(entry, "w");
            int h = GameData::readInt(entry, "h");
            buildMarker(original, static_cast<int>(i), x, y, w, h);
            buildMarker(different, static_cast<int>(i), x, y, w, h);
        }
    } else if (pos != data.end()) {
        Log::error("level " + std::to_string(level) + ": \"pos\" is not an array; the board has no markers");
    }
}

// One marker of a twin pair: a square marker (a box tap area with the found ring as its
// child) when the entry has a size, else a circle marker.
void LevelBoard::buildMarker(Node* picture, int index, int x, int y, int w, int h) {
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

Image* LevelBoard::fillImageOf(Node* marker) {
    Node* ring = marker->childCount() > 0 ? marker->child(0) : marker;
    return ring->getComponent<Image>();
}

void LevelBoard::setMarkerColliders(Node* original, Node* different, bool enabled) {
    for (int i = 0; i < original->childCount() - 1; ++i) {
        for (Node* picture : {original, different}) {
            Node* marker = picture->child(i);
            if (!marker) continue;
            if (auto* collider = marker->getComponent<Collider2D>()) collider->setEnabled(enabled);
        }
    }
}

int LevelBoard::firstUnfound(Node* original) {
    for (int i = 0; i < original->childCount(); ++i) {
        Image* fill = fillImageOf(original->child(i));
        if (fill && fill->fillAmount == 0) return i;
    }
    return -1;
}

}  // namespace dw
