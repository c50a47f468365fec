// Levels played one after another by a restless player on the real game, headless and in
// this process: every button that is shown is fair game, scenes change as the buttons lead,
// the exit panel's yes ends the run and the game starts again on the same store. Under the
// asan preset every sanitizer report fails the run, and the leak checker looks at the end.
//
// DW_SOAK_LEVELS=N plays N finished levels (CI: 50); DW_SOAK_SEED picks another player.
// Resident memory is printed every DW_SOAK_SAMPLE_EVERY levels (100 on long runs, 2 in CI);
// after the warm-up (a tenth of the run, at least 30 levels) the last quarter's peak of the
// heap in use outside the picture cache stays within 10% (and a few pictures in flight) of
// the first quarter's, and on runs of 400 levels or more resident memory's within 10%.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/Game.hpp"
#include "engine/Camera.hpp"
#include "engine/Collider2D.hpp"
#include "engine/Engine.hpp"
#include "engine/EventSystem.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/Node.hpp"
#include "engine/Physics2D.hpp"
#include "engine/Resources.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "platform/headless/HeadlessPlatform.hpp"
#include "tests/reliability/GameDriver.hpp"
#include "tests/reliability/GameMonkey.hpp"
#include "tests/reliability/LoopbackServer.hpp"
#include "tests/reliability/MemoryTrend.hpp"
#include "tests/reliability/RunLength.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

// From this many levels on, resident memory has settled and its trend is judged too.
constexpr long longRun = 400;

// Pictures being decoded or handed to the board when a sample is taken: a few 3 MB pictures.
constexpr double picturesInFlightMb = 10;

// A board that has not ended after this many moves means the player is stuck somewhere.
constexpr int movesWithoutOutcome = 600;

std::string shownPanels() {
    std::string out;
    for (const char* name : {"WinCan", "LoseCan", "NotEnoughCan", "NotInternetCan", "VideoHintCan", "ShopCan",
                             "RateUsCan", "ShopNotInternet", "SettingCan", "HelpCan", "ExitCan", "RatusCan"})
        if (GameDriver::shown(name)) out += std::string(out.empty() ? "" : ", ") + name;
    return out.empty() ? "none" : out;
}

// What a stuck board looks like: the level, its markers (found, or what a tap at each would
// meet: the interface node on top and the collider under it), the magnifier, the board's
// flags and the zoom of the original picture's chain.
std::string boardState(GameDriver& driver) {
    const int markers = driver.markerCount();
    std::string out =
        "level " + std::to_string(SharedState::current().lvlselect) + ", " + std::to_string(markers) + " markers:";
    for (int i = 0; i < markers; ++i) {
        Node* m = driver.marker(i, true);
        if (!m) continue;
        out += " [" + std::to_string(i) + "] ";
        if (driver.found(i)) {
            out += "found";
            continue;
        }
        Node* top = EventSystem::raycast(Camera::main().worldToScreen(m->worldPosition().xy()));
        Collider2D* hit = Physics2D::raycastPoint(m->worldPosition().xy());
        out +=
            std::string(driver.canTapMarker(i, true) || driver.canTapMarker(i, false) ? "in reach" : "out of reach") +
            ", under " + (top ? top->name() : "nothing") + ", collider " + (hit ? hit->node().name() : "none");
    }
    out += std::string("; magnifier ") + (GameDriver::shown("MainOriginalImg/MagnifierImg") ? "shown" : "hidden");
    out += std::string("; isnotanyclick ") + (SharedState::current().isnotanyclick ? "1" : "0") + ", isStop " +
           (SharedState::current().isStop ? "1" : "0") + ", isShowHintZoom " +
           (SharedState::current().isShowHintZoom ? "1" : "0");
    for (Node* n = GameDriver::find("MainOriginalImg"); n; n = n->parent())
        out += "; " + n->name() + " at " + std::to_string(n->localPosition().x) + "," +
               std::to_string(n->localPosition().y) + " scale " + std::to_string(n->localScale().x);
    return out;
}

// The game's newest lines but the pan's, which come one a frame.
std::string lastLines(const GameMonkey& monkey) {
    std::string out;
    for (const std::string& line : monkey.recentLines()) out += "  " + line + "\n";
    return out;
}

