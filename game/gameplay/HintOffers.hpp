#pragma once
#include <string>

#include "engine/Task.hpp"

namespace dw {

class GamePlayScript;

// What leads GamePlayScript's player to more hints when none are left: the hint shop behind
// the connectivity probe, the rewarded-video offer and the no-network notices, and how those
// panels keep their closing taps off the board. The panels are the controller's fields; the
// sequences it starts belong to the controller.
class HintOffers {
public:
    explicit HintOffers(GamePlayScript& play) : play_(play) {}

    // The hint button with no hints left. It has played its click already.
    void outOfHints();
    void acceptVideo();
    void declineVideo();
    void openShop();
    void closeShopNotice();
    void shopVideo();
    void closeNoNetwork();

private:
    Task WaitFalseIsNotAnyClick();
    Task GetRequest(std::string url);
    Task GetRequest1(std::string url);

    GamePlayScript& play_;
};

}  // namespace dw
