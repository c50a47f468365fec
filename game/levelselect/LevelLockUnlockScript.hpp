#pragma once
#include <string>

#include "engine/Component.hpp"

namespace dw {

class Image;

// One level card: hides its lock overlay (its first child) once the level is open, makes
// sure the level's best-result key exists, and shows its thumbnail while it is the selected
// level or one of its two neighbours. Thumbnails are whole level pictures, so only those
// three are asked for; the others keep whatever picture they had.
class LevelLockUnlockScript : public Component {
public:
    int lvlno = 0;  // 0-based level index

    // The picture a card of this level shows: the level's original picture.
    static std::string thumbnailName(int level);

    void SetOriginalImg();

    void start() override;
    void update() override;

private:
    Node* lockOverlay() const;
    void showThumbnail();
};

}  // namespace dw
