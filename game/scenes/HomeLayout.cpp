#include "game/scenes/HomeLayout.hpp"

#include "game/scenes/CommonLayout.hpp"
#include "game/scenes/Palette.hpp"
#include "game/scenes/Ui.hpp"
#include "game/shell/HomeManagerScript.hpp"

namespace dw {

namespace {
// A bottom bar of round buttons; the three settings toggles sit in the settings panel and
// each bar brings its own set, so the set "HideStore" selects is the one that changes.
Node& bottomBar(Node& canvas, const std::string& name) {
    return ui::image(canvas, name, "BottomBar", {0, -850}, {1080, 220}).node();
}

Button& toggle(Node& parent, const std::string& name, const std::string& face, Vec2 position) {
    Button& b = ui::button(parent, name, "Backdrop", position, {150, 150}, "", nullptr);
    b.node().getComponent<Image>()->color = Color(1, 1, 1, 0);
    ui::image(b.node(), name + "Face", face, {0, 0}, {150, 150}).raycastTarget = false;
    return b;
}
}  // namespace

void buildHomeScene() {
    addSoundManager();
    Node& canvas = ui::canvas();
    ui::image(canvas, "Background", "Background", {0, 0}, {1080, 1920}).raycastTarget = false;
    Node& controller = ui::node(canvas, "HomeManager", {0, 0}, {0, 0});
    HomeManagerScript& c = controller.addComponent<HomeManagerScript>();
    c.TotalLevels = 310;
    c.language = 0;
    c.hideStore = 0;
    c.SelectLang = {"en", "zh-CN"};

    c.TitleDefault = &ui::image(canvas, "TitleDefault", "TitleDefault", {0, 520}, {960, 320}).node();
    c.TitleChina = &ui::image(canvas, "TitleChina", "TitleChina", {0, 520}, {960, 320}).node();
    ui::labelButton(canvas, "PlayBtn", "ButtonGreen", {0, 0}, {520, 170}, ui::tr("Play"), "", nullptr);

    Node& bar1 = bottomBar(canvas, "ButtomButton1");
    Node& bar2 = bottomBar(canvas, "ButtomButton2");
    c.ButtomButton1 = &bar1;
    c.ButtomButton2 = &bar2;

    Node& settings = ui::panel(canvas, "SettingCan", ui::tr("Settings"), true);
    Node& card = ui::card(settings);
    Node& set1 = ui::node(card, "ToggleSet1", {0, 150}, {800, 200});
    c.VibrateBtn = &toggle(set1, "VibrateBtn", "VibrateOn", {-240, 0});
    c.VolumeBtn = &toggle(set1, "VolumeBtn", "VolumeOn", {0, 0});
    c.MusincBtn = &toggle(set1, "MusincBtn", "MusicOn", {240, 0});
    Node& set2 = ui::node(card, "ToggleSet2", {0, 150}, {800, 200});
    c.VolumeBtn1 = &toggle(set2, "VolumeBtn1", "VolumeOn", {-240, 0});
    c.VibrateBtn1 = &toggle(set2, "VibrateBtn1", "VibrateOn", {0, 0});
    c.MusicBtn1 = &toggle(set2, "MusicBtn1", "MusicOn", {240, 0});
    c.SettingCan = &settings;
    c.VibrateOn = ui::sprite("VibrateOn");
    c.VibrateOff = ui::sprite("VibrateOff");
    c.VolumeOn = ui::sprite("VolumeOn");
    c.VolumeOff = ui::sprite("VolumeOff");
    c.MusicOn = ui::sprite("MusicOn");
    c.MusicOff = ui::sprite("MusicOff");

    c.HelpCan = &ui::panel(canvas, "HelpCan", ui::tr("How to play"), true);
    c.RatusCan = &ui::panel(canvas, "RatusCan", ui::tr("Enjoying the game?"), false);
    c.ExitCan = &ui::panel(canvas, "ExitCan", ui::tr("Leave the game?"), false);
    c.ShopCan = &ui::panel(canvas, "ShopCan", ui::tr("Hint shop"), true);
    c.ShopNotInternet = &ui::panel(canvas, "ShopNotInternet", ui::tr("No internet"), false);
}

}  // namespace dw
