#include "game/scenes/AdsLayout.hpp"

#include "engine/Engine.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/ads/ShopScript.hpp"
#include "game/scenes/Palette.hpp"
#include "game/scenes/Ui.hpp"

namespace dw {

void addAdManager() {
    Node& root = Engine::instance().createRoot("HeyzapAdManager");
    root.addComponent<HeyzapAdManagerScript>();
}

Node& buildShopPanel(Node& canvas) {
    Node& panel = ui::panel(canvas, "ShopCan", "Hint shop", true);
    Node& card = ui::card(panel);
    ShopScript& shop = panel.addComponent<ShopScript>();
    ShopScript* self = &shop;

    // The player's hints: a large badge with the count beside it, room for eight digits on one
    // line (the first-run count has eight) from the badge to the card's edge.
    Image& badge = ui::image(card, "ShopHintBadge", "HintBadge", {-150, 250}, {180, 180});
    badge.raycastTarget = false;
    ui::image(badge.node(), "ShopHintIcon", "IconHint", {0, 0}, {110, 110}).raycastTarget = false;
    shop.tophinttext = &ui::text(card, "tophinttext", "", {200, 250}, {520, 130}, 96, Palette::navy, TextAlign::Left);
    shop.tophinttext->bold = true;
    ui::text(card, "ShopHintsCaption", "Hints", {0, 110}, {800, 80}, 52, Palette::navy);

    // The only way to more hints: a rewarded video worth two.
    ui::text(card, "ShopVideoText", "Watch a video for 2 hints?", {0, -40}, {820, 120}, 48, Palette::navy);
    Button& video = ui::labelButton(card, "RewardVideoBtn", "ButtonGreen", {40, -220}, {600, 160}, "Free hints",
                                    "RewardVideoBtnClick", [self] { self->RewardVideoBtnClick(); });
    ui::image(video.node(), "RewardVideoBtnIcon", "IconVideo", {-235, 0}, {90, 90}).raycastTarget = false;

    ui::button(
        card, "ShopBackBtn", "ButtonRoundBlue", {0, -450}, {150, 150}, "BackBtnClick", [self] { self->BackBtnClick(); },
        "IconBack")
        .key = "Escape";
    return panel;
}

}  // namespace dw
