#pragma once
#include "engine/Button.hpp"
#include "engine/Component.hpp"
#include "engine/Handle.hpp"
#include "engine/Node.hpp"
#include "engine/Text.hpp"

namespace dw {

// The level-selection screen. At its creation it opens the next group of levels when the
// star total allows and builds one level card per level under the pager's container; every
// frame it shows the hint count, the star total and the selected level's best result.
class LevelSelectionManager : public Component {
public:
    // The screen made last; empty once that screen is gone, so a late reward never reaches
    // a dead screen (the ad manager grants it itself then).
    static Handle<LevelSelectionManager>& levelmanger();

    Text* TopTipsText = nullptr;
    Text* TopStarText = nullptr;
    Text* ButtomCoinText = nullptr;
    Node* container = nullptr;
    Button* ShopPlushBtn = nullptr;
    // The screen's panels.
    Text* NotEnoughText = nullptr;
    Node* NotEnoughCan = nullptr;
    Node* NotInternetCan = nullptr;
    Node* VideoHintCan = nullptr;
    Node* VideoBtn = nullptr;
    Node* ShopCan = nullptr;
    Node* ShopNotInternet = nullptr;
    Button* videoyesbtn = nullptr;

    // One card per level from the "Lvl" template, child i of `container` for level i.
    void LoadLblBtn();

    // The screen's panels.
    void BackBtnClick();
    void NotEnoughOkBtnClick();
    void VideoBtnClick();
    void VideoHintYasBtnClick();
    void VideoHintNoButtonClick();
    void NotInternetOkBtnClick();
    void ShopPulsBtnClick();
    void ShopNotInternetOkBtn();
    // The bonus video's reward: two hints with their animation.
    void GetRewardHintAnim();

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    Task GetRequest(std::string url);
    Task GetRequest1(std::string url);
    Task WaitPlayHintAnim();
    Task WaitCloseAnim();
    void HintCountPlus();
    void HintCountPlus1();
    void grantHint();

    // Hints of a watched bonus video not yet counted up by the animation.
    int hintsOwed_ = 0;
    // "LvlCount" when the cards' locks were last brought up to date: the pager leaves cards
    // out of view inactive, so their own updates do not run.
    int locksFor_ = -1;
};

}  // namespace dw
