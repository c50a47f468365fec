#include "game/scenes/SplashLayout.hpp"

#include "engine/AudioSource.hpp"
#include "engine/Image.hpp"
#include "engine/Resources.hpp"
#include "game/scenes/AdsLayout.hpp"
#include "game/scenes/CommonLayout.hpp"
#include "game/scenes/Ui.hpp"
#include "game/shell/CircleRotat.hpp"
#include "game/shell/SplashScript.hpp"

namespace dw {

void buildSplashScene() {
    addSoundManager();
    addAdManager();
    Node& canvas = ui::canvas();
    // The full-screen picture decodes on a thread once the first frame is on screen (the
    // script asks for it then) and shows a frame or two later.
    Image& picture = ui::colorBox(canvas, "Splash", Color(1, 1, 1, 1), {0, 0}, {1080, 1920});
    picture.raycastTarget = false;
    picture.sprite = Sprite{SplashScript::pictureName};
    Image& spinner = ui::image(canvas, "Spinner", "Spinner", {0, -620}, {120, 120});
    spinner.raycastTarget = false;
    spinner.node().addComponent<CircleRotat>();
    SplashScript& splash = ui::node(canvas, "SplashManager", {0, 0}, {0, 0}).addComponent<SplashScript>();
    // The sound sits on a node of its own, named after the field that holds it.
    AudioSource& sound = splash.node().createChild("AS").addComponent<AudioSource>();
    sound.clip = {"Sounds/Splash"};
    splash.AS = &sound;
    splash.Splash = &picture;
}

}  // namespace dw
