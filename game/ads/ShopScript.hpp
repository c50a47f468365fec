#pragma once
#include "engine/Component.hpp"
#include "engine/Text.hpp"

namespace dw {

// The hint shop panel (each screen's ShopCan): shows the player's hint count while it is
// open, offers a rewarded video worth two hints, and closes with its back button. It keeps
// nothing of its own; the count is read from the settings store every frame, so hints
// granted while the panel is open show up on the next frame.
class ShopScript : public Component {
public:
    Text* tophinttext = nullptr;  // wired by the layout

    void RewardVideoBtnClick();
    void BackBtnClick();

    void update() override;
};

}  // namespace dw
