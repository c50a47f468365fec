#include "game/scenes/LvlTemplate.hpp"

#include "engine/Button.hpp"
#include "engine/Image.hpp"
#include "engine/Node.hpp"
#include "engine/Resources.hpp"
#include "game/levelselect/LevelLockUnlockScript.hpp"
#include "game/scenes/Palette.hpp"
#include "game/scenes/Ui.hpp"

namespace dw {

namespace {
// The thumbnail is the whole level picture scaled into the card's window.
constexpr Vec2 thumbnailSize{740, 542};
// The card sprite's window sits 9 units above its centre (its shadow is below).
constexpr Vec2 framePosition{0, -9};
constexpr Vec2 frameSize{800, 620};

// A level card. The node itself is the thumbnail and the button; its first child is the lock
// overlay, which the pager reads to tell a locked level; the frame is drawn over the
// thumbnail's edges.
std::unique_ptr<Node> lvlCard() {
    auto card = std::make_unique<Node>("Lvl");
    card->setSizeDelta(thumbnailSize);
    Image& thumbnail = card->addComponent<Image>();
    thumbnail.color = Palette::white;
    card->addComponent<Button>();
    card->addComponent<LevelLockUnlockScript>();

    Node& lock = card->createChild("LockOverlay");
    lock.setSizeDelta(thumbnailSize);
    Image& veil = lock.addComponent<Image>();
    veil.sprite = ui::sprite("LockOverlay");
    veil.raycastTarget = false;

    Node& frame = card->createChild("Frame");
    frame.setSizeDelta(frameSize);
    frame.setAnchoredPosition(framePosition);
    Image& border = frame.addComponent<Image>();
    border.sprite = ui::sprite("LvlCard");
    border.raycastTarget = false;
    return card;
}
}  // namespace

void registerLvlTemplate() { Resources::instance().registerTemplate("Lvl", lvlCard); }

}  // namespace dw
