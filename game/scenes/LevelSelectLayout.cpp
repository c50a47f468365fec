#include "game/scenes/LevelSelectLayout.hpp"

#include "engine/Animator.hpp"
#include "engine/Engine.hpp"
#include "engine/ScrollRect.hpp"
#include "game/levelselect/LevelSelectionManager.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#if DW_PHOTO_LEVELS
#include "game/photo/PhotoLevelScript.hpp"
#endif
#include "game/scenes/AdsLayout.hpp"
#include "game/scenes/CommonLayout.hpp"
#include "game/scenes/Palette.hpp"
#include "game/scenes/Ui.hpp"

namespace dw {

namespace {
// Canvas geometry, top to bottom: the bar with back, stars, hints and the shop plus; the
// title; the level ribbon; the pager with one card per page and the arrows beside it; the
// card's stars; the start button; the bottom bar with the video offer.
constexpr float barY = 875;     // the bar sprite is 170 tall, its shadow at the bottom
constexpr float barItemsY = 8;  // bar items sit on the bar's face, above its shadow
constexpr float titleY = 725;
constexpr float ribbonY = 575;
constexpr float pagerY = 255;
constexpr Vec2 pagerSize{1080, 700};  // a page is the pager's width: one card fills the screen's width
constexpr float arrowX = 465;
constexpr float starsY = -170;
constexpr float startY = -430;
constexpr float photoY = -625;
constexpr float bottomBarY = -850;

struct ScreenNodes {
    Text* tips = nullptr;
    Text* stars = nullptr;
    Text* coin = nullptr;
    Button* shopPlus = nullptr;
    Node* container = nullptr;
    Node* videoBtn = nullptr;
};

void topBar(Node& canvas, ScreenNodes& nodes) {
    Node& bar = ui::image(canvas, "TopBar", "Bar", {0, barY}, {1080, 170}).node();
    ui::button(bar, "BackBtn", "ButtonRoundBlue", {-460, barItemsY}, {120, 120}, "", nullptr, "IconBack").key =
        "Escape";
    ui::image(bar, "StarTotalIcon", "StarIcon", {-315, barItemsY}, {90, 90}).raycastTarget = false;
    nodes.stars = &ui::text(bar, "TopStarText", "", {-150, barItemsY}, {210, 90}, 56, Palette::navy, TextAlign::Left);
    nodes.stars->bold = true;
    Image& badge = ui::image(bar, "TipsBadge", "HintBadge", {105, barItemsY}, {100, 100});
    badge.raycastTarget = false;
    ui::image(badge.node(), "TipsBadgeIcon", "IconHint", {0, 2}, {64, 64}).raycastTarget = false;
    nodes.tips = &ui::text(bar, "TopTipsText", "", {275, barItemsY}, {220, 90}, 44, Palette::navy, TextAlign::Left);
    nodes.tips->bold = true;
    nodes.shopPlus =
        &ui::button(bar, "ShopPlushBtn", "ButtonRound", {460, barItemsY}, {120, 120}, "", nullptr, "IconPlus");
}

// The scroll area carries the pager and its culling; its content holds the level cards.
ScrollSnapRect& pager(Node& canvas, ScreenNodes& nodes) {
    Image& area = ui::colorBox(canvas, "LvlScrollView", Color(1, 1, 1, 0), {0, pagerY}, pagerSize);
    // Clear, but it takes presses: a drag may start anywhere in the band, not only on a card.
    area.raycastTarget = true;
    Node& view = area.node();
    Node& container = ui::node(view, "container", {0, 0}, {0, 0});
    ScrollRect& scroll = view.addComponent<ScrollRect>();
    scroll.content = &container;
    scroll.horizontal = true;
    scroll.vertical = false;
    // The pager does the gliding after a release; the scroll area's own glide would fight it.
    scroll.inertia = false;
    ScrollSnapRect& snap = view.addComponent<ScrollSnapRect>();
    nodes.container = &container;

    Image& ribbon = ui::image(canvas, "LvlRibbon", "ButtonOrange", {0, ribbonY}, {360, 120});
    ribbon.raycastTarget = false;
    Text& caption =
        ui::text(ribbon.node(), "LvlCaption", "Level", {-75, 4}, {190, 90}, 48, Palette::white, TextAlign::Right);
    caption.bold = true;
    snap.LvlText = &ui::text(ribbon.node(), "LvlText", "", {105, 4}, {150, 90}, 64, Palette::white, TextAlign::Left);
    snap.LvlText->bold = true;

    Button& prev = ui::button(canvas, "prevButton", "ArrowLeft", {-arrowX, pagerY}, {140, 140}, "", nullptr);
    Button& next = ui::button(canvas, "nextButton", "ArrowRight", {arrowX, pagerY}, {140, 140}, "", nullptr);
    prev.key = "Left";
    next.key = "Right";
    snap.prevButton = &prev.node();
    snap.nextButton = &next.node();
    return snap;
}

void starsAndStart(Node& canvas, ScreenNodes& nodes, ScrollSnapRect& snap) {
    Image& pill = ui::image(canvas, "LvlStarsPill", "ToastBg", {0, starsY}, {300, 110});
    pill.raycastTarget = false;
    ui::image(pill.node(), "LvlStarIcon", "StarIcon", {-75, 2}, {80, 80}).raycastTarget = false;
    nodes.coin = &ui::text(pill.node(), "ButtomCoinText", "", {45, 0}, {150, 90}, 56, Palette::white, TextAlign::Left);
    nodes.coin->bold = true;

    ScrollSnapRect* self = &snap;
    Button& start = ui::labelButton(canvas, "StartBtn", "ButtonGreen", {0, startY}, {520, 176}, "Play", "StartBtnClick",
                                    [self] { self->StartBtnClick(); });
    start.node().findChild("StartBtnLabel")->getComponent<Text>()->fontSize = 64;
    start.key = "Return";
}

// The video offer's button: it wobbles now and then, and its first two children are the
// "+1" badges that fly up when a watched video pays out its two hints.
Node& videoButton(Node& bar) {
    Button& b = ui::button(bar, "VideoBtn", "ButtonRound", {-190, 0}, {150, 150}, "", nullptr);
    Node& button = b.node();
    AnimationClip nudge{
        "Nudge",
        true,
        {{AnimatedProperty::Rotation,
          "",
          {{0, {0, 0}}, {2.4f, {0, 0}}, {2.55f, {9, 0}}, {2.7f, {-9, 0}}, {2.85f, {5, 0}}, {3.0f, {0, 0}}}}}};
    button.addComponent<Animator>().setDefaultClip(nudge);
    for (const char* name : {"VideoHintPlus1", "VideoHintPlus2"}) {
        Image& badge = ui::image(button, name, "HintBadge", {0, 0}, {96, 96});
        badge.raycastTarget = false;
        Text& plus = ui::text(badge.node(), std::string(name) + "Text", "+1", {0, 2}, {90, 70}, 44, Palette::navy);
        plus.bold = true;
        badge.node().setAlpha(0);
        AnimationClip fly{"FlyUp",
                          false,
                          {{AnimatedProperty::Position, "", {{0, {0, 40}}, {0.7f, {0, 220}}}},
                           {AnimatedProperty::Scale, "", {{0, {0.6f, 0.6f}}, {0.2f, {1.15f, 1.15f}}, {0.7f, {1, 1}}}},
                           {AnimatedProperty::Alpha, "", {{0, {1, 0}}, {0.45f, {1, 0}}, {0.7f, {0, 0}}}}}};
        badge.node().addComponent<Animator>().addClip("IsGo", fly);
    }
    ui::image(button, "VideoBtnIcon", "IconVideo", {0, 0}, {96, 96}).raycastTarget = false;
    return button;
}

void bottomBar(Node& canvas, ScreenNodes& nodes) {
    Node& bar = ui::image(canvas, "LvlBottomBar", "BottomBar", {0, bottomBarY}, {1080, 220}).node();
    nodes.videoBtn = &videoButton(bar);
    Text& caption =
        ui::text(bar, "VideoBtnCaption", "Free hints", {90, 0}, {360, 90}, 48, Palette::navy, TextAlign::Left);
    caption.bold = true;
}

Node& notice(Node& canvas, const std::string& name, const std::string& title, const std::string& textName,
             const std::string& text, const std::string& okName) {
    Node& p = ui::panel(canvas, name, title, false);
    ui::text(ui::card(p), textName, text, {0, 30}, {800, 220}, 48, Palette::navy);
    ui::closesPanel(ui::labelButton(ui::card(p), okName, "ButtonGreen", {0, -200}, {380, 130}, "OK", "", nullptr));
    return p;
}

// The screen's panels, drawn over everything else. Their buttons' handlers belong to the
// panels' own step of the screen and are bound there.
void panels(Node& canvas, LevelSelectionManager& c) {
    Node& notEnough = notice(canvas, "NotEnoughCan", "Locked", "NotEnoughText", "", "NotEnoughOkBtn");
    c.NotEnoughCan = &notEnough;
    c.NotEnoughText = ui::card(notEnough).findChild("NotEnoughText")->getComponent<Text>();

    c.NotInternetCan = &notice(canvas, "NotInternetCan", "No internet", "NotInternetText",
                               "Please check your connection.", "NotInternetOkBtn");

    Node& video = ui::panel(canvas, "VideoHintCan", "Free hints", false);
    ui::text(ui::card(video), "VideoHintText", "Watch a video for 2 hints?", {0, 40}, {800, 200}, 48, Palette::navy);
    ui::labelButton(ui::card(video), "VideoHintNoBtn", "ButtonGrey", {-210, -200}, {360, 130}, "No", "", nullptr).key =
        "Escape";
    c.videoyesbtn =
        &ui::labelButton(ui::card(video), "videoyesbtn", "ButtonGreen", {210, -200}, {360, 130}, "Yes", "", nullptr);
    c.VideoHintCan = &video;

    c.ShopCan = &buildShopPanel(canvas);
    c.ShopNotInternet = &notice(canvas, "ShopNotInternet", "No internet", "ShopNotInternetText",
                                "Please check your connection.", "ShopNotInternetOkBtn");
}
#if DW_PHOTO_LEVELS
// The way to a level made from the player's photo: a button below the start button and its
// panel, with the making's progress bar and the last photo level's replay and share.
void photoLevels(Node& canvas) {
    Node& controller = ui::node(canvas, "PhotoLevelController", {0, 0}, {0, 0});
    PhotoLevelScript& c = controller.addComponent<PhotoLevelScript>();
    PhotoLevelScript* self = &c;
    using Handler = void (PhotoLevelScript::*)();
    auto call = [self](Handler h) { return [self, h] { (self->*h)(); }; };
    ui::labelButton(canvas, "PhotoBtn", "ButtonBlue", {0, photoY}, {440, 130}, "Your photo", "PhotoBtnClick",
                    call(&PhotoLevelScript::PhotoBtnClick));

    Node& panel = ui::panel(canvas, "PhotoCan", "Your photo", false);
    Node& card = ui::card(panel);
    c.PhotoMsgText = &ui::text(card, "PhotoMsgText", "", {0, 80}, {800, 160}, 44, Palette::navy);
    Image& track = ui::colorBox(card, "PhotoProgressBar", Palette::cream, {0, -20}, {700, 40});
    track.raycastTarget = false;
    Image& fill = ui::colorBox(track.node(), "PhotoProgress", Palette::mint, {0, 0}, {700, 40});
    fill.raycastTarget = false;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0;
    c.PhotoProgress = &fill;
    c.PhotoReplayBtn = &ui::labelButton(card, "PhotoReplayBtn", "ButtonGreen", {-210, -190}, {380, 130}, "Play again",
                                        "PhotoReplayBtnClick", call(&PhotoLevelScript::PhotoReplayBtnClick));
    c.PhotoShareBtn = &ui::labelButton(card, "PhotoShareBtn", "ButtonOrange", {210, -190}, {380, 130}, "Share",
                                       "PhotoShareBtnClick", call(&PhotoLevelScript::PhotoShareBtnClick));
    c.PhotoCloseBtn = &ui::button(card, "PhotoCloseBtn", "ButtonRound", {380, 250}, {120, 120}, "PhotoCloseBtnClick",
                                  call(&PhotoLevelScript::PhotoCloseBtnClick), "IconClose");
    c.PhotoCloseBtn->key = "Escape";
    c.PhotoCan = &panel;
}
#endif

// Buttons built before the controller get their handlers once it exists.
void bindHandlers(Node& canvas, LevelSelectionManager& c) {
    using Handler = void (LevelSelectionManager::*)();
    LevelSelectionManager* self = &c;
    auto bind = [&canvas, self](const char* node, const char* handlerName, Handler handler) {
        Node* n = canvas.findPath(node);
        if (!n) n = Engine::instance().find(node);
        if (auto* b = n ? n->getComponent<Button>() : nullptr)
            b->onClick(handlerName, [self, handler] { (self->*handler)(); });
    };
    bind("TopBar/BackBtn", "BackBtnClick", &LevelSelectionManager::BackBtnClick);
    bind("TopBar/ShopPlushBtn", "ShopPulsBtnClick", &LevelSelectionManager::ShopPulsBtnClick);
    bind("VideoBtn", "VideoBtnClick", &LevelSelectionManager::VideoBtnClick);
    bind("NotEnoughOkBtn", "NotEnoughOkBtnClick", &LevelSelectionManager::NotEnoughOkBtnClick);
    bind("NotInternetOkBtn", "NotInternetOkBtnClick", &LevelSelectionManager::NotInternetOkBtnClick);
    bind("VideoHintNoBtn", "VideoHintNoButtonClick", &LevelSelectionManager::VideoHintNoButtonClick);
    bind("videoyesbtn", "VideoHintYasBtnClick", &LevelSelectionManager::VideoHintYasBtnClick);
    bind("ShopNotInternetOkBtn", "ShopNotInternetOkBtn", &LevelSelectionManager::ShopNotInternetOkBtn);
}
}  // namespace

void buildLevelSelectScene() {
    addSoundManager();
    addAdManager();
    Node& canvas = ui::canvas();
    ui::image(canvas, "Background", "Background", {0, 0}, {1080, 1920}).raycastTarget = false;
    ScreenNodes nodes;
    topBar(canvas, nodes);
    Text& title = ui::text(canvas, "LvlTitle", "Select a level", {0, titleY}, {900, 100}, 64, Palette::navy);
    title.bold = true;
    // The pager comes before the controller, so the footer reads the page this frame settled on.
    ScrollSnapRect& snap = pager(canvas, nodes);
    starsAndStart(canvas, nodes, snap);
    bottomBar(canvas, nodes);

    Node& controller = ui::node(canvas, "LvlSceneManager", {0, 0}, {0, 0});
    LevelSelectionManager& c = controller.addComponent<LevelSelectionManager>();
    c.TopTipsText = nodes.tips;
    c.TopStarText = nodes.stars;
    c.ButtomCoinText = nodes.coin;
    c.ShopPlushBtn = nodes.shopPlus;
    c.container = nodes.container;
    c.VideoBtn = nodes.videoBtn;
    panels(canvas, c);
    bindHandlers(canvas, c);
#if DW_PHOTO_LEVELS
    photoLevels(canvas);
#endif
    addToast(canvas);
}

}  // namespace dw
