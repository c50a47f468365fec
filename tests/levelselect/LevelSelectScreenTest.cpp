// The level-selection screen in the headless game, with the build's level pack: thumbnails
// on every card in view, the cards left active, the resource cache and the draw list while
// paging through every level, the locked-level notice, and the layout's touch targets and
// text sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "engine/Button.hpp"
#include "engine/DrawList.hpp"
#include "engine/DrawListBuilder.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Image.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Resources.hpp"
#include "engine/Text.hpp"
#include "game/levelselect/LevelCardStock.hpp"
#include "game/levelselect/LevelLockUnlockScript.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "platform/headless/HeadlessPlatform.hpp"

namespace dw {
namespace {

constexpr size_t thumbnailBytes = 261u * 191u * 4u;
constexpr size_t cacheBudget = 32u << 20;

class LevelSelectScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        Log::clear();
        platform = std::make_unique<HeadlessPlatform>();
        ASSERT_TRUE(platform->ready()) << platform->error();
        loop = std::make_unique<MainLoop>(*platform);
        Game::configure(Game::optionsFromArguments({}));
        // The home screen publishes the number of levels and writes the first-run keys.
        Engine::instance().loadSceneNow(1);
        loop->step();
        roots = Resources::instance().roots();
    }
    void TearDown() override {
        loop.reset();
        platform.reset();
        Resources::instance().setRoots(roots);
    }

    // The screen's first frame asks for its pictures; they show from the next.
    void openScreen() {
        Engine::instance().loadSceneNow(2);
        loop->frames(2);
    }
    static bool packPresent() { return !Resources::instance().pathFor("OriginalImg/img_original_310", ".png").empty(); }
    static Node* node(const std::string& name) { return Engine::instance().find(name); }
    static Node* card(int level) { return node("Lvl" + std::to_string(level)); }
    static bool thumbnailLoaded(int level) {
        Image* image = card(level)->getComponent<Image>();
        return image->sprite.valid() && image->sprite.name == "Thumbs/img_original_" + std::to_string(level + 1);
    }
    static ScrollSnapRect* pager() { return node("LvlScrollView")->getComponent<ScrollSnapRect>(); }
    // The thumbnails the renderer would draw this frame.
    static std::vector<std::string> drawnThumbnails() {
        std::vector<std::string> drawn;
        for (const DrawItem& item : DrawListBuilder::build().items)
            if (item.sprite.rfind("Thumbs/", 0) == 0) drawn.push_back(item.sprite);
        return drawn;
    }
    // Cards this frame whose centre is on screen: with their frame drawn, and with their
    // thumbnail drawn as well.
    static void cardsOnScreen(int& framed, int& pictured) {
        framed = pictured = 0;
        DrawList list = DrawListBuilder::build();
        for (const DrawItem& item : list.items) {
            float x = (item.corners[0].x + item.corners[2].x) / 2;
            if (x < 0 || x > static_cast<float>(list.width)) continue;
            if (item.sprite == "Sprites/LvlCard") ++framed;
            if (item.sprite.rfind("Thumbs/", 0) == 0) ++pictured;
        }
    }
    static int activeCards() {
        int active = 0;
        for (int level = 0; level < 310; ++level) active += card(level)->activeSelf();
        return active;
    }

    std::unique_ptr<HeadlessPlatform> platform;
    std::unique_ptr<MainLoop> loop;
    std::vector<std::string> roots;
};

