// The level-selection screen in the headless game, with the build's level pack: lazy
// thumbnails, the resource cache and the draw list while paging through every level, the
// locked-level notice, and the layout's touch targets and text sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/HeadlessSession.hpp"
#include "engine/Button.hpp"
#include "engine/DrawList.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Image.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Resources.hpp"
#include "engine/Text.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"

namespace dw {
namespace {

constexpr size_t pictureBytes = 1042u * 763u * 4u;
constexpr size_t cacheBudget = 96u << 20;

class LevelSelectScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        Log::clear();
        session = std::make_unique<HeadlessSession>(HeadlessSession::Options{});
        ASSERT_TRUE(session->ready()) << session->error();
        // The home screen publishes the number of levels and writes the first-run keys.
        Engine::instance().loadSceneNow(1);
        session->frame();
        roots = Resources::instance().roots();
    }
    void TearDown() override {
        session.reset();
        Resources::instance().setRoots(roots);
        ScrollSnapRect::lvlselect = 0;
    }

    // The screen's first frame asks for its pictures; they show from the next.
    void openScreen() {
        Engine::instance().loadSceneNow(2);
        session->frames(2);
    }
    static bool packPresent() { return !Resources::instance().pathFor("OriginalImg/img_original_310", ".png").empty(); }
    static Node* node(const std::string& name) { return Engine::instance().find(name); }
    static Node* card(int level) { return node("Lvl" + std::to_string(level)); }
    static bool thumbnailLoaded(int level) {
        Image* image = card(level)->getComponent<Image>();
        return image->sprite.valid() && image->sprite.name == "OriginalImg/img_original_" + std::to_string(level + 1);
    }
    static ScrollSnapRect* pager() { return node("LvlScrollView")->getComponent<ScrollSnapRect>(); }
    // The level pictures the renderer would draw this frame.
    static std::vector<std::string> drawnThumbnails() {
        std::vector<std::string> drawn;
        for (const DrawItem& item : DrawListBuilder::build().items)
            if (item.sprite.rfind("OriginalImg/", 0) == 0) drawn.push_back(item.sprite);
        return drawn;
    }

    std::unique_ptr<HeadlessSession> session;
    std::vector<std::string> roots;
};

TEST_F(LevelSelectScreenTest, OnlyTheSelectedLevelAndItsNeighboursLoadTheirPictures) {
    if (!packPresent()) GTEST_SKIP() << "the build's level pack is not there (tools not built)";
    PlayerPrefs::setInt("SelectPage", 5);
    openScreen();
    for (int level = 2; level <= 8; ++level)
        EXPECT_EQ(thumbnailLoaded(level), level >= 4 && level <= 6) << "level " << level << " on opening";

    // A slow drag four pages on: the page changes only when the finger lifts.
    session->input().drag({1000, 1020}, {1000 - 4 * 1080, 1020}, 2.0);
    session->frames(60);
    EXPECT_EQ(ScrollSnapRect::lvlselect, 5) << "while the finger moves";
    EXPECT_FALSE(thumbnailLoaded(7));
    EXPECT_FALSE(thumbnailLoaded(8));
    session->playQueuedInput();
    session->frame();
    EXPECT_EQ(ScrollSnapRect::lvlselect, 9);
    for (int level : {8, 9, 10}) EXPECT_TRUE(thumbnailLoaded(level)) << "level " << level << " after the release";
    EXPECT_FALSE(thumbnailLoaded(7)) << "a level the finger only passed keeps the picture it had: none";
    EXPECT_TRUE(thumbnailLoaded(5)) << "level 5 keeps its picture";
}

// Eighty pages are enough to cycle the cache more than twice; the benchmark pages all 310.
TEST_F(LevelSelectScreenTest, PagingOnKeepsTheCacheInBudgetAndDrawsOnlyTheCardsOnScreen) {
    if (!packPresent()) GTEST_SKIP() << "the build's level pack is not there (tools not built)";
    constexpr int turns = 80;
    Engine::instance().loadSceneNow(2);
    EXPECT_TRUE(drawnThumbnails().empty()) << "the frame the screen appears in draws no stack of cards";
    session->frame();
    size_t atOpening = Resources::instance().cachedCount();
    size_t most = atOpening;
    size_t mostBytes = 0;
    for (int i = 0; i < turns; ++i) {
        pager()->NextScreen();
        session->frames(2);
        most = std::max(most, Resources::instance().cachedCount());
        mostBytes = std::max(mostBytes, Resources::instance().cachedBytes());
    }
    while (pager()->lerping()) session->frame();
    std::printf("cache: %zu entries on opening, at most %zu (%.1f MB) over %d pages\n", atOpening, most,
                static_cast<double>(mostBytes) / (1 << 20), turns);
    EXPECT_EQ(ScrollSnapRect::lvlselect, turns);
    EXPECT_LE(mostBytes, cacheBudget);
    EXPECT_LE(most, atOpening + cacheBudget / pictureBytes);
    for (int level = 0; level < 310; ++level)
        EXPECT_EQ(thumbnailLoaded(level), level <= turns + 1) << "level " << level;
    std::vector<std::string> drawn = drawnThumbnails();
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"OriginalImg/img_original_81"}))
        << "of the 82 cards that have shown their picture only the one on screen is drawn";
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
    session->frame();
    EXPECT_FALSE(node("Lvl25/0")->activeSelf()) << "the card loses its lock on the next frame";
    // The pager runs before the cards in a frame, so it reads the open lock one frame later.
    session->frame();
    EXPECT_FALSE(pager()->isLock);
    pager()->StartBtnClick();
    EXPECT_EQ(ScrollSnapRect::lvlselect, 25);
    EXPECT_EQ(Engine::instance().activeSceneIndex(), 2);
    session->frames(2);
    EXPECT_EQ(Engine::instance().activeSceneIndex(), 3);
}

TEST_F(LevelSelectScreenTest, AMissingPictureIsLoggedOnceAndLeavesItsCardEmpty) {
    // The term table alone: no sprites, no level pictures.
    Resources::instance().setRoots({DW_TEST_SOURCE_ASSET_DIR});
    PlayerPrefs::setInt("SelectPage", 5);
    openScreen();
    session->frames(30);
    auto lines = Log::lines();
    for (int level : {4, 5, 6}) {
        std::string line = "error: picture OriginalImg/img_original_" + std::to_string(level + 1) +
                           " could not be loaded: no such picture";
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
        EXPECT_FALSE(card(level)->getComponent<Image>()->sprite.valid());
    }
    EXPECT_EQ(ScrollSnapRect::lvlselect, 5);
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
