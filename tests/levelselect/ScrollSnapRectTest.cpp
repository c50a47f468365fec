// The pager on a bare scroll area: page layout, snap animation, wrap-around, nearest page,
// page-selection icons and a pager without pages. Drags and swipes through the real input
// path are the levelselect_* scenarios.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/AudioSource.hpp"
#include "engine/Camera.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Image.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/MemorySettingsStore.hpp"
#include "engine/Node.hpp"
#include "engine/ScrollRect.hpp"
#include "engine/Services.hpp"
#include "engine/Text.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/progress/SoundManager.hpp"
#include "game/shell/HomeManagerScript.hpp"
#include "platform/headless/RecordingAudioDevice.hpp"
#include "tests/support/TestWorld.hpp"

namespace dw {
namespace {

// Holds one simulated run in `world`, with raw pointers to the nodes build() made in it. Those
// pointers are good only until the world is reset or replaced, so a case that starts another run
// has to call build() again before using them. The order is SetUp(), stored settings, build(),
// extra pager fields, then the first frame(), in which the pager sets itself up from them.
class PagerTest : public ::testing::Test {
protected:
    // A fresh run each time, so a table's case can start one of its own.
    void SetUp() override {
        Log::setEchoToStderr(false);
        Log::clear();
        // emplace() destroys a world that is still there before making the new one, so a case may
        // call SetUp() again after the framework has already done so.
        world.emplace();
        SharedState::current().lvlselect = 0;
    }
    void TearDown() override {
        // Resetting an empty optional does nothing, so the framework's own TearDown() can follow a
        // case's explicit one. The shared state is put back by hand to keep page counts out of
        // later tests.
        world.reset();
        SharedState::current().TotalLvlCount = 0;
        SharedState::current().lvlselect = 0;
    }

