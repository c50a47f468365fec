#pragma once

namespace dw {

// Scene 1: the home screen.
void buildHomeScene();

}  // namespace dw
