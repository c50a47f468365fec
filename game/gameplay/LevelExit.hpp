#pragma once
#include <string>

#include "engine/Task.hpp"

namespace dw {

class GamePlayScript;

// The ways out of a level for GamePlayScript: the buttons that leave it, with the
// interstitial on the way, the rating prompt that may stop one of them once, and the notice
// for a next level not yet open. The panels it reads are the controller's fields; the
// sequences it starts belong to the controller, so they die with the scene.
class LevelExit {
public:
    explicit LevelExit(GamePlayScript& play) : play_(play) {}

    void next();
    void nextAfterLoss();
    void retry();
    void menu();
    void home();
    // Leaving mid-level keeps the differences found so far when they beat the saved best.
    void back(int finds);
    void closeNotEnoughStars();
    void rateLater();
    void rateNoThanks();
    void rateNow();

private:
    bool nextLevelOpen();
    bool ratingPromptStops(const char* button);
    void continueAfterRating();
    void showNotEnoughStars();
    static void reload();
    Task waitNext(bool won);
    Task WaitWinNext();
    Task WaitLoseNext();
    Task WaitRetry();
    Task WaitManuBtn();
    Task WaitHome();

    GamePlayScript& play_;
    // The button the rating prompt stopped, carried on after it closes.
    std::string isclickbtn;
};

}  // namespace dw