    // A scroll area of the given size holding `pages` cards, each with a lock overlay as its
    // first child, and the pager on it; the number of levels is the number of pages. The
    // pager sets itself up in the first frame().
    void build(int pages, Vec2 size = {1080, 700}, bool vertical = false) {
        SharedState::current().TotalLvlCount = pages;
        Engine& e = Engine::instance();
        e.beginBuild();
        Node& sound = e.createRoot("SoundManager");
        SoundManager& sm = sound.addComponent<SoundManager>();
        sm.As1 = &sound.createChild("As1").addComponent<AudioSource>();
        sm.Click = {"Sounds/Click"};
        Node& canvas = e.createRoot("Canvas");
        canvas.setLocalScale({Camera::canvasScale(), Camera::canvasScale(), 1});
        canvas.setSizeDelta({1080, 1920});
        view = &canvas.createChild("View");
        view->setSizeDelta(size);
        view->addComponent<Image>().color = Color(1, 1, 1, 0);
        container = &view->createChild("container");
        for (int i = 0; i < pages; ++i) {
            Node& page = container->createChild("Page" + std::to_string(i));
            // The cards are narrower than the default view, so a spacing of 1080 between pages
            // shows that it comes from the view's size and not from the cards.
            page.setSizeDelta({740, 542});
            page.addComponent<Image>();
            page.createChild("Lock");
        }
        scroll = &view->addComponent<ScrollRect>();
        scroll->content = container;
        scroll->horizontal = !vertical;
        scroll->vertical = vertical;
        scroll->inertia = false;
        pager = &view->addComponent<ScrollSnapRect>();
        pager->LvlText = &canvas.createChild("LvlText").addComponent<Text>();
        e.endBuild();
    }
    void frame() { world->frame(); }
    // Counts by clip name, which must stay the same as the one build() gives to the sound
    // manager's Click.
    int clicks() {
        const auto& starts = world->audio().starts();
        return static_cast<int>(
            std::count_if(starts.begin(), starts.end(), [](const auto& s) { return s.clip == "Sounds/Click"; }));
    }
    // The container moves against its pages: a page placed at -1080 is centred in the view when
    // the container is at 1080.
    float x() const { return container->anchoredPosition().x; }
    static bool logged(const std::string& line) {
        auto lines = Log::lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::optional<TestWorld> world;
    Node* view = nullptr;
    Node* container = nullptr;
    ScrollRect* scroll = nullptr;
    ScrollSnapRect* pager = nullptr;
};

TEST_F(PagerTest, PagesSitSideBySideAtPositionsHalvedInIntegersAndItOpensOnTheSavedPage) {
    struct Case {
        Vec2 size;
        int pages;
        bool vertical;
        int selectPage;
        std::vector<float> placements;  // along the paging axis
        float containerLength;
        int opensOn;
    };
    // For two pages of 1081 the container is 2162 long; half of that is 1081 and half a page is
    // 540, so page 0 sits at 540 - 1081 = -541 and page 1 at 540. Vertical pages run from the top
    // down: 2004 / 2 - 501 / 2 = 1002 - 250 = 752, then 501 less for each page. The saved pages 5
    // and -3 are out of range and open on the nearest end.
    const Case cases[] = {
        {{1080, 700}, 3, false, 1, {-1080, 0, 1080}, 3240, 1},
        // The width is truncated, then every half of it: 1081.7 pages 1081 wide.
        {{1081.7f, 700}, 3, false, 0, {-1081, 0, 1081}, 3243, 0},
        {{1081, 700}, 2, false, 5, {-541, 540}, 2162, 1},
        {{700, 501}, 4, true, -3, {752, 251, -250, -751}, 2004, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        // Has to be stored before frame(), because the pager chooses its opening page while
        // setting itself up.
        world->store().setInt("SelectPage", c.selectPage);
        build(c.pages, c.size, c.vertical);
        frame();
        std::string where =
            std::to_string(c.pages) + " pages of " + std::to_string(c.size.x) + " x " + std::to_string(c.size.y);
        for (int i = 0; i < c.pages; ++i) {
            Vec2 at = container->child(i)->anchoredPosition();
            EXPECT_EQ(c.vertical ? at.y : at.x, c.placements[static_cast<size_t>(i)]) << where << ", page " << i;
            EXPECT_EQ(c.vertical ? at.x : at.y, 0) << where << ", page " << i;
        }
        Vec2 size = container->sizeDelta();
        EXPECT_EQ(c.vertical ? size.y : size.x, c.containerLength) << where;
        EXPECT_EQ(c.vertical ? size.x : size.y, 0) << where;
        // An odd page size leaves the content half a unit short of the view's edge at the
        // ends, which the scroll area's elasticity then closes: the start is within that.
        Vec2 at = container->anchoredPosition();
        EXPECT_NEAR(c.vertical ? at.y : at.x, -c.placements[static_cast<size_t>(c.opensOn)], 0.5f) << where;
        EXPECT_EQ(pager->currentPage(), c.opensOn) << where;
        EXPECT_EQ(SharedState::current().lvlselect, c.opensOn) << where;
        // The label counts from one, the page index from zero.
        EXPECT_EQ(pager->LvlText->text, std::to_string(c.opensOn + 1)) << where;
        EXPECT_EQ(clicks(), 0) << where;
        TearDown();
    }
}

// Page 0 rests at 1080 and page 2 at -1080, so the way is 2160. After n frames 2160 * (5/6)^n is
// left: about 0.59 after 45 frames and 0.49 after 46, the first value under 0.5, where the pager
// jumps to the exact position.
TEST_F(PagerTest, ASnapCoversASixthOfTheRemainingWayEachFrameAndLandsExactly) {
    build(3);
    frame();
    ASSERT_EQ(x(), 1080);
    pager->LerpToPage(2);
    EXPECT_EQ(pager->currentPage(), 2) << "the current page changes when the snap starts";
    // A leftover speed is planted here so that the zero velocity checked after landing proves the
    // snap cleared it.
    scroll->velocity = {300, 0};
    float remaining = 2160;
    int steps = 0;
    // The limit of 100 steps turns a snap that never ends into a failed count instead of a hang.
    while (pager->lerping() && steps < 100) {
        frame();
        ++steps;
        float expected = remaining * 5 / 6;
        if (pager->lerping()) {
            // The distance is compared with the one measured a frame earlier, not with a closed
            // formula, so float rounding doesn't add up over the steps.
            EXPECT_NEAR(x() - -1080, expected, 0.02f) << "step " << steps;
            EXPECT_GE(expected * expected, 0.25f) << "step " << steps;
            remaining = x() - -1080;
        } else {
            // Slightly above the 0.25 used while moving, which leaves room for rounding in the
            // last step.
            EXPECT_LT(expected * expected, 0.26f) << "it lands once within 0.5 of the page";
        }
    }
    EXPECT_EQ(steps, 46);
    EXPECT_EQ(x(), -1080);
    EXPECT_EQ(scroll->velocity, Vec2(0, 0));
    EXPECT_EQ(SharedState::current().lvlselect, 2);
    EXPECT_EQ(clicks(), 0);
}

// A wrap crosses three pages, 3240 units, and covers 28/60 of the remaining way per frame instead
// of the usual 10/60. The first frame therefore moves 1512, from 1620 to 108, and the wrap back
// goes from -1620 to -108.
TEST_F(PagerTest, NextAndPreviousWrapAroundAtTheFastRate) {
    build(4);
    frame();
    // Page 0 sits at 1620, page 3 at -1620.
    pager->PreviousScreen();
    EXPECT_EQ(pager->currentPage(), 3);
    EXPECT_TRUE(pager->IsLastFirst);
    frame();
    EXPECT_NEAR(x(), 1620 - 3240 * 28.0f / 60, 0.05f);
    while (pager->lerping()) frame();
    EXPECT_EQ(x(), -1620);
    // The flag marks a wrap in progress and is cleared by the time it lands; left set, it would
    // give the next ordinary turn the fast rate.
    EXPECT_FALSE(pager->IsLastFirst);
    EXPECT_EQ(SharedState::current().lvlselect, 3);

    pager->NextScreen();
    EXPECT_EQ(pager->currentPage(), 0);
    EXPECT_TRUE(pager->IsLastFirst);
    frame();
    EXPECT_NEAR(x(), -1620 + 3240 * 28.0f / 60, 0.05f);
    while (pager->lerping()) frame();
    EXPECT_EQ(x(), 1620);

    // Away from the ends a page turn is an ordinary snap.
    pager->NextScreen();
    EXPECT_FALSE(pager->IsLastFirst);
    frame();
    // One page is 1080 away, so an ordinary first frame moves 180, to 1440.
    EXPECT_NEAR(x(), 1620 - 1080.0f / 6, 0.02f);
    // One click for each press of a button, wraps included.
    EXPECT_EQ(clicks(), 3);
}

TEST_F(PagerTest, OfTwoPagesEquallyNearTheLowerIndexWins) {
    build(3);  // pages at 1080, 0, -1080
    frame();
    struct Case {
        float at;
        int nearest;
    };
    for (Case c : {Case{540, 0}, Case{539.5f, 1}, Case{-540, 1}, Case{-541, 2}, Case{5000, 0}, Case{-5000, 2}}) {
        container->setAnchoredPosition({c.at, 0});
        EXPECT_EQ(pager->GetNearestPage(), c.nearest) << "container at " << c.at;
    }
}

TEST_F(PagerTest, APagerWithNoPagesOpensOnNothingAndItsButtonsDoNothing) {
    // A value no pager here would choose, so finding it unchanged at the end shows that an empty
    // pager leaves the selected level alone.
    SharedState::current().lvlselect = 7;
    build(0);
    frame();
    pager->StartBtnClick();
    pager->NextScreen();
    pager->PreviousScreen();
    // A drag over the empty area ends in a snap to nowhere.
    for (auto [pressed, held, released, px] :
         {std::tuple{true, true, false, 700.0f}, std::tuple{false, true, false, 500.0f},
          std::tuple{false, false, true, 500.0f}}) {
        // Three frames make one drag: press at 700, move to 500 while held, release at 500.
        InputFrame f;
        f.pointerPosition = {px, 1000};
        f.pointerPressed = pressed;
        f.pointerHeld = held;
        f.pointerReleased = released;
        world->frame(f);
    }
    // A few idle frames give a late snap or a requested scene load the chance to show up before
    // the checks.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(pager->pageCount(), 0);
    EXPECT_EQ(pager->GetNearestPage(), 0);
    EXPECT_FALSE(pager->lerping());
    EXPECT_EQ(SharedState::current().lvlselect, 7);
    EXPECT_EQ(pager->LvlText->text, "");
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(Engine::instance().sceneLoadPending());
    EXPECT_EQ(Engine::instance().activeSceneIndex(), -1);
}

TEST_F(PagerTest, PageSelectionIconsNeedOneImageForEveryPage) {
    // The two looks differ in size, so the node's size also tells which one was applied.
    const Sprite off{"Off", 20, 20}, on{"On", 36, 30};
    struct Case {
        bool sprites;
        int icons;
        int withoutImage;  // -1: all have one
        std::string warning;
    };
    // There are three pages. Without sprites the wrong number of icons draws no warning, since
    // page selection isn't in use; with sprites, two icons are too few, and three icons with one
    // lacking an Image give the second warning.
    const Case cases[] = {
        {false, 2, -1, ""},
        {true, 2, -1, "warning: Different count of pages and selection icons - will not show page selection"},
        {true, 3, 1, "warning: Page selection icon at position 1 is missing Image component"},
    };
    for (const Case& c : cases) {
        SetUp();
        build(3);
        Node& icons = view->createChild("Icons");
        for (int i = 0; i < c.icons; ++i) {
            Node& icon = icons.createChild("Icon" + std::to_string(i));
            if (i != c.withoutImage) icon.addComponent<Image>();
        }
        // Set between build() and frame(), as the icons are checked while the pager sets itself
        // up.
        pager->pageSelectionIcons = &icons;
        if (c.sprites) {
            pager->unselectedPage = off;
            pager->selectedPage = on;
        }
        frame();
        auto lines = Log::lines();
        // Counts warnings of every kind, so a case also fails if its expected one comes with
        // another.
        size_t warnings = static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("warning: ", 0) == 0; }));
        EXPECT_EQ(warnings, c.warning.empty() ? 0u : 1u) << c.icons << " icons";
        if (!c.warning.empty()) {
            EXPECT_TRUE(logged(c.warning)) << c.warning;
        }
        TearDown();
    }

