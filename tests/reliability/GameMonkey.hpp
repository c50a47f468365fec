#pragma once
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/Handle.hpp"
#include "engine/Node.hpp"
#include "tests/reliability/GameDriver.hpp"

namespace dw {

// A restless player for the soak runs. Each move looks at the screen and does one thing a
// player could: taps differences (found or not), misses, asks for hints, pinches and pans,
// presses any button that is shown, pages the level list, and leaves through whatever the
// buttons lead to. Moves that move the game on (finding differences, the panels' next and
// retry, play and start) weigh more, so most boards reach their win or lose panel.
//
// It also stands in for the parts of the world a headless run lacks: the ad SDK answers a
// video request with its completion callback (sometimes twice, sometimes never, now and
// then unasked), and the network changes its mind between moves (answers, errors, silence,
// no reachability).
class GameMonkey {
public:
    struct Tally {
        int boards = 0;  // gameplay boards that came up
        int won = 0;
        int lost = 0;
        int moves = 0;
        int finds = 0;
        int misses = 0;
        int pinches = 0;
        int drags = 0;
        int sdkCallbacks = 0;
        std::map<std::string, int> presses;  // by handler name
    };

    GameMonkey(GameDriver& driver, unsigned seed);

    // One move, played out, and a short pause after it.
    void move();
    // Boards that reached their win or lose panel.
    int levelsFinished() const { return tally_.won + tally_.lost; }
    const Tally& tally() const { return tally_; }
    // Error lines of the game's log seen so far (the log itself is cleared as it is read).
    const std::vector<std::string>& errors() const { return errors_; }
    // The newest lines the game logged, oldest first, for a report of where it got stuck.
    const std::deque<std::string>& recentLines() const { return recent_; }
    // The game asked the device to quit (the exit panel's yes).
    bool quitRequested() const;

private:
    void moveOnBoard();
    void moveElsewhere();
    bool pressWeighted(const std::vector<Button*>& buttons);
    bool hintInReach() const;
    void pinchSomewhere();
    void dragSomewhere();
    void changeNetwork();
    void answerAdRequests();
    void readLog();
    void noteOutcome();
    int weightOf(const std::string& handler) const;
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    double between(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }

    GameDriver& driver_;
    std::mt19937 random_;
    Tally tally_;
    std::vector<std::string> errors_;
    std::deque<std::string> recent_;
    int videosAsked_ = 0;
    size_t logCursor_ = 0;
    Handle<Node> board_;         // the board of the level being played
    bool boardCounted_ = false;  // its outcome is already in the tally
};

}  // namespace dw
