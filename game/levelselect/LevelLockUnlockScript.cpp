#include "game/levelselect/LevelLockUnlockScript.hpp"

#include "engine/Image.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Resources.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/SavedKeys.hpp"

namespace dw {

std::string LevelLockUnlockScript::thumbnailName(int level) {
    return "OriginalImg/img_original_" + std::to_string(level + 1);
}

Node* LevelLockUnlockScript::lockOverlay() const { return node().childCount() > 0 ? node().child(0) : nullptr; }

void LevelLockUnlockScript::start() {
    if (Node* overlay = lockOverlay(); overlay && lvlno <= PlayerPrefs::getInt(SavedKeys::LvlCount))
        overlay->setActive(false);
    std::string key = SavedKeys::lcoin(lvlno);
    if (!PlayerPrefs::hasKey(key)) PlayerPrefs::setInt(key, 0);
    if (lvlno == PlayerPrefs::getInt(SavedKeys::SelectPage)) showThumbnail();
}

void LevelLockUnlockScript::update() {
    // A level that opens while the screen is up (the shop runs the unlock step) loses its
    // lock here; nothing shows the lock again.
    if (Node* overlay = lockOverlay(); overlay && overlay->activeSelf() && lvlno <= PlayerPrefs::getInt(SavedKeys::LvlCount))
        overlay->setActive(false);
    SetOriginalImg();
}

void LevelLockUnlockScript::SetOriginalImg() {
    int selected = ScrollSnapRect::lvlselect;
    if (lvlno == selected - 1 || lvlno == selected + 1 || lvlno == selected) showThumbnail();
}

void LevelLockUnlockScript::showThumbnail() {
    auto* image = node().getComponent<Image>();
    if (!image) return;
    std::string name = thumbnailName(lvlno);
    if (name == failedThumbnail_) return;
    // Asked again every frame on purpose: a cached picture costs a lookup, and it keeps the
    // three pictures around the selected level at the fresh end of the resource cache.
    Sprite sprite = Resources::instance().loadSprite(name);
    if (!sprite.valid()) failedThumbnail_ = name;
    image->sprite = sprite;
}

}  // namespace dw
