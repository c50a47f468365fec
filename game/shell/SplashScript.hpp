#pragma once
#include "engine/AudioSource.hpp"
#include "engine/Component.hpp"
#include "engine/Image.hpp"

namespace dw {

// The splash: plays its own sound (not the sound manager's, so the player's switches do
// not silence it), shows its picture once decoded, and opens the home screen 4.5 s later
// (later still while the other screens' files are on their way).
class SplashScript : public Component {
public:
    static constexpr const char* pictureName = "Sprites/Splash";
    AudioSource* AS = nullptr;
    Image* Splash = nullptr;  // the full-screen picture, on the node of that name

    void start() override;
    void update() override;

private:
    Task WaitForLoadScene();
    int frames_ = 0;
};

}  // namespace dw
