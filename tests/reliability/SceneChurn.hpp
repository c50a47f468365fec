#pragma once
#include <random>
#include <string>
#include <vector>

#include "tests/reliability/GameDriver.hpp"

namespace dw {

class HeadlessPlatform;
class MainLoop;
class LoopbackServer;

// The scene-churn run: scene after scene of the headless game, each lived in for a moment
// with work started in it (sequences, delayed calls, probes, SDK callbacks, gestures) and
// then replaced while that work is still in flight. It keeps the books of what must come of
// that work and checks them with gtest expectations as it goes:
//   - the hint count: grants of the ad manager always land; grants of a scene (the board's
//     hint counter, the level list's reward animation) land only while their scene lives;
//   - a board won less than 2 s before it went records nothing, one left later does;
//   - no scene loads itself after it has gone;
//   - a real probe request given up by its scene closes its connection to the server.
class SceneChurn {
public:
    SceneChurn(HeadlessPlatform& platform, MainLoop& loop, LoopbackServer& silent, unsigned seed);

    // The home screen (it writes the first-run keys), then a known hint count and no level won.
    void boot();
    // One scene: loaded, lived in with work started in it, left with work in flight.
    void step();
    // Back to the home screen, every grant of the run landed, and the hint count checked.
    void finish();

private:
    static constexpr int startingHints = 1000;

    double now() const;
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    void note(const std::string& what);
    std::string trail() const;

    int pickScene();
    double dwell(int scene);
    void load(int next);
    void settleSceneWork(double end);
    void checkRealProbeGivenUp();

    void act();
    void lastMomentWork();
    void adManagerGrant();
    void sdkCallback();
    void sceneGrant(double after, bool bonus = false);
    void boardWork();
    void winBoard();
    void scriptedProbe();
    void realProbe();
    void pressSomething();
    void levelListWork();
    void halfGesture();

    HeadlessPlatform& platform_;
    MainLoop& loop_;
    GameDriver driver_;
    LoopbackServer& silent_;
    std::mt19937 random_;
    int scene_ = -1;
    bool boardTried_ = false;
    bool realProbePending_ = false;
    struct PendingWin {
        int level = -1;
        double due = 0;
    } pendingWin_;
    struct Landing {
        double due;
        bool bonus;  // the level list's reward animation for a watched bonus video
    };
    std::vector<Landing> sceneLandings_;
    std::vector<std::string> trail_;  // the last steps, for a failure's message
    long adGrants_ = 0, sceneGrants_ = 0, minLanded_ = 0, maxLanded_ = 0;
    int loads_ = 0, winsChecked_ = 0, winsRecorded_ = 0, winsDropped_ = 0, realProbes_ = 0, callbacks_ = 0,
        halfGestures_ = 0, bonusHintsHandedOver_ = 0;
};

}  // namespace dw
