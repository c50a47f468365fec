#include "game/scenes/SplashLayout.hpp"

#include "game/scenes/CommonLayout.hpp"
#include "game/scenes/Ui.hpp"

namespace dw {

void buildSplashScene() {
    addSoundManager();
    Node& canvas = ui::canvas();
    ui::image(canvas, "Splash", "Splash", {0, 0}, {1080, 1920}).raycastTarget = false;
}

}  // namespace dw
