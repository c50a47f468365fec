#include "tests/reliability/SceneChurn.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/MainLoop.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/levelselect/LevelSelectionManager.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "platform/headless/HeadlessPlatform.hpp"
#include "platform/headless/HeadlessWebClient.hpp"
#include "tests/reliability/LoopbackServer.hpp"

namespace dw {

namespace {
constexpr double frame = 1.0 / 60;
// How far a landing may sit from its nominal time: a resumption waits for the first frame at
// or after its due time, and a chain of two waits can add a frame each.
constexpr double early = 3 * frame;
constexpr double late = 5 * frame;
constexpr int levelCount = 310;

// Handlers that change the scene by themselves (the churn makes every load itself), and the
// hint button, which spends from the count the churn keeps the books of.
const char* const avoidedHandlers[] = {"playBtnClick",     "StartBtnClick",   "BackBtnClick", "NextLvlLoadBtnClick",
                                       "LoseNextBtnClick", "RetryBtnClick",   "ManuBtnClick", "HomeBtnClick",
                                       "ExitYasBtnClick",  "ShowHintBtnClick"};

template <class T>
T* findComponent(Node* n) {
    if (auto* c = n->getComponent<T>()) return c;
    for (int i = 0; i < n->childCount(); ++i)
        if (T* c = findComponent<T>(n->child(i))) return c;
    return nullptr;
}

template <class T>
T* findComponent() {
    for (auto& root : Engine::instance().roots())
        if (T* c = findComponent<T>(root.get())) return c;
    return nullptr;
}

bool avoided(const std::string& handler) {
    for (const char* h : avoidedHandlers)
        if (handler == h) return true;
    return false;
}
}  // namespace

SceneChurn::SceneChurn(HeadlessPlatform& platform, MainLoop& loop, LoopbackServer& silent, unsigned seed)
    : platform_(platform), loop_(loop), driver_(platform, loop), silent_(silent), random_(seed) {}

void SceneChurn::boot() {
    Engine::instance().loadSceneNow(1);  // the home screen writes the first-run keys
    loop_.step();
    PlayerPrefs::setInt("TipsCount", startingHints);
    for (int level = 0; level < levelCount; ++level) PlayerPrefs::setInt("LCoin" + std::to_string(level), 0);
    scene_ = 1;
}

// One scene: loaded, lived in for a while with work started in it, then replaced.
void SceneChurn::step() {
    int next = pickScene();
    load(next);
    double until = now() + dwell(next);
    while (now() < until) {
        if (chance(0.08))
            act();
        else
            loop_.step();
    }
    EXPECT_EQ(Engine::instance().activeSceneIndex(), scene_)
        << "scene " << scene_ << " was replaced by nothing the churn did; the churn's last steps:" << trail();
    if (chance(0.6)) lastMomentWork();
}

void SceneChurn::finish() {
    load(1);
    loop_.frames(180);  // every grant of the run has landed by now
    int hints = PlayerPrefs::getInt("TipsCount");
    long base = startingHints + 2 * adGrants_;
    std::printf(
        "churn: %d loads, %ld ad-manager grants, %ld scene grants (%ld..%ld landed), %d board wins checked "
        "(%d recorded, %d dropped with their board), %d real probes given up, %d SDK callbacks, %d half gestures\n",
        loads_, adGrants_, sceneGrants_, minLanded_, maxLanded_, winsChecked_, winsRecorded_, winsDropped_, realProbes_,
        callbacks_, halfGestures_);
    // A bonus video reported while the level list is up is granted by the list's own
    // animation, which dies with the list: leaving within 1.4 s loses those hints.
    std::printf("churn: bonus-video hints counted when the level list went before they landed: %d\n",
                bonusHintsHandedOver_);
    EXPECT_GE(hints, base + minLanded_) << "a grant that had to land did not";
    EXPECT_LE(hints, base + maxLanded_) << "a grant ran after its scene had gone";
}

// The last steps, for a failure's message.
void SceneChurn::note(const std::string& what) {
    char at[32];
    std::snprintf(at, sizeof at, "\n  %.3f s: ", now());
    trail_.push_back(at + what);
    if (trail_.size() > 16) trail_.erase(trail_.begin());
}

std::string SceneChurn::trail() const {
    std::string out;
    for (const std::string& t : trail_) out += t;
    return out;
}

int SceneChurn::pickScene() {
    static const int weights[] = {1, 2, 3, 4};
    int pick = below(10);
    for (int s = 0; s < 4; ++s)
        if ((pick -= weights[s]) < 0) return s;
    return 3;
}

double SceneChurn::dwell(int scene) {
    // Often only a few frames; the splash never long enough for its own 4.5 s timer; a board
    // sometimes long enough for a win to be recorded 2 s after it.
    if (chance(0.2)) return frame * (1 + below(4));
    double longest = scene == 0 ? 4.2 : scene == 3 ? 4.0 : 3.0;
    return std::uniform_real_distribution<double>(0.05, longest)(random_);
}

void SceneChurn::load(int next) {
    if (next == 3) SharedState::current().lvlselect = below(levelCount);
    note("load scene " + std::to_string(next));
    Engine::instance().loadScene(next);
    // A callback may reach the bridge after the load was asked for, within the old scene's
    // last frame.
    if (chance(0.2)) sdkCallback();
    loop_.step();
    ++loads_;
    settleSceneWork(now());
    scene_ = next;
    ASSERT_EQ(Engine::instance().activeSceneIndex(), next);
    boardTried_ = false;
    if (realProbePending_) checkRealProbeGivenUp();
    platform_.web().setMode(HeadlessWebClient::Mode::Silent);
}

// The old scene ended at `end`: its own grants landed if they were due before then, and a
// bonus video's hints always land (the ones its animation still owed are counted when the
// level list goes).
void SceneChurn::settleSceneWork(double end) {
    for (const Landing& l : sceneLandings_) {
        if (l.bonus || l.due + late < end) ++minLanded_;
        if (l.bonus || l.due - early < end) ++maxLanded_;
        if (l.bonus && l.due - early >= end) ++bonusHintsHandedOver_;
    }
    sceneLandings_.clear();
    if (pendingWin_.level >= 0) {
        int stars = PlayerPrefs::getInt("LCoin" + std::to_string(pendingWin_.level));
        if (pendingWin_.due + late < end) {
            EXPECT_EQ(stars, 8) << "level " << pendingWin_.level << " was won 2 s before its board went";
            ++winsChecked_;
            ++winsRecorded_;
        } else if (pendingWin_.due - early > end) {
            EXPECT_EQ(stars, 0) << "level " << pendingWin_.level << " recorded a win after its board had gone";
            ++winsChecked_;
            ++winsDropped_;
        }
        pendingWin_.level = -1;
    }
}

void SceneChurn::checkRealProbeGivenUp() {
    realProbePending_ = false;
    ++realProbes_;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (silent_.openConnections() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(silent_.openConnections(), 0) << "the probe's request outlived its scene";
}

void SceneChurn::act() {
    // Most boards get won at some point of their life, early or late.
    if (scene_ == 3 && !boardTried_ && chance(0.4)) {
        winBoard();
        return;
    }
    switch (below(6)) {
        case 0:
            adManagerGrant();
            break;
        case 1:
            sdkCallback();
            break;
        case 2:
            boardWork();
            break;
        case 3:
            scriptedProbe();
            break;
        case 4:
            pressSomething();
            break;
        default:
            levelListWork();
            break;
    }
}

void SceneChurn::adManagerGrant() {
    ASSERT_NE(HeyzapAdManagerScript::instance(), nullptr);
    HeyzapAdManagerScript::instance()->GetRewardHintAnim();
    ++adGrants_;
    note("ad manager grant");
}

// A watched video reported by the SDK, for whatever kind the last request named.
void SceneChurn::sdkCallback() {
    static const char* const kinds[] = {"ShowHintVideo", "RewardVideo", "BonusVideo", "", "BonusVideo"};
    HeyzapAdManagerScript* ads = HeyzapAdManagerScript::instance();
    ASSERT_NE(ads, nullptr);
    ads->RewardStr = kinds[below(5)];
    if (ads->RewardStr == "ShowHintVideo" || ads->RewardStr == "RewardVideo") {
        ++adGrants_;
    } else if (ads->RewardStr == "BonusVideo") {
        if (LevelSelectionManager::levelmanger().get()) {
            sceneGrant(0.8, true);
            sceneGrant(1.4, true);
        } else {
            ++adGrants_;
        }
    }
    note("SDK callback for \"" + ads->RewardStr + "\"");
    Engine::instance().sendMessage("Nimbadeck", "VideoAdsCallBack");
    ++callbacks_;
    // The same video reporting twice grants nothing more.
    if (chance(0.3)) {
        Engine::instance().sendMessage("Nimbadeck", "VideoAdsCallBack");
        ++callbacks_;
    }
}

void SceneChurn::sceneGrant(double after, bool bonus) {
    sceneLandings_.push_back({now() + after, bonus});
    ++sceneGrants_;
}

void SceneChurn::boardWork() {
    if (scene_ != 3) return;
    switch (below(3)) {
        case 0:
            if (auto* board = findComponent<GamePlayScript>()) {
                board->ShowHintFinal();
                note("board hint counter");
                sceneGrant(0.5);
                sceneGrant(1.0);
            }
            break;
        case 1:
            winBoard();
            break;
        default:
            note("miss");
            driver_.tapMiss();
            break;  // its mark is destroyed 2 s later, or with the scene
    }
}

// Finds every difference of a board not won before; the win is recorded 2 s later.
void SceneChurn::winBoard() {
    if (boardTried_) return;
    boardTried_ = true;
    int level = SharedState::current().lvlselect;
    if (PlayerPrefs::getInt("LCoin" + std::to_string(level)) != 0 || driver_.markerCount() != 8) return;
    for (int tries = 0; tries < 16; ++tries) {
        int unfound = -1;
        for (int i = 0; i < 8 && unfound < 0; ++i)
            if (!driver_.found(i)) unfound = i;
        if (unfound < 0) break;
        bool original = chance(0.5);
        note("tap marker " + std::to_string(unfound) + (original ? "" : " of the changed picture"));
        driver_.tapMarker(unfound, original);
    }
    for (int i = 0; i < 8; ++i)
        if (!driver_.found(i)) return;
    pendingWin_ = {level, now() + 2.0};
    note("board of level " + std::to_string(level) + " won");
}

void SceneChurn::scriptedProbe() {
    if (scene_ == 0) return;
    bool silent = chance(0.5);
    platform_.web().setMode(silent ? HeadlessWebClient::Mode::Silent : HeadlessWebClient::Mode::Ok);
    note(std::string("scripted probe, ") + (silent ? "silent" : "ok"));
    driver_.press(scene_ == 1 ? "ShopBtnClick" : "ShopPulsBtnClick");
}

void SceneChurn::pressSomething() {
    std::vector<Button*> safe;
    for (Button* b : driver_.pressableButtons())
        if (!avoided(GameDriver::handlerOf(*b))) safe.push_back(b);
    if (safe.empty()) return;
    Button* b = safe[static_cast<size_t>(below(static_cast<int>(safe.size())))];
    note("press " + GameDriver::handlerOf(*b));
    driver_.press(*b);
}

void SceneChurn::levelListWork() {
    if (scene_ != 2) return;
    if (chance(0.5)) {
        const char* arrow = chance(0.5) ? "NextScreen" : "PreviousScreen";
        note(std::string("press ") + arrow);
        driver_.press(arrow);
    } else {
        // Far enough to be a drag: a press that barely moves is a tap on a card, which
        // starts its level.
        float from = static_cast<float>(200 + below(700));
        float by = static_cast<float>(60 + below(400)) * (chance(0.5) ? 1.0f : -1.0f);
        note("drag the pager by " + std::to_string(static_cast<int>(by)));
        driver_.drag({from, 1020}, {from + by, 1020}, 0.1 + 0.1 * below(6));
    }
}

// Work started in the scene's very last frames, still running when the load comes.
void SceneChurn::lastMomentWork() {
    switch (below(6)) {
        case 0:
            adManagerGrant();
            break;
        case 1:
            sdkCallback();
            break;
        case 2:
            boardWork();
            break;
        case 3:
            realProbe();
            break;
        case 4:
            halfGesture();
            break;
        default:
            realProbe();
            break;
    }
}

// A real request to the server that never answers, out when the scene goes.
void SceneChurn::realProbe() {
    if (scene_ == 0) return;
    platform_.web().setMode(HeadlessWebClient::Mode::Real);
    int before = silent_.accepted();
    if (!driver_.press(scene_ == 1 ? "ShopBtnClick" : "ShopPulsBtnClick")) return;
    if (!platform_.web().realRequestPending()) return;  // the button was still busy with an earlier probe
    // The connection is made on the client's own thread; the scene goes once it is there.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (silent_.accepted() == before && std::chrono::steady_clock::now() < deadline) loop_.step();
    ASSERT_GT(silent_.accepted(), before) << "the probe never reached the loopback server";
    realProbePending_ = true;
    note("real probe out");
}

// A drag or pinch whose first half plays here and whose second half lands in the next
// scene.
void SceneChurn::halfGesture() {
    Vec2 at{static_cast<float>(100 + below(880)), static_cast<float>(300 + below(1300))};
    if (chance(0.5))
        platform_.input().drag(at, at + Vec2(static_cast<float>(below(400) - 200), 0), 0.4);
    else
        platform_.input().pinch(at, 200, 500, 0.4);
    int frames = 1 + below(12);
    note("half gesture, " + std::to_string(frames) + " of 24 frames");
    loop_.frames(frames);
    ++halfGestures_;
}

double SceneChurn::now() const { return Engine::instance().time(); }

}  // namespace dw
