#pragma once
#include <string>
#include <vector>

#include "engine/Button.hpp"
#include "engine/Component.hpp"
#include "engine/Node.hpp"
#include "engine/Resources.hpp"
#include "engine/Text.hpp"
#include "game/gameplay/BoardPictures.hpp"
#include "game/gameplay/HintOffers.hpp"
#include "game/gameplay/LevelExit.hpp"
#include "game/progress/SharedState.hpp"

namespace dw {

// Plays one level: builds the board of the selected level, scores taps on it and ends the
// level after eight finds or three misses. The board's set-up (LevelBoard), the hint's
// magnifiers (Magnifiers), the ways out of the level (LevelExit) and the offers of more hints
// (HintOffers) are its collaborators; its handlers keep their names and hand the work over.
class GamePlayScript : public Component {
public:
    Node* MainOriginalImg = nullptr;
    Node* MainDifferentImg = nullptr;
    Node* WinCan = nullptr;
    Node* LoseCan = nullptr;
    Node* NotEnoughCan = nullptr;
    Node* NotInternetCan = nullptr;
    Node* VideoHintCan = nullptr;
    Node* ShopCan = nullptr;
    Node* MagnifierImg = nullptr;
    Node* MagnifierImg2 = nullptr;
    Node* RateUsCan = nullptr;
    Node* ShopNotInternet = nullptr;
    Text* TopLvlText = nullptr;
    Text* TopTipsText = nullptr;
    Text* WinLvlText = nullptr;
    Node* WinStars = nullptr;
    Text* NotEnoughMsgText = nullptr;
    Node* TopHeartObj = nullptr;
    Node* MainDotObj = nullptr;
    Sprite HeartRed;
    Sprite HeartWhite;
    Sprite DotBlack;
    Sprite Dotwhite;
    Button* Showhinbutton = nullptr;
    Button* shopPlusBtn = nullptr;
    std::vector<Node*> WinButton;
    std::vector<Node*> LoseButton;
    // The overlays above the two pictures where a lost level outlines what was missed.
    Node* MissedOriginalImg = nullptr;
    Node* MissedDifferentImg = nullptr;

    void ShowHintBtnClick();
    void ShowHintFinal();

    // Leaving a level.
    void NextLvlLoadBtnClick();
    void LoseNextBtnClick();
    void RetryBtnClick();
    void ManuBtnClick();
    void HomeBtnClick();
    void BackBtnClick();
    void NotEnoughOkBtnClick();
    void RatUsLaterBtnClick();
    void RateUsNothanksBtnclick();
    void RateusRateNowBtnClick();

    // Offers that lead to more hints.
    void VideoHintYasBtnClick();
    void VideoHintNoButtonClick();
    void ShopPulsBtnClick();
    void ShopNotInternetOkBtn();
    void ShopVideobuttonclick();
    void NotInternetOkBtnClick();

    void awake() override;
    void start() override;
    void update() override;

private:
    void LoadAndSetMainImag();
    void labelStep();

    // Taps and scoring.
    void picturesStep();
    void tapStep();
    void miss(Vec2 tap);
    void markerHit(Node* marker, Vec2 tap);
    void score();
    void closeHint();

    // Outcome.
    Task WaitWinCanTrue();
    Task WaitLoseCanTrue();
    void photoLevelEnds(bool won);

    // Hints.
    Task waitFalseShowHint();
    void HintCountPlus();
    void HintCountPlus1();

    LevelExit exit_{*this};
    HintOffers offers_{*this};
    std::string hitobjname;
    int winCount = 0;
    int losecount = 3;
    bool picturesMissing_ = false;       // the board's pictures are not both here
    bool noNetworkForPictures_ = false;  // the notice is up because they could not be fetched
    BoardPictures::State picturesState_ = BoardPictures::State::Here;
};

}  // namespace dw
