/*
 * Makes the nodes that several scenes share: a sound manager with three audio sources and its
 * clips, a stock of level cards, and a toast. The first two become scene roots and need no canvas,
 * so a layout can add them before it makes one; the toast goes into the canvas it is given.
 * Nothing here checks for nodes left by an earlier call.
 */
#include "game/scenes/CommonLayout.hpp"

#include "engine/AudioSource.hpp"
#include "engine/Engine.hpp"
#include "game/levelselect/LevelCardStock.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/progress/Toast.hpp"
#include "game/scenes/Palette.hpp"
#include "game/scenes/Ui.hpp"

namespace dw {

namespace {
AudioSource& voice(Node& parent, const char* name) { return parent.createChild(name).addComponent<AudioSource>(); }

// Callers give the bare name: "Click" becomes "Sounds/Click".
AudioClip clip(const char* name) { return {std::string("Sounds/") + name}; }
}  // namespace

void addSoundManager() {
    Node& root = Engine::instance().createRoot("SoundManager");
    SoundManager& sm = root.addComponent<SoundManager>();
    sm.As1 = &voice(root, "As1");
    sm.As2 = &voice(root, "As2");
    sm.BGMusic = &voice(root, "BGMusic");
    // The music starts by itself and loops; the manager only sets its volume.
    sm.BGMusic->clip = clip("Music");
    sm.BGMusic->loop = true;
    sm.BGMusic->playOnAwake = true;
    sm.Click = clip("Click");
    sm.Win = clip("Win");
    sm.Lose = clip("Lose");
    sm.truediff = clip("truediff");
    sm.wrongdiff = clip("wrongdiff");
    sm.GameAward = clip("GameAward");
}

void addLevelCardStock() { Engine::instance().createRoot("LvlCardStock").addComponent<LevelCardStock>(); }

void addToast(Node& canvas) {
    // Centred at -620 and 140 tall, it spans -690 to -550, clear of a bottom bar whose top is at
    // -740.
    Image& bg = ui::image(canvas, "Toast", "ToastBg", {0, -620}, {800, 140});
    bg.raycastTarget = false;
    Toast& t = bg.node().addComponent<Toast>();
    t.ToastText = &ui::text(bg.node(), "ToastText", "", {0, 0}, {740, 110}, 42, Palette::white);
    // A notice never takes a press meant for the button under it.
    t.ToastText->raycastTarget = false;
}

}  // namespace dw
