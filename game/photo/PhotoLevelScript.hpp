#pragma once
#include <memory>
#include <string>

#include "engine/Button.hpp"
#include "engine/Component.hpp"
#include "engine/Image.hpp"
#include "engine/Node.hpp"
#include "engine/Text.hpp"

namespace dw {

class PhotoLevelJob;

// The level list's way to a level made from the player's own photo: its panel takes a photo
// dropped on the window (or given on the command line), shows the making's progress, and
// starts the level once it is made; the last photo level can be played again and saved as one
// picture to share. A photo level is played like any other but is none of the pack's levels.
class PhotoLevelScript : public Component {
public:
    Node* PhotoCan = nullptr;
    Image* PhotoProgress = nullptr;
    Text* PhotoMsgText = nullptr;
    Button* PhotoReplayBtn = nullptr;
    Button* PhotoShareBtn = nullptr;
    Button* PhotoCloseBtn = nullptr;

    void PhotoBtnClick();
    void PhotoCloseBtnClick();
    void PhotoReplayBtnClick();
    void PhotoShareBtnClick();

    void awake() override;
    void start() override;
    void update() override;

    // Where the last photo level and its shared picture are kept: beside the saves.
    static std::string packFolder();
    static std::string sharePath();

private:
    void begin(const std::string& photoPath);
    void finishMaking();
    void play();
    void refreshButtons();

    std::shared_ptr<PhotoLevelJob> job_;
    int made_ = 0;  // levels made on this visit, so each photo gets changes of its own
};

}  // namespace dw
