#pragma once

namespace dw {

// The four scenes by the index they are registered with; scenario scripts and saved runs
// name them by these numbers, so they never change.
struct SceneIndex {
    static constexpr int Splash = 0;
    static constexpr int Home = 1;
    static constexpr int LevelSelect = 2;
    static constexpr int GamePlay = 3;
};

}  // namespace dw
