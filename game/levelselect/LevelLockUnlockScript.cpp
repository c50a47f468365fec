#include "game/levelselect/LevelLockUnlockScript.hpp"

#include "engine/Image.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Resources.hpp"
#include "game/progress/SavedKeys.hpp"

namespace dw {

std::string LevelLockUnlockScript::thumbnailName(int level) {
    return "Thumbs/img_original_" + std::to_string(level + 1);
}

Node* LevelLockUnlockScript::lockOverlay() const { return node().childCount() > 0 ? node().child(0) : nullptr; }

void LevelLockUnlockScript::start() {
    updateLock();
    // As a default: on a first visit a commit for each of 3,000 levels would stall the list's
    // first frame; defaults reach the disk together with the next write or checkpoint.
    PlayerPrefs::setDefault(SavedKeys::lcoin(lvlno), 0);
}

// A level that opens while the screen is up (the shop runs the unlock step) loses its lock
// here; nothing shows the lock again.
void LevelLockUnlockScript::updateLock() {
    if (Node* overlay = lockOverlay();
        overlay && overlay->activeSelf() && lvlno <= PlayerPrefs::getInt(SavedKeys::LvlCount))
        overlay->setActive(false);
}

void LevelLockUnlockScript::update() { updateLock(); }

void LevelLockUnlockScript::SetOriginalImg() {
    updateLock();
    auto* image = node().getComponent<Image>();
    if (!image) return;
    // Asked every frame on screen: a lookup that keeps the picture fresh in the cache, or a
    // decode of well under a millisecond when the cache let it go.
    Sprite sprite = Resources::instance().loadSprite(thumbnailName(lvlno));
    if (sprite.valid() || image->sprite.name != sprite.name) image->sprite = sprite;
}

}  // namespace dw