// Every way the cards move: a slow drag, a fast swipe, the arrows, and the wraps from the
// last level to the first and back, which glide past every card in a few frames.
TEST_F(LevelSelectScreenTest, EveryCardOnScreenShowsItsThumbnailInTheFrameItAppears) {
    if (!packPresent()) GTEST_SKIP() << "the build's level pack is not there (tools not built)";
    struct Move {
        const char* name;
        int from;
        std::function<void()> start;
        int landsOn;
    };
    const std::vector<Move> moves = {
        {"slow drag of four pages", 5,
         [&] {
             platform->input().drag({1000, 1020}, {1000 - 4 * 1080, 1020}, 2.0);
         },
         9},
        {"fast swipe", 20,
         [&] {
             platform->input().drag({700, 1020}, {520, 1020}, 0.15);
         },
         21},
        {"next arrow", 40, [] { pager()->NextScreen(); }, 41},
        {"previous arrow from the first level", 0, [] { pager()->PreviousScreen(); }, 309},
        {"next arrow from the last level", 309, [] { pager()->NextScreen(); }, 0},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        PlayerPrefs::setInt("SelectPage", move.from);
        Engine::instance().loadSceneNow(2);
        loop->step();
        int framed = 0, pictured = 0, frames = 0, mostActive = 0;
        auto check = [&] {
            cardsOnScreen(framed, pictured);
            EXPECT_EQ(pictured, framed) << "frame " << frames << ": a card on screen without its picture";
            mostActive = std::max(mostActive, activeCards());
            ++frames;
        };
        check();
        move.start();
        for (int f = 0; f < 600 && (platform->input().busy() || pager()->lerping() || f < 2); ++f) {
            loop->step();
            check();
        }
        EXPECT_EQ(SharedState::current().lvlselect, move.landsOn);
        EXPECT_TRUE(thumbnailLoaded(move.landsOn));
        EXPECT_LE(mostActive, 5) << "only the cards in view and their neighbours are active";
        EXPECT_TRUE(card(move.landsOn)->activeSelf());
        EXPECT_FALSE(card((move.landsOn + 155) % 310)->activeSelf()) << "a card far from the view";
    }
}

// Eighty pages are enough to cycle the cache more than twice; the benchmark pages all 310.
TEST_F(LevelSelectScreenTest, PagingOnKeepsTheCacheInBudgetAndDrawsOnlyTheCardsOnScreen) {
    if (!packPresent()) GTEST_SKIP() << "the build's level pack is not there (tools not built)";
    constexpr int turns = 80;
    Engine::instance().loadSceneNow(2);
    EXPECT_TRUE(drawnThumbnails().empty()) << "the frame the screen appears in draws no stack of cards";
    loop->step();
    size_t atOpening = Resources::instance().cachedCount();
    size_t most = atOpening;
    size_t mostBytes = 0;
    for (int i = 0; i < turns; ++i) {
        pager()->NextScreen();
        loop->frames(2);
        most = std::max(most, Resources::instance().cachedCount());
        mostBytes = std::max(mostBytes, Resources::instance().cachedBytes());
    }
    while (pager()->lerping()) loop->step();
    std::printf("cache: %zu entries on opening, at most %zu (%.1f MB) over %d pages\n", atOpening, most,
                static_cast<double>(mostBytes) / (1 << 20), turns);
    EXPECT_EQ(SharedState::current().lvlselect, turns);
    EXPECT_LE(mostBytes, cacheBudget);
    EXPECT_LE(most, atOpening + cacheBudget / thumbnailBytes);
    for (int level = 0; level < 310; ++level)
        EXPECT_EQ(thumbnailLoaded(level), level <= turns) << "level " << level << ": shown only once on screen";
    std::vector<std::string> drawn = drawnThumbnails();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"Thumbs/img_original_81"}))
        << "of the 81 cards that have shown their picture only the one on screen is drawn";
}

TEST_F(LevelSelectScreenTest, ALevelOpenedSinceTheLastFrameShowsTheNoticeWithTheTextItHad) {
    PlayerPrefs::setInt("LvlCount", 19);
    PlayerPrefs::setInt("StarCount", 0);
    PlayerPrefs::setInt("SelectPage", 25);
    openScreen();
    ASSERT_TRUE(pager()->isLock);
    Text* message = node("NotEnoughText")->getComponent<Text>();
    message->text = "as it was";
    // The shop's unlock step may open the level between two frames: the lock read in the
    // last frame still holds, but the level is below "LvlCount" now.
    PlayerPrefs::setInt("LvlCount", 39);
    pager()->StartBtnClick();
    EXPECT_EQ(message->text, "as it was");
    EXPECT_TRUE(node("NotEnoughCan")->activeSelf());

    node("NotEnoughCan")->setActive(false);
    loop->step();
    EXPECT_FALSE(node("Lvl25/0")->activeSelf()) << "the card loses its lock on the next frame";
    // The pager runs before the cards in a frame, so it reads the open lock one frame later.
    loop->step();
    EXPECT_FALSE(pager()->isLock);
    pager()->StartBtnClick();
    EXPECT_EQ(SharedState::current().lvlselect, 25);
    EXPECT_EQ(Engine::instance().activeSceneIndex(), 2);
    loop->frames(2);
    EXPECT_EQ(Engine::instance().activeSceneIndex(), 3);
}

