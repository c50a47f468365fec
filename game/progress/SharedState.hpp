#pragma once
#include <string>

#include "engine/Run.hpp"

namespace dw {

// The run's state that more than one screen reads, kept below every screen so that each one
// reads it without pointing at another: the selected level, the size of the pack, the store
// page, and the gameplay flags the shop and the pager also touch. It is a part of the run
// (Run): each run starts with the values below and none of it is saved.
struct SharedState {
    // The current run's state.
    static SharedState& current() { return Run::current().part<SharedState>(); }

    int lvlselect = 0;      // the selected level, 0-based
    int TotalLvlCount = 0;  // published by the home screen at its creation
    std::string GameUrl;    // the store page: the build's address, set as the game is configured

    bool ishitsingle = false;     // a tap of the board is waiting to be scored
    bool isStop = false;          // the level has ended; taps no longer count
    int showAdCount = 0;          // won levels until the next paced interstitial
    bool ischeckshowad = true;    // the pacing count is still to be drawn
    bool isnotanyclick = false;   // a panel's closing tap must not reach the board
    bool isShowHintZoom = false;  // a hint has just been shown; zoom waits

    // The level in play is the one made from the player's photo, not one of the pack: it
    // gives no stars and has no next level.
    bool photoLevel = false;
    // A photo given on the command line, for the level list to make a level of.
    std::string photoPath;

    bool operator==(const SharedState&) const = default;

    // The board's four flags change only through these steps, each named after what
    // happened, so every writer of them is found here.
    static void levelStarts();     // a level opens: every flag of the board clear
    static void panelOverBoard();  // a panel opens over the board: taps refused, a waiting one dropped
    static void panelClosed();     // the panel's closing tap has passed: taps count again
    static void levelEnds();       // won or lost: the board refuses input
    static void tapWaits();        // a single tap was recognised and waits to be scored
    static void tapHandled();      // it was scored, or a new press made it void
    static void hintShown();       // the zoom snaps back while a hint is shown
    static void hintSettled();
};

}  // namespace dw
