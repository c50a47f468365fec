#pragma once

namespace dw {

// Scene 0: the splash screen.
void buildSplashScene();

}  // namespace dw
