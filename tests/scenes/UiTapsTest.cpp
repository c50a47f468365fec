// A press or release that the UI took is never a tap of the board. Every button that can sit
// over a picture is pressed in the headless game: the hint shop's back and video buttons on
// both ways into the shop (the plus button, and the hint button with no hints left), every
// gameplay panel's buttons, and the buttons of the top and bottom bars. None may cost a
// heart, play the miss sound, vibrate or leave a miss mark.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "engine/Button.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Image.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/SavedKeys.hpp"
#include "platform/headless/HeadlessPlatform.hpp"
#include "platform/headless/HeadlessWebClient.hpp"

namespace dw {
namespace {

enum class Route { None, PlusButton, HintButtonWithNoHints, ShownPanel };

struct Case {
    Route route;
    std::string panel;   // shown before the press ("" for a bar's button)
    std::string button;  // the node pressed
};

std::string routeName(Route r);

void PrintTo(const Case& c, std::ostream* os) { *os << routeName(c.route) << ", " << c.button; }

std::string routeName(Route r) {
    switch (r) {
        case Route::None:
            return "on the board";
        case Route::PlusButton:
            return "shop opened by the plus button";
        case Route::HintButtonWithNoHints:
            return "shop opened by the hint button with no hints";
        case Route::ShownPanel:
            return "panel shown";
    }
    return "";
}

void collect(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (int i = 0; i < n->childCount(); ++i) collect(n->child(i), out);
}

int missMarks() {
    std::vector<Node*> nodes;
    for (auto& r : Engine::instance().roots()) collect(r.get(), nodes);
    int marks = 0;
    for (Node* n : nodes) marks += n->name().rfind("WrongImg", 0) == 0;
    return marks;
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (Route r : {Route::PlusButton, Route::HintButtonWithNoHints})
        for (const char* b : {"ShopBackBtn", "RewardVideoBtn"}) out.push_back({r, "ShopCan", b});
    const std::vector<std::pair<std::string, std::vector<std::string>>> panels = {
        {"WinCan", {"WinHomeBtn", "WinRetryBtn", "WinNextBtn", "WinMenuBtn"}},
        {"LoseCan", {"LoseMenuBtn", "LoseRetryBtn", "LoseNextBtn"}},
        {"NotEnoughCan", {"NotEnoughOkBtn"}},
        {"NotInternetCan", {"NotInternetOkBtn"}},
        {"VideoHintCan", {"VideoHintNoBtn", "VideoHintYesBtn"}},
        {"RateUsCan", {"RateNowBtn", "RateLaterBtn", "RateNoThanksBtn"}},
        {"ShopNotInternet", {"ShopNotInternetOkBtn"}},
        {"ShopCan", {"ShopBackBtn", "RewardVideoBtn"}},
    };
    for (auto& [panel, buttons] : panels)
        for (auto& b : buttons) out.push_back({Route::ShownPanel, panel, b});
    for (const char* b : {"BackBtn", "shopPlusBtn", "Showhinbutton", "ShopVideoBtn"})
        out.push_back({Route::None, "", b});
    return out;
}

class UiTapsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        ASSERT_TRUE(platform.ready()) << platform.error();
        loop = std::make_unique<MainLoop>(platform);
        Game::configure(Game::optionsFromArguments({}));
        platform.web().setMode(HeadlessWebClient::Mode::Ok);
        Engine::instance().loadSceneNow(1);  // the first-run keys
        loop->step();
        PlayerPrefs::setInt(SavedKeys::TipsCount, 3);
        SharedState::current().lvlselect = 0;
        Engine::instance().loadSceneNow(3);
        loop->frames(2);
    }
    void TearDown() override { loop.reset(); }

    static Node* node(const std::string& name) { return Engine::instance().find(name); }

    // Taps the node's centre, which must be the top-most target there, and plays the tap out.
    void tap(const std::string& name) {
        Node* n = node(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_TRUE(n->activeInHierarchy()) << name << " is not shown";
        Rect r = EventSystem::screenRect(*n);
        Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
        Node* top = EventSystem::raycast(centre);
        bool onTop = false;
        for (Node* t = top; t; t = t->parent()) onTop = onTop || t == n;
        ASSERT_TRUE(onTop) << name << " is under " << (top ? top->name() : "nothing");
        platform.input().tap(centre);
        while (platform.input().busy()) loop->step();
    }

    HeadlessPlatform platform;
    std::unique_ptr<MainLoop> loop;
};

TEST_P(UiTapsTest, APressOnAButtonIsNeverATapOfTheBoard) {
    const Case& c = GetParam();
    SCOPED_TRACE(routeName(c.route) + ", " + c.button);
    if (c.route == Route::PlusButton) {
        tap("shopPlusBtn");
    } else if (c.route == Route::HintButtonWithNoHints) {
        PlayerPrefs::setInt(SavedKeys::TipsCount, 0);
        tap("Showhinbutton");
    } else if (c.route == Route::ShownPanel) {
        node(c.panel)->setActive(true);
    }
    loop->frames(30);  // the probe answers, the panel has arrived
    if (!c.panel.empty()) {
        ASSERT_TRUE(node(c.panel)->activeInHierarchy()) << c.panel;
    }
    size_t soundsBefore = platform.audio().starts().size();
    int vibrationsBefore = platform.device().vibrations();
    auto* game = node("GamePlayController")->getComponent<GamePlayScript>();
    std::vector<std::string> hearts;
    for (int i = 0; i < 3; ++i) hearts.push_back(game->TopHeartObj->child(i)->getComponent<Image>()->sprite.name);

    tap(c.button);
    bool stillPlaying = Engine::instance().activeSceneIndex() == 3 && node("GamePlayController") &&
                        node("GamePlayController")->getComponent<GamePlayScript>() == game;
    if (stillPlaying) {
        EXPECT_FALSE(SharedState::current().ishitsingle) << "the board saw a tap";
    }
    // A tap the board kept pending would be scored once the panel's 0.3 s are over.
    for (int f = 0; f < 40 && stillPlaying; ++f) {
        loop->step();
        stillPlaying = node("GamePlayController") && node("GamePlayController")->getComponent<GamePlayScript>() == game;
    }
    for (size_t i = soundsBefore; i < platform.audio().starts().size(); ++i)
        EXPECT_EQ(platform.audio().starts()[i].clip.find("wrongdiff"), std::string::npos) << "the miss sound played";
    EXPECT_EQ(platform.device().vibrations(), vibrationsBefore) << "the device vibrated";
    if (stillPlaying) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(game->TopHeartObj->child(i)->getComponent<Image>()->sprite.name, hearts[static_cast<size_t>(i)])
                << "heart " << i << " was lost";
        EXPECT_EQ(missMarks(), 0) << "a miss mark was left";
    }
}

std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    const char* route[] = {"Bar", "Plus", "NoHints", "Shown"};
    return std::string(route[static_cast<int>(info.param.route)]) + "_" + info.param.panel + "_" + info.param.button;
}

INSTANTIATE_TEST_SUITE_P(EveryButtonOverThePictures, UiTapsTest, ::testing::ValuesIn(cases()), caseName);

}  // namespace
}  // namespace dw
