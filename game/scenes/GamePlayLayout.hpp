#pragma once

namespace dw {

// Scene 3, "GamePlayScene": both pictures stacked in portrait, the hearts and dots rows,
// the level and hint labels, the hint and plus buttons, and every panel, hidden.
void buildGamePlayScene();

}  // namespace dw
