#pragma once

namespace dw {

// Scene 2: the level-selection screen.
void buildLevelSelectScene();

}  // namespace dw
