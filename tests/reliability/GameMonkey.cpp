#include "tests/reliability/GameMonkey.hpp"

#include "engine/Button.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "platform/headless/HeadlessPlatform.hpp"
#include "platform/headless/HeadlessWebClient.hpp"
#include "platform/net/ScriptedReachability.hpp"

namespace dw {

namespace {
constexpr int gameplayScene = 3;
constexpr int levelSelectScene = 2;
// The level list's pager, clear of the arrows (bottom-left origin).
constexpr float pagerY = 1020;

const char* const boardPanels[] = {"WinCan",       "LoseCan", "NotEnoughCan", "NotInternetCan",
                                   "VideoHintCan", "ShopCan", "RateUsCan",    "ShopNotInternet"};
}  // namespace

GameMonkey::GameMonkey(GameDriver& driver, unsigned seed) : driver_(driver), random_(seed) {}

bool GameMonkey::quitRequested() const { return driver_.platform().device().quitRequested(); }

void GameMonkey::move() {
    readLog();
    answerAdRequests();
    if (chance(0.05)) changeNetwork();
    noteOutcome();
    if (Engine::instance().activeSceneIndex() == gameplayScene)
        moveOnBoard();
    else
        moveElsewhere();
    driver_.wait(between(0.05, 0.6));
    ++tally_.moves;
    noteOutcome();
    readLog();
}

void GameMonkey::moveOnBoard() {
    for (const char* panel : boardPanels)
        if (GameDriver::shown(panel)) {
            pressWeighted(driver_.pressableButtons());
            return;
        }
    int markers = driver_.markerCount();
    std::vector<int> unfound, found;
    for (int i = 0; i < markers; ++i) (driver_.found(i) ? found : unfound).push_back(i);
    // While the magnifier shows, only the hinted marker takes a tap and misses do not count:
    // a player whose hint points outside the zoomed view zooms out to reach it, or the board
    // never ends.
    if (GameDriver::shown("MainOriginalImg/MagnifierImg") && !hintInReach() && chance(0.5)) {
        if (Node* picture = GameDriver::find("MainOriginalImg")) {
            driver_.pinch(GameDriver::centreOf(*picture), 400, 100, between(0.2, 0.6));
            ++tally_.pinches;
            return;
        }
    }
    int roll = below(100);
    if (roll < 50 && !unfound.empty()) {
        driver_.tapMarker(unfound[static_cast<size_t>(below(static_cast<int>(unfound.size())))], chance(0.5));
        ++tally_.finds;
    } else if (roll < 54 && !found.empty()) {
        driver_.tapMarker(found[static_cast<size_t>(below(static_cast<int>(found.size())))], chance(0.5));
    } else if (roll < 62) {
        if (driver_.tapMiss()) ++tally_.misses;
    } else if (roll < 69) {
        if (driver_.press("ShowHintBtnClick")) ++tally_.presses["ShowHintBtnClick"];
    } else if (roll < 73) {
        pinchSomewhere();
    } else if (roll < 77) {
        dragSomewhere();
    } else if (roll < 80) {
        driver_.tap({static_cast<float>(below(HeadlessPlatform::screenWidth)),
                     static_cast<float>(below(HeadlessPlatform::screenHeight))});
    } else if (roll < 86) {
        pressWeighted(driver_.pressableButtons());
    } else {
        driver_.wait(between(0.3, 2.5));
    }
}

void GameMonkey::moveElsewhere() {
    int scene = Engine::instance().activeSceneIndex();
    if (scene == levelSelectScene && chance(0.15)) {
        // A swipe or a slow drag of up to most of a page, either way.
        float from = static_cast<float>(200 + below(700));
        float by = static_cast<float>(50 + below(750)) * (chance(0.5) ? 1.0f : -1.0f);
        driver_.drag({from, pagerY}, {from + by, pagerY}, between(0.1, 1.0));
        ++tally_.drags;
        return;
    }
    if (!pressWeighted(driver_.pressableButtons())) driver_.wait(0.5);
}

int GameMonkey::weightOf(const std::string& handler) const {
    static const std::map<std::string, int> weights = {
        {"playBtnClick", 12}, {"StartBtnClick", 12}, {"NextLvlLoadBtnClick", 8},    {"LoseNextBtnClick", 6},
        {"RetryBtnClick", 5}, {"NextScreen", 3},     {"PreviousScreen", 2},         {"ManuBtnClick", 2},
        {"HomeBtnClick", 2},  {"BackBtnClick", 1},   {"ExitBtnClick", 1},           {"ExitYasBtnClick", 1},
        {"ShareBtnClick", 1}, {"RateBtnClick", 1},   {"SettingSupportBtnClick", 1},
    };
    auto it = weights.find(handler);
    return it == weights.end() ? 3 : it->second;
}

bool GameMonkey::pressWeighted(const std::vector<Button*>& buttons) {
    int total = 0;
    for (Button* b : buttons) total += weightOf(GameDriver::handlerOf(*b));
    if (total == 0) return false;
    int pick = below(total);
    for (Button* b : buttons) {
        std::string handler = GameDriver::handlerOf(*b);
        pick -= weightOf(handler);
        if (pick >= 0) continue;
        ++tally_.presses[handler];
        driver_.press(*b);
        return true;
    }
    return false;
}

// The hint leaves only its marker's colliders on: whether a finger can reach that one.
bool GameMonkey::hintInReach() const {
    for (int i = 0; i < driver_.markerCount(); ++i) {
        for (bool original : {true, false}) {
            Node* m = driver_.marker(i, original);
            auto* collider = m ? m->getComponent<Collider2D>() : nullptr;
            if (collider && collider->enabled() && !driver_.found(i) && driver_.canTapMarker(i, original)) return true;
        }
    }
    return false;
}

void GameMonkey::pinchSomewhere() {
    Node* picture = GameDriver::find(chance(0.5) ? "MainOriginalImg" : "MainDifferentImg");
    if (!picture) return;
    Vec2 centre = GameDriver::centreOf(*picture) +
                  Vec2(static_cast<float>(below(400) - 200), static_cast<float>(below(300) - 150));
    float a = static_cast<float>(100 + below(300)), b = static_cast<float>(100 + below(700));
    driver_.pinch(centre, a, b, between(0.2, 1.0));
    ++tally_.pinches;
}

void GameMonkey::dragSomewhere() {
    Node* picture = GameDriver::find("MainOriginalImg");
    if (!picture) return;
    Vec2 from = GameDriver::centreOf(*picture) +
                Vec2(static_cast<float>(below(600) - 300), static_cast<float>(below(400) - 200));
    Vec2 by{static_cast<float>(below(500) - 250), static_cast<float>(below(400) - 200)};
    driver_.drag(from, from + by, between(0.05, 0.8));
    ++tally_.drags;
}

void GameMonkey::changeNetwork() {
    static const char* const modes[] = {"ok", "ok", "ok", "ok", "ok", "real", "real", "error", "error", "silent"};
    driver_.platform().web().setModeByName(modes[below(10)]);
    int r = below(20);
    driver_.platform().reachability().setByName(r < 17 ? "lan" : r < 19 ? "none" : "carrier");
}

// The SDK's side of a rewarded video: mostly watched to the end, sometimes reported twice,
// sometimes closed early (no callback); rarely a callback nobody asked for.
void GameMonkey::answerAdRequests() {
    auto send = [this](const char* message) {
        Engine::instance().sendMessage("Nimbadeck", message);
        ++tally_.sdkCallbacks;
    };
    for (; videosAsked_ > 0; --videosAsked_) {
        int r = below(10);
        if (r < 8) send("VideoAdsCallBack");
        if (r == 0) send("VideoAdsCallBack");
        if (r == 7) send("VideoAdsLoadSuccess");
        if (r == 8) send("DisableADButton");
    }
    if (chance(0.01)) send("VideoAdsCallBack");
}

// The log is cleared as it is read, so a long soak measures the game's memory and not the
// in-memory copy of every line ever written.
void GameMonkey::readLog() {
    size_t count = Log::lineCount();
    for (size_t i = logCursor_; i < count; ++i) {
        std::string line = Log::lineAt(i);
        if (line.rfind("error: ", 0) == 0) errors_.push_back(line);
        // The pan's own lines, one a frame, would push out what led there.
        if (line.rfind("drg time", 0) == 0 || line == "drag touch") continue;
        recent_.push_back(line);
        if (recent_.size() > 40) recent_.pop_front();
        if (line == "Show RewardAdVideo Ad") ++videosAsked_;
    }
    logCursor_ = count;
    // A line another thread wrote since the count stays for the next read.
    if (Log::lineCount() == count) {
        Log::clear();
        logCursor_ = 0;
    }
}

void GameMonkey::noteOutcome() {
    Node* board =
        Engine::instance().activeSceneIndex() == gameplayScene ? GameDriver::find("MainOriginalImg") : nullptr;
    if (!board) return;
    if (board_.get() != board) {
        board_ = board->handle();
        boardCounted_ = false;
        ++tally_.boards;
    }
    if (boardCounted_) return;
    if (GameDriver::shown("WinCan")) {
        ++tally_.won;
        boardCounted_ = true;
    } else if (GameDriver::shown("LoseCan")) {
        ++tally_.lost;
        boardCounted_ = true;
    }
}

}  // namespace dw