    // Marking an icon gives it the selected look at its native size and the previous one the
    // other look; an icon without an image is passed over.
    SetUp();
    // The loop's last case tore its world down, so this part needs a run and a pager of its own.
    build(3);
    Node& icons = view->createChild("Icons");
    std::vector<Image*> images;
    for (int i = 0; i < 3; ++i) {
        Node& icon = icons.createChild("Icon" + std::to_string(i));
        // The null entry keeps the vector's indices equal to the page numbers.
        images.push_back(i == 1 ? nullptr : &icon.addComponent<Image>());
    }
    pager->pageSelectionIcons = &icons;
    pager->unselectedPage = off;
    pager->selectedPage = on;
    frame();
    pager->SetPageSelection(0);
    EXPECT_EQ(images[0]->sprite, on);
    EXPECT_EQ(images[0]->node().sizeDelta(), Vec2(36, 30));
    pager->SetPageSelection(1);
    EXPECT_EQ(images[0]->sprite, off);
    EXPECT_EQ(images[0]->node().sizeDelta(), Vec2(20, 20));
    // The page marked before has no image, so there is nothing to give the other look and only
    // icon 2 changes.
    pager->SetPageSelection(2);
    EXPECT_EQ(images[2]->sprite, on);
    // Blanking the sprite makes a repeated write visible: if marking page 2 again applied the look
    // once more, `on` would be back.
    images[2]->sprite = {};
    pager->SetPageSelection(2);
    EXPECT_EQ(images[2]->sprite, Sprite{}) << "marking the marked icon again changes nothing";
}

}  // namespace
}  // namespace dw
