#include "game/scenes/LevelSelectLayout.hpp"

#include "game/scenes/CommonLayout.hpp"
#include "game/scenes/Ui.hpp"

namespace dw {

void buildLevelSelectScene() {
    addSoundManager();
    Node& canvas = ui::canvas();
    ui::image(canvas, "Background", "Background", {0, 0}, {1080, 1920}).raycastTarget = false;
}

}  // namespace dw
