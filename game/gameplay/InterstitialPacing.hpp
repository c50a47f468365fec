#pragma once

namespace dw {

// When a finished level shows a full-screen ad. A won level counts down
// SharedState::showAdCount and shows one when the count has run out; a lost level shows
// one every time.
class InterstitialPacing {
public:
    // The count a run starts with, drawn once (at the first level of the run).
    static void startRun();
    // A won level: one more win; shows the ad and draws a new count when it is due.
    static void countWin();
    static void paced();
    static void unpaced();
};

}  // namespace dw
