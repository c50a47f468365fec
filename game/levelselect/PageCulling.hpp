#pragma once
#include "engine/Component.hpp"

namespace dw {

// Hides the pages of a scroll area that lie off screen. A renderer draws every shown node,
// and a level card that has once shown its thumbnail keeps it: without this, a screen of 310
// cards would have the renderer decode, upload and draw every picture the player has paged
// past, every frame. The pages stay active (their scripts run); only their group alpha
// changes. Put it on the scroll area's node after the pager, so it sees this frame's
// positions.
class PageCulling : public Component {
public:
    // How far beyond the screen a page still counts as shown, as a fraction of its own
    // size: its frame reaches past its rect, and a glide moves it before the next check.
    float margin = 0.5f;

    void update() override;
};

}  // namespace dw
