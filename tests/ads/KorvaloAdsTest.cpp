#include "game/ads/KorvaloAds.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "tests/ads/AdsTestWorld.hpp"

namespace dw::test {
namespace {

// The bridge makes its own node on first use; a destroyed node is replaced by the next use.
TEST(KorvaloAdsTest, GetInstanceMakesTheSurvivingNodeOnceAndAgainAfterItDies) {
    AdsTestWorld world;
    KorvaloAds* first = KorvaloAds::getInstance();
    EXPECT_EQ(KorvaloAds::getInstance(), first);
    EXPECT_EQ(&first->node(), Engine::instance().find("Nimbadeck"));
    EXPECT_TRUE(first->node().persistent());
    EXPECT_EQ(world.takeLog(), std::vector<std::string>{"Nimbadeck-Version 6.0"});

    first->node().destroy();
    KorvaloAds* second = KorvaloAds::getInstance();
    EXPECT_NE(second, first);
    world.frame();
    EXPECT_EQ(KorvaloAds::instance(), second);
    EXPECT_EQ(KorvaloAds::getInstance(), second);
    EXPECT_EQ(world.takeLog(), std::vector<std::string>{"Nimbadeck-Version 6.0"});
}

// The load-success and disable callbacks only leave their line; the completion callback
// passes on to the ad manager, which with none alive grants nothing.
TEST(KorvaloAdsTest, CallbacksArriveByNameOnTheBridgeNode) {
    AdsTestWorld world;
    KorvaloAds::getInstance();
    world.frame();
    world.takeLog();
    for (const char* name : {"VideoAdsLoadSuccess", "DisableADButton"}) {
        EXPECT_TRUE(Engine::instance().sendMessage("Nimbadeck", name));
        EXPECT_EQ(world.takeLog(), std::vector<std::string>{name});
    }
    EXPECT_TRUE(Engine::instance().sendMessage("Nimbadeck", "VideoAdsCallBack"));
    EXPECT_EQ(
        world.takeLog(),
        (std::vector<std::string>{"VideoAdsCallBack", "warning: VideoAdsCallBack: no ad manager to grant the reward"}));
}

// Pause and resume have no platform test; a desktop without a Java side writes the lines.
TEST(KorvaloAdsTest, PauseAndResumeOfTheAppReachTheBridge) {
    AdsTestWorld world;
    KorvaloAds::getInstance();
    world.frame();
    world.takeLog();
    Engine::instance().pauseApplication(true);
    Engine::instance().pauseApplication(false);
    EXPECT_EQ(world.takeLog(), (std::vector<std::string>{"onpause", "onresume"}));
}

}  // namespace
}  // namespace dw::test
