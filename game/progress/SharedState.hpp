#pragma once
#include <string>

namespace dw {

// The run's state that more than one screen reads, kept below every screen so that each one
// reads it without pointing at another: the selected level, the size of the pack, the store
// page, and the gameplay flags the shop and the pager also touch. The controllers keep their
// own names for these (ScrollSnapRect::lvlselect, HomeManagerScript::TotalLvlCount,
// GamePlayScript::isStop, ...): each of those is this state, under the name the game has
// always used. None of it is saved; reset() gives the values a run starts with.
struct SharedState {
    static inline int lvlselect = 0;      // the selected level, 0-based
    static inline int TotalLvlCount = 0;  // published by the home screen at its creation
    static inline std::string GameUrl;    // the store page: the build's address, set as the game is configured

    static inline bool ishitsingle = false;     // a tap of the board is waiting to be scored
    static inline bool isStop = false;          // the level has ended; taps no longer count
    static inline int showAdCount = 0;          // won levels until the next paced interstitial
    static inline bool ischeckshowad = true;    // the pacing count is still to be drawn
    static inline bool isnotanyclick = false;   // a panel's closing tap must not reach the board
    static inline bool isShowHintZoom = false;  // a hint has just been shown; zoom waits

    // The level in play is the one made from the player's photo, not one of the pack: it
    // gives no stars and has no next level.
    static inline bool photoLevel = false;
    // A photo given on the command line, for the level list to make a level of.
    static inline std::string photoPath;

    static void reset();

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
