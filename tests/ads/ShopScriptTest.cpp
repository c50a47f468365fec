#include "game/ads/ShopScript.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/ads/HeyzapAdManagerScript.hpp"
#include "game/ads/KorvaloAds.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/scenes/AdsLayout.hpp"
#include "game/scenes/Ui.hpp"
#include "game/shell/HomeManagerScript.hpp"
#include "tests/ads/AdsTestWorld.hpp"

namespace dw::test {
namespace {

// A screen as the game's layouts make it: the ad manager and a canvas with the shop panel.
void buildScreen() {
    addAdManager();
    buildShopPanel(ui::canvas());
}

class ShopScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine& e = Engine::instance();
        e.registerScene(1, "HomeScene", buildScreen);
        e.registerScene(2, "LevelScene", buildScreen);
        e.registerScene(3, "GamePlayScene", buildScreen);
        SharedState::current().TotalLvlCount = 310;
        open(2);
    }

    // Loads a scene and opens its shop, as a screen's probe does on success.
    void open(int scene) {
        Engine::instance().loadSceneNow(scene);
        world.frame();
        shop = Engine::instance().find("ShopCan");
        ASSERT_NE(shop, nullptr);
        ASSERT_NE(shop->getComponent<ShopScript>(), nullptr);
        EXPECT_FALSE(shop->activeSelf()) << "the panel starts hidden";
        shop->setActive(true);
        world.takeLog();
        world.takeSounds();
    }

    std::string label() const { return shop->getComponent<ShopScript>()->tophinttext->text; }

    AdsTestWorld world;
    Node* shop = nullptr;
};

TEST_F(ShopScriptTest, TheLabelFollowsTheHintCountEveryFrame) {
    EXPECT_EQ(shop->getComponent<ShopScript>()->tophinttext,
              Engine::instance().find("tophinttext")->getComponent<Text>());
    for (int count : {7, 0, 16777215}) {
        PlayerPrefs::setInt(SavedKeys::TipsCount, count);
        world.frame();
        EXPECT_EQ(label(), std::to_string(count));
    }
}

// The video button asks for a video worth two hints; they arrive with the SDK's callback
// and show on the panel on the frame after each grant.
TEST_F(ShopScriptTest, TheVideoButtonEarnsTwoHintsThatShowWhileOpen) {
    PlayerPrefs::setInt(SavedKeys::TipsCount, 4);
    ASSERT_TRUE(AdsTestWorld::click("RewardVideoBtnClick", shop));
    EXPECT_EQ(world.takeSounds(), std::vector<std::string>{"Sounds/Click"});
    EXPECT_EQ(world.takeLog(), (std::vector<std::string>{"Show RewardAdVideo Ad", "No video available right now"}));
    EXPECT_EQ(HeyzapAdManagerScript::instance()->RewardStr, "RewardVideo");

    Engine::instance().sendMessage(KorvaloAds::nodeName, "VideoAdsCallBack");
    world.frames(48);
    EXPECT_EQ(PlayerPrefs::getInt(SavedKeys::TipsCount), 5);
    EXPECT_EQ(label(), "4");
    world.frame();
    EXPECT_EQ(label(), "5");
    world.frames(36);
    EXPECT_EQ(label(), "6");
}

// Back asks for the banner, opens the next group of levels if the stars allow (without
// the level-selection screen's log line), lets the board take taps again only in the
// gameplay scene, and hides the panel.
TEST_F(ShopScriptTest, BackClosesThePanelAfterItsSteps) {
    struct Case {
        int scene;
        bool boardFreed;
    };
    for (const Case& c : {Case{3, true}, Case{2, false}, Case{1, false}}) {
        SCOPED_TRACE("scene " + std::to_string(c.scene));
        open(c.scene);
        PlayerPrefs::setInt(SavedKeys::LvlCount, 19);
        PlayerPrefs::setInt(SavedKeys::StarCount, 130);
        SharedState::current().isnotanyclick = true;

        ASSERT_TRUE(AdsTestWorld::click("BackBtnClick", shop));
        EXPECT_EQ(world.takeSounds(), std::vector<std::string>{"Sounds/Click"});
        EXPECT_EQ(world.takeLog(), std::vector<std::string>{"show banner"});
        EXPECT_EQ(PlayerPrefs::getInt(SavedKeys::LvlCount), 39);
        EXPECT_EQ(SharedState::current().isnotanyclick, !c.boardFreed);
        EXPECT_FALSE(shop->activeSelf());
    }
    SharedState::current().isnotanyclick = false;
}

}  // namespace
}  // namespace dw::test
