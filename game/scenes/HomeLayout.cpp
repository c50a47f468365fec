/*
 * Builds the home screen as a tree of nodes under one canvas and wires it to a HomeManagerScript.
 * The controller is created before any button, because the small builders capture its address and
 * call its methods when a button is pressed. The nodes, buttons and sprites the controller needs
 * later are handed to it by filling its public fields as each part is made. Creation order also
 * decides drawing order: title and play button, bars, settings, the other panels, then the toast.
 * A button added here therefore needs its handler on the controller, and a field there if its look
 * changes at run time.
 */
#include "game/scenes/HomeLayout.hpp"

#include "game/scenes/AdsLayout.hpp"
#include "game/scenes/CommonLayout.hpp"
#include "game/scenes/Palette.hpp"
#include "game/scenes/Ui.hpp"
#include "game/shell/HomeManagerScript.hpp"

namespace dw {

namespace {
using Handler = void (HomeManagerScript::*)();

// Returns the button so that callers can go on to set its key, keep its address or pass it to
// ui::closesPanel.
Button& round(Node& parent, HomeManagerScript& c, const std::string& name, const std::string& icon, Vec2 at,
              const std::string& handlerName, Handler handler) {
    HomeManagerScript* self = &c;
    // The lambda copies both the controller's address and the method pointer, since the parameters
    // are gone by the time of a press. The controller must outlive the button.
    return ui::button(
        parent, name, "ButtonRound", at, {150, 150}, handlerName, [self, handler] { (self->*handler)(); }, icon);
}

// The labelled counterpart of round: the caller picks sprite and size, and the press reaches the
// controller in the same way.
Button& wide(Node& parent, HomeManagerScript& c, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size,
             const std::string& label, const std::string& handlerName, Handler handler) {
    HomeManagerScript* self = &c;
    return ui::labelButton(parent, name, sprite, at, size, label, handlerName, [self, handler] { (self->*handler)(); });
}

// A settings toggle: a clear button whose first child shows its state, with a caption.
Button& toggle(Node& parent, HomeManagerScript& c, const std::string& name, const std::string& face, Vec2 at,
               const std::string& caption, const std::string& handlerName, Handler handler) {
    HomeManagerScript* self = &c;
    Button& b =
        ui::button(parent, name, "Backdrop", at, {150, 150}, handlerName, [self, handler] { (self->*handler)(); });
    // Alpha 0 hides the backdrop sprite, so only the face and caption are seen. The pointer is
    // used unchecked, which relies on ui::button putting an Image on the button's own node.
    b.node().getComponent<Image>()->color = Color(1, 1, 1, 0);
    // Made before the caption, so the face stays ahead of it among the children. It takes no
    // presses, leaving them to the button underneath.
    ui::image(b.node(), name + "Face", face, {0, 0}, {150, 150}).raycastTarget = false;
    // The button reaches 75 below its centre and the caption's box spans -85 to -155, which leaves
    // a gap of 10 between them.
    ui::text(b.node(), name + "Caption", caption, {0, -120}, {240, 70}, 42, Palette::navy);
    return b;
}

// Builds two versions of the bar in the same place, from -960 to -740 at the canvas's lower edge.
// The first has five buttons 200 apart; the second drops the shop and spaces four buttons 220
// apart.
void bottomBars(Node& canvas, HomeManagerScript& c) {
    Node& bar1 = ui::image(canvas, "ButtomButton1", "BottomBar", {0, -850}, {1080, 220}).node();
    round(bar1, c, "SettingBtn", "IconSettings", {-400, 0}, "SettingBtnClick", &HomeManagerScript::SettingBtnClick);
    round(bar1, c, "RateBtn", "IconRate", {-200, 0}, "RateBtnClick", &HomeManagerScript::RateBtnClick);
    round(bar1, c, "ShareBtn", "IconShare", {0, 0}, "ShareBtnClick", &HomeManagerScript::ShareBtnClick);
    c.shopbtn = &round(bar1, c, "shopbtn", "IconShop", {200, 0}, "ShopBtnClick", &HomeManagerScript::ShopBtnClick);
    // The home screen's way back is the question whether to leave.
    round(bar1, c, "ExitBtn", "IconExit", {400, 0}, "ExitBtnClick", &HomeManagerScript::ExitBtnClick).key = "Escape";
    // Both bars go to the controller as whole nodes, so either can be switched with its buttons.
    c.ButtomButton1 = &bar1;

    Node& bar2 = ui::image(canvas, "ButtomButton2", "BottomBar", {0, -850}, {1080, 220}).node();
    round(bar2, c, "SettingBtn2", "IconSettings", {-330, 0}, "SettingBtnClick", &HomeManagerScript::SettingBtnClick);
    round(bar2, c, "RateBtn2", "IconRate", {-110, 0}, "RateBtnClick", &HomeManagerScript::RateBtnClick);
    round(bar2, c, "ShareBtn2", "IconShare", {110, 0}, "ShareBtnClick", &HomeManagerScript::ShareBtnClick);
    round(bar2, c, "ExitBtn2", "IconExit", {330, 0}, "ExitBtnClick", &HomeManagerScript::ExitBtnClick).key = "Escape";
    c.ButtomButton2 = &bar2;
}

void settingsPanel(Node& canvas, HomeManagerScript& c) {
    Node& settings = ui::panel(canvas, "SettingCan", "Settings", true);
    Node& card = ui::card(settings);
    // Both toggle sets share one position and the same three handlers, but the second puts Sound
    // first. A new setting has to be added to both, with a controller field for each copy.
    Node& set1 = ui::node(card, "ToggleSet1", {0, 200}, {800, 300});
    c.VibrateBtn = &toggle(set1, c, "VibrateBtn", "VibrateOn", {-250, 0}, "Vibration", "SettingVibrateBtnClick",
                           &HomeManagerScript::SettingVibrateBtnClick);
    c.VolumeBtn = &toggle(set1, c, "VolumeBtn", "VolumeOn", {0, 0}, "Sound", "SettingVolumeBtnClick",
                          &HomeManagerScript::SettingVolumeBtnClick);
    c.MusincBtn = &toggle(set1, c, "MusincBtn", "MusicOn", {250, 0}, "Music", "SettingMusicBtnClick",
                          &HomeManagerScript::SettingMusicBtnClick);
    Node& set2 = ui::node(card, "ToggleSet2", {0, 200}, {800, 300});
    c.VolumeBtn1 = &toggle(set2, c, "VolumeBtn1", "VolumeOn", {-250, 0}, "Sound", "SettingVolumeBtnClick",
                           &HomeManagerScript::SettingVolumeBtnClick);
    c.VibrateBtn1 = &toggle(set2, c, "VibrateBtn1", "VibrateOn", {0, 0}, "Vibration", "SettingVibrateBtnClick",
                            &HomeManagerScript::SettingVibrateBtnClick);
    c.MusicBtn1 = &toggle(set2, c, "MusicBtn1", "MusicOn", {250, 0}, "Music", "SettingMusicBtnClick",
                          &HomeManagerScript::SettingMusicBtnClick);
    wide(card, c, "SettingHelpBtn", "ButtonBlue", {0, -100}, {560, 140}, "How to play", "SettingHelpBtnClick",
         &HomeManagerScript::SettingHelpBtnClick);
    // The address is taken of the whole chain, so this field gets the button's node, while the
    // language fields below get the Button itself.
    c.settingplaygooglebtn = &wide(card, c, "settingplaygooglebtn", "ButtonOrange", {0, -270}, {560, 140}, "Support",
                                   "SettingSupportBtnClick", &HomeManagerScript::SettingSupportBtnClick)
                                  .node();
    // English starts with the green sprite and Chinese with the grey one, matching the on and off
    // sprites stored just below.
    c.LangEnglishBtn = &wide(card, c, "LangEnglishBtn", "ButtonGreen", {-150, -430}, {280, 120}, "English",
                             "SettingEnglishBtnClick", &HomeManagerScript::SettingEnglishBtnClick);
    c.LangChinaBtn = &wide(card, c, "LangChinaBtn", "ButtonGrey", {150, -430}, {280, 120}, "中文",
                           "SettingChineseBtnClick", &HomeManagerScript::SettingChineseBtnClick);
    c.LangOnSprite = ui::sprite("ButtonGreen");
    c.LangOffSprite = ui::sprite("ButtonGrey");
    ui::closesPanel(round(card, c, "SettingCloseBtn", "IconClose", {380, 500}, "SettingCloseBtnClick",
                          &HomeManagerScript::SettingCloseBtnClick));
    c.SettingCan = &settings;
    // The toggles are built with their On faces; the controller gets both pictures of each pair
    // for changing them.
    c.VibrateOn = ui::sprite("VibrateOn");
    c.VibrateOff = ui::sprite("VibrateOff");
    c.VolumeOn = ui::sprite("VolumeOn");
    c.VolumeOff = ui::sprite("VolumeOff");
    c.MusicOn = ui::sprite("MusicOn");
    c.MusicOff = ui::sprite("MusicOff");
}

// Called after settingsPanel, so the help panel, whose button sits on the settings card, draws
// above the settings.
void panels(Node& canvas, HomeManagerScript& c) {
    Node& help = ui::panel(canvas, "HelpCan", "How to play", true);
    ui::text(ui::card(help), "HelpText", "Help text", {0, 60}, {820, 760}, 46, Palette::navy, TextAlign::Left);
    ui::closesPanel(wide(ui::card(help), c, "HelpCloseBtn", "ButtonGreen", {0, -460}, {440, 150}, "OK",
                         "HelpCloseButtonClick", &HomeManagerScript::HelpCloseButtonClick));
    c.HelpCan = &help;

    Node& rate = ui::panel(canvas, "RatusCan", "Enjoying the game?", false);
    ui::text(ui::card(rate), "RateText", "Rate us text", {0, 90}, {800, 140}, 44, Palette::navy);
    wide(ui::card(rate), c, "RateNowBtn", "ButtonGreen", {0, -60}, {440, 130}, "Rate now", "RateusRateNowBtnClick",
         &HomeManagerScript::RateusRateNowBtnClick);
    // Where a panel offers a choice, Escape goes to the answer that commits to least: Later here,
    // No in the exit panel.
    wide(ui::card(rate), c, "RateLaterBtn", "ButtonBlue", {-210, -220}, {360, 120}, "Later", "RatUsLaterBtnClick",
         &HomeManagerScript::RatUsLaterBtnClick)
        .key = "Escape";
    wide(ui::card(rate), c, "RateNoThanksBtn", "ButtonGrey", {210, -220}, {360, 120}, "No thanks",
         "RateUsNothanksBtnclick", &HomeManagerScript::RateUsNothanksBtnclick);
    c.RatusCan = &rate;

    Node& exit = ui::panel(canvas, "ExitCan", "Leave the game?", false);
    wide(ui::card(exit), c, "ExitNoBtn", "ButtonGrey", {-210, -150}, {360, 140}, "No", "ExitNoButtonClick",
         &HomeManagerScript::ExitNoButtonClick)
        .key = "Escape";
    // Yes has no key, so the Escape that raises the question on the home screen cannot also
    // confirm leaving.
    wide(ui::card(exit), c, "ExitYesBtn", "ButtonRed", {210, -150}, {360, 140}, "Yes", "ExitYasBtnClick",
         &HomeManagerScript::ExitYasBtnClick);
    c.ExitCan = &exit;

    // The shared shop builder is given only the canvas, so this screen just keeps the node it
    // returns. The connection notice is made after it and so draws over the shop.
    c.ShopCan = &buildShopPanel(canvas);
    Node& noNet = ui::panel(canvas, "ShopNotInternet", "No internet", false);
    ui::text(ui::card(noNet), "ShopNotInternetText", "Please check your connection.", {0, 20}, {800, 200}, 48,
             Palette::navy);
    ui::closesPanel(wide(ui::card(noNet), c, "ShopNotInternetOkBtn", "ButtonGreen", {0, -200}, {380, 130}, "OK",
                         "ShopNotInternetOkBtn", &HomeManagerScript::ShopNotInternetOkBtn));
    c.ShopNotInternet = &noNet;
}

}  // namespace

void buildHomeScene() {
    addSoundManager();
    addAdManager();
    addLevelCardStock();
    Node& canvas = ui::canvas();
    // The background lets presses through, so only the controls made after it respond.
    ui::image(canvas, "Background", "Background", {0, 0}, {1080, 1920}).raycastTarget = false;
    // A node of zero size that draws nothing and just carries the script.
    Node& controller = ui::node(canvas, "HomeManager", {0, 0}, {0, 0});
    HomeManagerScript& c = controller.addComponent<HomeManagerScript>();
    c.TotalLevels = HomeManagerScript::packLevels;
    c.language = HomeManagerScript::languageFromSystem;
    c.hideStore = 0;
    c.SelectLang = {"en", "zh-CN"};

    // Both titles fill the same rectangle, and the controller holds each one so that it can choose
    // between them.
    c.TitleDefault = &ui::image(canvas, "TitleDefault", "TitleDefault", {0, 520}, {960, 320}).node();
    c.TitleChina = &ui::image(canvas, "TitleChina", "TitleChina", {0, 520}, {960, 320}).node();
    wide(canvas, c, "PlayBtn", "ButtonGreen", {0, 20}, {560, 190}, "Play", "playBtnClick",
         &HomeManagerScript::playBtnClick)
        .key = "Return";
    bottomBars(canvas, c);
    settingsPanel(canvas, c);
    panels(canvas, c);
    addToast(canvas);
}

}  // namespace dw
