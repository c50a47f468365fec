#include "game/scenes/GamePlayLayout.hpp"

#include "engine/Animator.hpp"
#include "engine/Image.hpp"
#include "engine/PointerSurface.hpp"
#include "engine/RectMask.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/gameplay/PinchZoom.hpp"
#include "game/progress/LevelPictures.hpp"
#include "game/scenes/AdsLayout.hpp"
#include "game/scenes/CommonLayout.hpp"
#include "game/scenes/Palette.hpp"
#include "game/scenes/Ui.hpp"

namespace dw {

namespace {
using Handler = void (GamePlayScript::*)();

std::function<void()> call(GamePlayScript& c, Handler handler) {
    GamePlayScript* self = &c;
    return [self, handler] { (self->*handler)(); };
}

// Panels fade in when shown; their exit animation ("IsGo") shrinks the card but leaves the
// panel up, so the sequences that follow find it as the player left it.
void panelMotion(Node& panel) {
    Animator& a = panel.addComponent<Animator>();
    // A fade, not a zoom: buttons stay where the player sees them while the panel arrives.
    a.setDefaultClip({"Enter", false, {{AnimatedProperty::Alpha, "", {{0, {0.2f, 0}}, {0.25f, {1, 0}}}}}});
    a.addClip("IsGo", {"Exit",
                       false,
                       {{AnimatedProperty::Scale, "Card", {{0, {1, 1}}, {0.3f, {0.9f, 0.9f}}}},
                        {AnimatedProperty::Alpha, "Card", {{0, {1, 0}}, {0.3f, {0.6f, 0}}}}}});
}

// Canvas geometry, top to bottom: top bar, hearts and dots, the original picture, a thin
// gap, the changed picture, the bottom bar with the hint button.
constexpr float pictureW = 1042, pictureH = 763;
constexpr float topBarBottom = 830;
constexpr float rowBottom = 770;
constexpr float originalY = rowBottom - pictureH / 2;      // 388.5
constexpr float differentY = originalY - pictureH - 6;     // -380.5
constexpr float bottomBarTop = differentY - pictureH / 2;  // -762

// A picture in its clipped frame: Frame (mask) / zoom node / picture. The picture's
// great-grandparent is the board, where miss marks are placed. Above the picture, in the same
// zoom node so it zooms and pans along, the overlay where a lost level outlines what was missed.
Node& picture(Node& board, const std::string& frameName, const std::string& zoomName, const std::string& pictureName,
              const std::string& magnifierName, const std::string& missedName, float y) {
    Node& frame = ui::node(board, frameName, {0, y}, {pictureW, pictureH});
    frame.addComponent<RectMask>();
    // The picture's frame is the board's: presses on it are left to the zoom controllers.
    frame.addComponent<PointerSurface>();
    ui::colorBox(frame, frameName + "Paper", Palette::cream, {0, 0}, {pictureW, pictureH});
    Node& zoom = ui::node(frame, zoomName, {0, 0}, {pictureW, pictureH});
    zoom.addComponent<PinchZoom>();
    Node& pic = ui::node(zoom, pictureName, {0, 0}, {pictureW, pictureH});
    pic.addComponent<Image>().raycastTarget = false;
    Node& magnifier = ui::node(pic, magnifierName, {0, 0}, {260, 260});
    Image& glass = ui::image(magnifier, magnifierName + "Graphic", "Magnifier", {0, 0}, {260, 260});
    glass.raycastTarget = false;
    // The lens (centred at 100, 100 of the 260-pixel sprite) sits on the magnifier's origin,
    // so mirroring the graphic by quadrant keeps the lens over the difference.
    glass.node().setPivot({100.0f / 260, 1 - 100.0f / 260});
    magnifier.setActive(false);
    ui::node(zoom, missedName, {0, 0}, {pictureW, pictureH});
    Image& border =
        ui::image(board, frameName + "Border", LevelPictures::frameSprite, {0, y}, {pictureW + 20, pictureH + 20});
    border.raycastTarget = false;
    return pic;
}

void topBar(Node& canvas, GamePlayScript& c) {
    Node& bar = ui::image(canvas, "TopBar", "Bar", {0, (960 + topBarBottom) / 2}, {1080, 960 - topBarBottom}).node();
    ui::button(bar, "BackBtn", "ButtonRoundBlue", {-460, 0}, {120, 120}, "BackBtnClick",
               call(c, &GamePlayScript::BackBtnClick), "IconBack")
        .key = "Escape";
    c.TopLvlText = &ui::text(bar, "TopLvlText", "", {-160, 0}, {420, 100}, 60, Palette::navy);
    c.TopLvlText->bold = true;
    // The count's box runs from the badge to the plus button: room for eight digits on one
    // line at any window size, where rounding to whole pixels eats a little.
    ui::image(bar, "TipsBadge", "IconHint", {125, 0}, {80, 80}).color = Palette::gold;
    c.TopTipsText = &ui::text(bar, "TopTipsText", "", {290, 0}, {220, 80}, 40, Palette::navy, TextAlign::Left);
    c.TopTipsText->bold = true;
    c.shopPlusBtn = &ui::button(bar, "shopPlusBtn", "ButtonRound", {465, 0}, {120, 120}, "ShopPulsBtnClick",
                                call(c, &GamePlayScript::ShopPulsBtnClick), "IconPlus");
}

void rows(Node& canvas, GamePlayScript& c) {
    float y = (topBarBottom + rowBottom) / 2;
    Node& hearts = ui::node(canvas, "TopHeartObj", {-370, y}, {240, 60});
    for (int i = 0; i < 3; ++i)
        ui::image(hearts, "Heart" + std::to_string(i), "HeartRed", {-80.0f + 80 * i, 0}, {62, 56}).raycastTarget =
            false;
    Node& dots = ui::node(canvas, "MainDotObj", {250, y}, {440, 60});
    for (int i = 0; i < 8; ++i)
        ui::image(dots, "Dot" + std::to_string(i), "DotBlack", {-192.5f + 55 * i, 0}, {40, 40}).raycastTarget = false;
    c.TopHeartObj = &hearts;
    c.MainDotObj = &dots;
}

void bottomBar(Node& canvas, GamePlayScript& c) {
    float h = bottomBarTop + 960;
    Node& bar = ui::image(canvas, "BottomBar", "BottomBar", {0, -960 + h / 2}, {1080, h}).node();
    c.Showhinbutton = &ui::button(bar, "Showhinbutton", "ButtonRound", {0, 0}, {150, 150}, "ShowHintBtnClick",
                                  call(c, &GamePlayScript::ShowHintBtnClick), "IconHint");
    ui::button(bar, "ShopVideoBtn", "ButtonRoundBlue", {330, 0}, {130, 130}, "ShopVideobuttonclick",
               call(c, &GamePlayScript::ShopVideobuttonclick), "IconVideo");
}

struct PanelButton {
    std::string name;
    std::string icon;
    std::string handlerName;
    Handler handler;
    std::string key = "";  // "Escape" for the panel's way back (to the level list), "Return" for next
};

std::vector<Node*> panelButtons(Node& card, GamePlayScript& c, const std::vector<PanelButton>& buttons, float y) {
    std::vector<Node*> nodes;
    float step = 190;
    float x = -step * (static_cast<float>(buttons.size()) - 1) / 2;
    for (auto& b : buttons) {
        Button& button =
            ui::button(card, b.name, "ButtonRound", {x, y}, {150, 150}, b.handlerName, call(c, b.handler), b.icon);
        button.key = b.key;
        nodes.push_back(&button.node());
        x += step;
    }
    return nodes;
}

Button& wide(Node& parent, GamePlayScript& c, const std::string& name, const std::string& sprite, Vec2 at, Vec2 size,
             const std::string& label, const std::string& handlerName, Handler handler) {
    return ui::labelButton(parent, name, sprite, at, size, label, handlerName, call(c, handler));
}

void panels(Node& canvas, GamePlayScript& c) {
    Node& win = ui::panel(canvas, "WinCan", "Well done!", true);
    c.WinLvlText = &ui::text(ui::card(win), "WinLvlText", "", {0, 300}, {800, 100}, 60, Palette::navy);
    Image& stars = ui::image(ui::card(win), "WinStars", "StarIcon", {0, 80}, {220, 220});
    stars.raycastTarget = false;
    c.WinStars = &stars.node();
    c.WinButton =
        panelButtons(ui::card(win), c,
                     {{"WinHomeBtn", "IconHome", "HomeBtnClick", &GamePlayScript::HomeBtnClick},
                      {"WinRetryBtn", "IconRetry", "RetryBtnClick", &GamePlayScript::RetryBtnClick},
                      {"WinNextBtn", "IconNext", "NextLvlLoadBtnClick", &GamePlayScript::NextLvlLoadBtnClick, "Return"},
                      {"WinMenuBtn", "IconList", "ManuBtnClick", &GamePlayScript::ManuBtnClick, "Escape"}},
                     -340);
    panelMotion(win);
    c.WinCan = &win;

    Node& lose = ui::panel(canvas, "LoseCan", "Out of hearts", true);
    ui::text(ui::card(lose), "LoseMsgText", "Try again?", {0, 120}, {800, 200}, 56, Palette::navy);
    c.LoseButton =
        panelButtons(ui::card(lose), c,
                     {{"LoseMenuBtn", "IconList", "ManuBtnClick", &GamePlayScript::ManuBtnClick, "Escape"},
                      {"LoseRetryBtn", "IconRetry", "RetryBtnClick", &GamePlayScript::RetryBtnClick, "Return"},
                      {"LoseNextBtn", "IconNext", "LoseNextBtnClick", &GamePlayScript::LoseNextBtnClick}},
                     -340);
    panelMotion(lose);
    c.LoseCan = &lose;

    Node& notEnough = ui::panel(canvas, "NotEnoughCan", "Locked", false);
    c.NotEnoughMsgText = &ui::text(ui::card(notEnough), "NotEnoughMsgText", "", {0, 20}, {800, 220}, 48, Palette::navy);
    ui::closesPanel(wide(ui::card(notEnough), c, "NotEnoughOkBtn", "ButtonGreen", {0, -200}, {380, 130}, "OK",
                         "NotEnoughOkBtnClick", &GamePlayScript::NotEnoughOkBtnClick));
    c.NotEnoughCan = &notEnough;

    Node& noNet = ui::panel(canvas, "NotInternetCan", "No internet", false);
    ui::text(ui::card(noNet), "NotInternetText", "Please check your connection.", {0, 20}, {800, 200}, 48,
             Palette::navy);
    ui::closesPanel(wide(ui::card(noNet), c, "NotInternetOkBtn", "ButtonGreen", {0, -200}, {380, 130}, "OK",
                         "NotInternetOkBtnClick", &GamePlayScript::NotInternetOkBtnClick));
    c.NotInternetCan = &noNet;

    Node& video = ui::panel(canvas, "VideoHintCan", "Out of hints", false);
    ui::text(ui::card(video), "VideoHintText", "Watch a video for 2 hints?", {0, 40}, {800, 200}, 48, Palette::navy);
    wide(ui::card(video), c, "VideoHintNoBtn", "ButtonGrey", {-210, -200}, {360, 130}, "No", "VideoHintNoButtonClick",
         &GamePlayScript::VideoHintNoButtonClick)
        .key = "Escape";
    wide(ui::card(video), c, "VideoHintYesBtn", "ButtonGreen", {210, -200}, {360, 130}, "Yes", "VideoHintYasBtnClick",
         &GamePlayScript::VideoHintYasBtnClick);
    c.VideoHintCan = &video;

    Node& shop = buildShopPanel(canvas);
    c.ShopCan = &shop;

    Node& rate = ui::panel(canvas, "RateUsCan", "Enjoying the game?", false);
    ui::text(ui::card(rate), "RateText", "Rate us text", {0, 120}, {800, 120}, 44, Palette::navy);
    wide(ui::card(rate), c, "RateNowBtn", "ButtonGreen", {0, -30}, {440, 130}, "Rate now", "RateusRateNowBtnClick",
         &GamePlayScript::RateusRateNowBtnClick);
    wide(ui::card(rate), c, "RateLaterBtn", "ButtonBlue", {-210, -200}, {360, 120}, "Later", "RatUsLaterBtnClick",
         &GamePlayScript::RatUsLaterBtnClick)
        .key = "Escape";
    wide(ui::card(rate), c, "RateNoThanksBtn", "ButtonGrey", {210, -200}, {360, 120}, "No thanks",
         "RateUsNothanksBtnclick", &GamePlayScript::RateUsNothanksBtnclick);
    c.RateUsCan = &rate;

    Node& shopNoNet = ui::panel(canvas, "ShopNotInternet", "No internet", false);
    ui::text(ui::card(shopNoNet), "ShopNotInternetText", "Please check your connection.", {0, 20}, {800, 200}, 48,
             Palette::navy);
    ui::closesPanel(wide(ui::card(shopNoNet), c, "ShopNotInternetOkBtn", "ButtonGreen", {0, -200}, {380, 130}, "OK",
                         "ShopNotInternetOkBtn", &GamePlayScript::ShopNotInternetOkBtn));
    c.ShopNotInternet = &shopNoNet;
}
}  // namespace

void buildGamePlayScene() {
    addSoundManager();
    addAdManager();
    addLevelCardStock();
    Node& canvas = ui::canvas();
    // Everything outside the two pictures takes presses (the background, the bars, the
    // panels' backdrops), so a tap there is the UI's and never a miss on the board.
    ui::image(canvas, "Background", "Background", {0, 0}, {1080, 1920});
    // The zoom controllers recognise a tap with the UI's events, before any update, so the
    // board scores it in the frame it ends whichever of the two is made first.
    Node& board = ui::node(canvas, "Board", {0, 0}, {1080, 1920});
    Node& original = picture(board, "OriginalFrame", "MainOriginalImg1", "MainOriginalImg", "MagnifierImg",
                             "MissedOriginalImg", originalY);
    Node& different = picture(board, "DifferentFrame", "MainDifferentImg1", "MainDifferentImg", "MagnifierImg2",
                              "MissedDifferentImg", differentY);
    Node& controller = ui::node(canvas, "GamePlayController", {0, 0}, {0, 0});
    GamePlayScript& c = controller.addComponent<GamePlayScript>();
    c.MainOriginalImg = &original;
    c.MainDifferentImg = &different;
    c.MagnifierImg = c.MainOriginalImg->findChild("MagnifierImg");
    c.MagnifierImg2 = c.MainDifferentImg->findChild("MagnifierImg2");
    c.MissedOriginalImg = original.parent()->findChild("MissedOriginalImg");
    c.MissedDifferentImg = different.parent()->findChild("MissedDifferentImg");

    topBar(canvas, c);
    rows(canvas, c);
    bottomBar(canvas, c);
    c.HeartRed = ui::sprite("HeartRed");
    c.HeartWhite = ui::sprite("HeartWhite");
    c.DotBlack = ui::sprite("DotBlack");
    c.Dotwhite = ui::sprite("Dotwhite");
    panels(canvas, c);
    addToast(canvas);
}

}  // namespace dw