// The cards made ahead on the home screen and the cards made as the list opens are the same
// list: in level order, with their levels, thumbnails, locks and best-result keys, and a
// press on one starts the level on the pager's current page.
TEST_F(LevelSelectScreenTest, CardsMadeAheadMakeTheSameListAsCardsMadeAsItOpens) {
    // At once first: the stock the run starts with is empty.
    for (bool madeAhead : {false, true}) {
        SCOPED_TRACE(madeAhead ? "made ahead" : "made as the list opens");
        PlayerPrefs::deleteAll();
        Engine::instance().loadSceneNow(1);
        loop->step();
        PlayerPrefs::setInt("LvlCount", 19);
        PlayerPrefs::setInt("StarCount", 120);
        PlayerPrefs::setInt("SelectPage", 3);
        // A second of the home screen makes every card; pressing Play at once makes none.
        if (madeAhead) loop->frames(60);
        ASSERT_NE(LevelCardStock::instance(), nullptr);
        EXPECT_EQ(LevelCardStock::instance()->cardsMade(), madeAhead ? 310 : 0);
        EXPECT_EQ(card(0), nullptr) << "a card made ahead is in no scene";
        EXPECT_FALSE(PlayerPrefs::hasKey("LCoin309")) << "the list sets the best results, as it opens";

        Engine::instance().loadSceneNow(2);
        loop->step();
        EXPECT_EQ(LevelCardStock::instance()->cardsMade(), 0);
        Node* container = card(0) ? card(0)->parent() : nullptr;
        ASSERT_NE(container, nullptr);
        ASSERT_EQ(container->childCount(), 310);
        for (int level = 0; level < 310; ++level) {
            Node* c = container->child(level);
            ASSERT_EQ(c->name(), "Lvl" + std::to_string(level));
            ASSERT_EQ(c->getComponent<LevelLockUnlockScript>()->lvlno, level);
            ASSERT_EQ(c->getComponent<Image>()->sprite.name, "Thumbs/img_original_" + std::to_string(level + 1));
            // The unlock step at the screen's creation opened levels 20 to 39 first.
            ASSERT_EQ(c->child(0)->activeSelf(), level > 39) << level;
        }
        EXPECT_TRUE(PlayerPrefs::hasKey("LCoin309"));
        EXPECT_EQ(PlayerPrefs::getInt("LCoin309"), 0);

        loop->step();
        card(3)->getComponent<Button>()->click();
        loop->frames(2);
        EXPECT_EQ(Engine::instance().activeSceneIndex(), 3);
        EXPECT_EQ(SharedState::current().lvlselect, 3);
        // A level makes the cards again for the way back to the list.
        loop->frames(60);
        EXPECT_EQ(LevelCardStock::instance()->cardsMade(), 310);
    }
}

TEST_F(LevelSelectScreenTest, AMissingPictureIsLoggedOnceAndLeavesItsCardEmpty) {
    // The term table alone: no sprites, no level pictures.
    Resources::instance().setRoots({DW_TEST_SOURCE_ASSET_DIR});
    PlayerPrefs::setInt("SelectPage", 5);
    openScreen();
    loop->frames(30);
    auto lines = Log::lines();
    for (int level : {4, 5, 6}) {
        std::string line =
            "error: picture Thumbs/img_original_" + std::to_string(level + 1) + " could not be loaded: no such picture";
        // The card in view and its neighbours (fetched ahead), each logged once.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
        EXPECT_FALSE(card(level)->getComponent<Image>()->sprite.valid());
    }
    EXPECT_EQ(SharedState::current().lvlselect, 5);
    EXPECT_EQ(node("LvlText")->getComponent<Text>()->text, "6");
}

void collect(Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (int i = 0; i < n->childCount(); ++i) collect(n->child(i), out);
}

TEST_F(LevelSelectScreenTest, EveryButtonIsAThumbWideAndEveryTextReadable) {
    openScreen();
    std::vector<Node*> nodes;
    for (auto& root : Engine::instance().roots()) collect(root.get(), nodes);
    int buttons = 0, texts = 0;
    for (Node* n : nodes) {
        // At 1080 x 1920 a screen pixel is a canvas unit.
        Rect r = EventSystem::screenRect(*n);
        if (n->getComponent<Button>()) {
            ++buttons;
            EXPECT_GE(std::min(r.w, r.h), 119.99f) << n->name() << " is " << r.w << " x " << r.h;
        }
        if (auto* t = n->getComponent<Text>()) {
            ++texts;
            EXPECT_GE(t->fontSize, 40) << n->name();
        }
    }
    EXPECT_GT(buttons, 310);
    EXPECT_GT(texts, 8);
}

}  // namespace
}  // namespace dw
