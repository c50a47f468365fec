#pragma once
#include "engine/Node.hpp"

namespace dw {

// Adds the ad manager's node ("HeyzapAdManager", a scene root) to the scene being built.
// Every scene layout calls it, so any scene can be started on its own and the manager
// exists before a screen asks for an ad: the first manager made survives scene loads,
// later copies remove themselves at creation.
void addAdManager();

// Builds the hint shop panel "ShopCan" into a canvas, hidden, with its ShopScript: the
// live hint count "tophinttext", the video button (RewardVideoBtnClick) and the back
// button (BackBtnClick). Returns the panel, for the screen controller's ShopCan field.
Node& buildShopPanel(Node& canvas);

}  // namespace dw