TEST(Soak, LevelsPlayedByARestlessPlayerLeaveNoErrorsAndFlatMemory) {
    const long levels = runLength("DW_SOAK_LEVELS", 50);
    const long every = runLength("DW_SOAK_SAMPLE_EVERY", levels >= 1000 ? 100 : 2);
    // Until the picture cache is full (and, under the sanitizer, its quarantine of freed
    // blocks), resident memory rises by design.
    const long warmUpEnd = std::max(levels / 10, 30L);
    const unsigned seed = static_cast<unsigned>(runLength("DW_SOAK_SEED", 1));
    Log::setEchoToStderr(false);
    Log::clear();
    LoopbackServer probe(LoopbackServer::Answer::Reply);
    ASSERT_TRUE(probe.listening());
    TempFolder data("dw-soak");

    // The picture cache keeps to its own budget and fills at the pace the player meets new
    // pictures; what a leak would raise is the heap outside it.
    MemoryTrend resident, outsideCache;
    GameMonkey::Tally total;
    std::vector<std::string> errors;
    long finished = 0, nextSample = every;
    int launches = 0;
    while (finished < levels) {
        HeadlessPlatform::Options options;
        options.dataDir = data.path();
        options.seed = seed + static_cast<unsigned>(launches);
        auto platform = std::make_unique<HeadlessPlatform>(options);
        ASSERT_TRUE(platform->ready()) << platform->error();
        auto loop = std::make_unique<MainLoop>(*platform);
        Game::configure(Game::optionsFromArguments({"--probe-url", probe.url()}));
        ++launches;
        GameDriver driver(*platform, *loop);
        GameMonkey monkey(driver, seed * 7919u + static_cast<unsigned>(launches));
        // Every launch starts at the splash, as the app does.
        Engine::instance().loadSceneNow(0);
        loop->step();

        int lastFinished = 0, movesSinceOutcome = 0;
        while (finished + monkey.levelsFinished() < levels && !monkey.quitRequested()) {
            monkey.move();
            if (monkey.levelsFinished() != lastFinished) {
                lastFinished = monkey.levelsFinished();
                movesSinceOutcome = 0;
            } else if (++movesSinceOutcome > movesWithoutOutcome) {
                FAIL() << "no level ended in " << movesWithoutOutcome << " moves: scene "
                       << Engine::instance().activeSceneIndex() << ", panels shown: " << shownPanels() << "; "
                       << boardState(driver) << "\nthe game's last lines:\n"
                       << lastLines(monkey);
            }
            if (long at = finished + monkey.levelsFinished(); at >= nextSample) {
                resident.add(at, MemoryTrend::residentMb());
                double cacheMb = static_cast<double>(Resources::instance().cachedBytes()) / (1 << 20);
                double heapMb = MemoryTrend::liveHeapMb();
                outsideCache.add(at, heapMb - cacheMb);
                std::printf(
                    "soak: %ld levels, resident %.1f MB (peak %.1f MB), heap in use %.1f MB of which the picture cache "
                    "%.1f MB in %zu entries\n",
                    at, resident.samples().back().mb, MemoryTrend::peakResidentMb(), heapMb, cacheMb,
                    Resources::instance().cachedCount());
                std::fflush(stdout);
                nextSample += every;
            }
        }
        const GameMonkey::Tally& t = monkey.tally();
        finished += monkey.levelsFinished();
        total.boards += t.boards;
        total.won += t.won;
        total.lost += t.lost;
        total.moves += t.moves;
        total.finds += t.finds;
        total.misses += t.misses;
        total.pinches += t.pinches;
        total.drags += t.drags;
        total.sdkCallbacks += t.sdkCallbacks;
        for (auto& [handler, n] : t.presses) total.presses[handler] += n;
        errors.insert(errors.end(), monkey.errors().begin(), monkey.errors().end());
    }

    std::printf(
        "soak: %ld levels finished (%d won, %d lost) on %d boards over %d launches; %d moves: %d taps on new "
        "differences, %d misses, %d pinches, %d drags, %d SDK callbacks\n",
        finished, total.won, total.lost, total.boards, launches, total.moves, total.finds, total.misses, total.pinches,
        total.drags, total.sdkCallbacks);
    std::string presses;
    for (auto& [handler, n] : total.presses) presses += " " + handler + "=" + std::to_string(n);
    std::printf("soak: presses:%s\n", presses.c_str());

    for (const std::string& e : errors) ADD_FAILURE() << "the game logged: " << e;
    EXPECT_GT(total.won, 0);
    EXPECT_GT(total.lost, 0);

    std::string why;
    bool heapFlat = outsideCache.flat(warmUpEnd, 0.10, why, picturesInFlightMb);
    std::printf("soak: heap in use outside the picture cache: %s\n", why.c_str());
    EXPECT_TRUE(heapFlat) << "heap in use outside the picture cache: " << why;
    bool residentFlat = resident.flat(warmUpEnd, 0.10, why);
    std::printf("soak: resident memory: %s\n", why.c_str());
    // Resident memory also holds what the allocator keeps for reuse (under the sanitizer, a
    // quarantine of up to 256 MB of freed blocks): a short run ends before that settles, so
    // it is judged on long runs only.
    if (levels >= longRun) {
        EXPECT_TRUE(residentFlat) << "resident memory: " << why;
    }
}

}  // namespace
}  // namespace dw
