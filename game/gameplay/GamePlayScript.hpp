#pragma once
#include <string>
#include <vector>

#include "engine/Button.hpp"
#include "engine/Component.hpp"
#include "engine/Node.hpp"
#include "engine/Resources.hpp"
#include "engine/Text.hpp"

namespace dw {

// Plays one level: builds the board of the selected level, scores taps on it and ends the
// level after eight finds or three misses.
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

    static inline bool ishitsingle = false;
    static inline bool isStop = false;
    static inline int showAdCount = 0;
    static inline bool ischeckshowad = true;
    static inline bool isnotanyclick = false;
    static inline bool isShowHintZoom = false;

    void ShowHintBtnClick();
    void ShowHintFinal();

    // The pictures of a level, by resource name; prefetching them when the player asks for a
    // level hides their decoding behind the exit animation.
    static std::vector<std::string> pictureNames(int level);
    static void prefetchLevel(int level);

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
    void buildMarker(Node* picture, int index, int x, int y, int w, int h);
    void labelStep();

    // Taps and scoring.
    void tapStep();
    void miss(Vec2 tap);
    void markerHit(Node* marker, Vec2 tap);
    void score();
    void closeHint();
    void fire(Node* node, const char* trigger);

    // Outcome.
    Task WaitWinCanTrue();
    Task WaitLoseCanTrue();
    void bestResultUpdate();

    // Hints.
    Task waitFalseShowHint();
    void HintCountPlus();
    void HintCountPlus1();
    void setMarkerColliders(bool enabled);
    void placeMagnifiers(Node* picked);

    // Navigation.
    bool ratingPromptStops(const char* button);
    void continueAfterRating();
    void showNotEnoughStars();
    static void pacedInterstitial();
    static void unpacedInterstitial();
    void reload();
    Task WaitWinNext();
    Task WaitLoseNext();
    Task WaitRetry();
    Task WaitManuBtn();
    Task WaitHome();

    // Offers.
    void outOfHints();
    Task WaitFalseIsNotAnyClick();
    Task GetRequest(std::string url);
    Task GetRequest1(std::string url);

    std::string hitobjname;
    int winCount = 0;
    int losecount = 3;
    std::string isclickbtn;
};

}  // namespace dw
