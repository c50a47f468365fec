#pragma once
#include "engine/AudioSource.hpp"
#include "engine/Component.hpp"

namespace dw {

// The splash: plays its own sound (not the sound manager's, so the player's switches do
// not silence it) and opens the home screen 4.5 s later.
class SplashScript : public Component {
public:
    AudioSource* AS = nullptr;

    void start() override;

private:
    Task WaitForLoadScene();
};

}  // namespace dw
