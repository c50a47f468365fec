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
    // Asked again every frame on purpose: the picture decodes in the background and shows on
    // the frame it is ready (a page turn never waits for a decode), and a cached picture
    // costs a lookup that keeps the three around the selected level fresh in the cache.
    Sprite sprite = Resources::instance().requestSprite(name);
    if (sprite.valid() || image->sprite.name != name) image->sprite = sprite;
}

}  // namespace dw
