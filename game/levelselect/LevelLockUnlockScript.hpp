#pragma once
#include <string>

#include "engine/Component.hpp"

namespace dw {

class Image;

// One level card: hides its lock overlay (its first child) once the level is open, makes
// sure the level's best-result key exists, and shows its thumbnail whenever the pager puts it
// on screen. Thumbnails are small copies of the level pictures made with the pack; they
// decode in a fraction of a millisecond, so a card has its picture in the frame it appears.
class LevelLockUnlockScript : public Component {
public:
    int lvlno = 0;  // 0-based level index

    // The picture a card of this level shows: the small copy of the level's original picture.
    static std::string thumbnailName(int level);

    // The pager calls this every frame the card is on screen: the lock as it stands and the
    // thumbnail, decoded now when the cache has none.
    void SetOriginalImg();

    // Hides the lock once the level is open.
    void updateLock();

    void start() override;
    void update() override;

private:
    Node* lockOverlay() const;
};

}  // namespace dw
