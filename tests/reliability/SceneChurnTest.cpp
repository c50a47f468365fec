// Scene loads, one after another, each with work of the scene it ends still in flight:
// sequences (the win panel's 2 s wait, the hint counter of the board, the reward animation
// of the level list), delayed calls and destroys, probes (a scripted silent network and a
// real request to a 127.0.0.1 server that never answers), ad SDK callbacks arriving just
// before and in the frame of the load, and gestures that began in the old scene. Whatever
// belongs to a scene must die with it and whatever belongs to the run must finish:
//   - the hint count ends exactly where the grants that should have landed put it: the ad
//     manager's always, the scene's own only while their scene lived;
//   - a board won less than 2 s before it was left records nothing; one left later does;
//   - no scene loads itself after it has gone (the splash's timer, for one);
//   - a real request given up by its scene closes its connection;
//   - the log shows no error line, and the sanitizers report nothing.
//
// DW_CHURN_LOADS=N makes N loads (CI: 100); DW_CHURN_SEED picks another run.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "platform/headless/HeadlessPlatform.hpp"
#include "tests/reliability/LoopbackServer.hpp"
#include "tests/reliability/RunLength.hpp"
#include "tests/reliability/SceneChurn.hpp"

namespace dw {
namespace {

TEST(SceneChurn, WorkInFlightDiesWithItsSceneAndRunWideWorkFinishes) {
    const long loads = runLength("DW_CHURN_LOADS", 100);
    const unsigned seed = static_cast<unsigned>(runLength("DW_CHURN_SEED", 1));
    Log::setEchoToStderr(false);
    Log::clear();
    LoopbackServer silent(LoopbackServer::Answer::Silence);
    ASSERT_TRUE(silent.listening());
    HeadlessPlatform::Options options;
    options.seed = seed;
    HeadlessPlatform platform(options);
    ASSERT_TRUE(platform.ready()) << platform.error();
    MainLoop loop(platform);
    Game::configure(Game::optionsFromArguments({"--probe-url", silent.url()}));

    SceneChurn churn(platform, loop, silent, seed);
    churn.boot();
    for (long i = 0; i < loads && !testing::Test::HasFatalFailure(); ++i) churn.step();
    churn.finish();

    std::vector<std::string> lines = Log::lines();
    int errors = 0;
    for (const std::string& line : lines)
        if (line.rfind("error: ", 0) == 0 && ++errors <= 20) ADD_FAILURE() << "the game logged: " << line;
    EXPECT_EQ(errors, 0);
    std::printf("churn: %zu log lines, %d errors; %d connections reached the silent server, %d still open\n",
                lines.size(), errors, silent.accepted(), silent.openConnections());
}

}  // namespace
}  // namespace dw
