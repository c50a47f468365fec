// The level-selection screen with one card per level of the pack, opened from the home screen
// and paged through up to the last level and round to the first again.
// - Opening: as a level start is measured, through the window's renderer (under Xvfb, Mesa's
//   software OpenGL; offscreen without a display): the scene, its first frame, the draw list
//   and the upload of the textures it draws, with nothing decoded or uploaded before but what
//   the home screen drew.
// - Paging, headless: the cost of one frame of the game's logic (updates of the controller,
//   the pager, the culling, the card scripts, thumbnail loads) together with the walk that
//   lists what to draw. Rasterising is the backend's and is not counted.
// - How many pictures the resource cache holds, and the peak resident memory.
// Pages turn by the next arrow, by fast swipes and by slow drags.
//
//   dw_bench_levelselect [--assets DIR] [--at-once]
//       --assets DIR: a pack in DIR (its LevelInfo gives the level count)
//       --at-once: the list opens on the home screen's first frame, not after a second of it,
//                  so every card is made as it opens
//
// A pack of more than 400 levels is paged over its last 400 and the wrap to the first.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchRenderer.hpp"
#include "BenchStats.hpp"
#include "app/Game.hpp"
#include "engine/DrawList.hpp"
#include "engine/DrawListBuilder.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/PngDecoder.hpp"
#include "engine/ProcessMemory.hpp"
#include "engine/Resources.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "game/shell/HomeManagerScript.hpp"
#include "platform/headless/HeadlessPlatform.hpp"

using namespace dw;

namespace {
// VmHWM / VmRSS of this process, in MB.
double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    ProcessMemory::tuneForPictures();
    Log::setEchoToStderr(false);
    HeadlessPlatform platform;
    MainLoop loop(platform);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    // --at-once: Play is pressed on the home screen's first frame, before any card is made ahead.
    bool atOnce = std::erase(arguments, std::string("--at-once")) > 0;
    Game::configure(Game::optionsFromArguments(arguments));
    if (!platform.ready()) {
        std::fprintf(stderr, "headless platform: %s\n", platform.error().c_str());
        return 2;
    }
    int levels = 0;
    if (auto info = Resources::instance().loadText("LevelInfo")) {
        for (char c : *info) levels += c == '\n';
        if (!info->empty() && info->back() != '\n') ++levels;  // the last line needs no newline
    }
    if (levels < 2 ||
        Resources::instance().pathFor("OriginalImg/img_original_" + std::to_string(levels), ".png").empty()) {
        std::fprintf(stderr, "no level pack in the assets folders (%d levels listed); build the tools first\n", levels);
        return 2;
    }
    BenchRenderer renderer("dw_bench_levelselect");
    if (!renderer) {
        std::fprintf(stderr, "no renderer\n");
        return 2;
    }
    auto drawnFrame = [&] {
        loop.step();
        renderer->render(DrawListBuilder::build());
    };
    Engine::instance().loadSceneNow(1);
    drawnFrame();
    // The home screen sets the game's level count; the pack under test may hold more.
    SharedState::current().TotalLvlCount = levels;
    // A new player's list, the first twenty levels open. It opens on a locked level past them
    // (the same picture for every pack: a thumbnail under its lock), then pages up to the last
    // level and round to the first.
    PlayerPrefs::setInt("LvlCount", 19);
    PlayerPrefs::setInt("StarCount", 0);
    int turns = std::max(1, std::min(levels - 21, 400));
    PlayerPrefs::setInt("SelectPage", levels - turns);
    // A player looks at the home screen for a moment before pressing Play: a second of it.
    if (!atOnce)
        for (int f = 0; f < 60; ++f) drawnFrame();
    double rssBefore = statusMb("VmRSS:");

    // The opening as a player meets it, measured as a level start is: the scene, its first
    // frame, the draw list and the upload of what it draws.
    double t0 = BenchStats::nowMs();
    Engine::instance().loadSceneNow(2);
    loop.step();
    double t1 = BenchStats::nowMs();
    DrawList firstList = DrawListBuilder::build();
    renderer->preloadTextures(firstList);
    double buildMs = BenchStats::nowMs() - t0;
    double logicMs = t1 - t0;
    renderer->render(firstList);
    auto* pager = Engine::instance().find("LvlScrollView")->getComponent<ScrollSnapRect>();

    BenchStats frameMs;
    size_t mostEntries = 0, mostBytes = 0, mostDrawItems = 0;
    auto frame = [&] {
        // The game's own frame: background decodes asked for last frame are waited for
        // first, outside the measure, as a window frame never waits for them.
        Resources::instance().waitForPending();
        double start = BenchStats::nowMs();
        loop.step();
        DrawList list = DrawListBuilder::build();
        frameMs.add(BenchStats::nowMs() - start);
        mostDrawItems = std::max(mostDrawItems, list.items.size());
        mostEntries = std::max(mostEntries, Resources::instance().cachedCount());
        mostBytes = std::max(mostBytes, Resources::instance().cachedBytes());
    };
    auto settle = [&] {
        while (platform.input().busy() || pager->lerping()) frame();
    };
    // Three of every four turns by the arrow, the rest alternately by a fast swipe and a slow
    // drag of most of a page; the last turn, by the arrow, wraps around to the first level.
    for (int turn = 0; turn < turns; ++turn) {
        if (turn % 4 != 3 || turn == turns - 1) {
            pager->NextScreen();
        } else if (turn % 8 == 3) {
            platform.input().drag({700, 1020}, {520, 1020}, 0.15);
        } else {
            platform.input().drag({950, 1020}, {250, 1020}, 0.8);
        }
        settle();
    }
    int landedOn = SharedState::current().lvlselect;

    // What a card that comes into view pays when its thumbnail is not cached: one decode, in
    // the byte order the window's renderer asks for.
    BenchStats thumbMs;
    for (int level = 1; level <= std::min(levels, 310); ++level) {
        std::string path = Resources::instance().pathFor("Thumbs/img_original_" + std::to_string(level), ".png");
        std::string error;
        double d0 = BenchStats::nowMs();
        auto picture = path.empty() ? nullptr : PngDecoder::decodeFile(path, error, true);
        if (!picture) {
            std::fprintf(stderr, "thumbnail of level %d: %s\n", level, path.empty() ? "missing" : error.c_str());
            return 2;
        }
        thumbMs.add(BenchStats::nowMs() - d0);
    }

    std::printf("level selection, %d cards, %d pages turned up to the last level and round (ended on level %d)\n",
                levels, turns, landedOn + 1);
    std::printf("renderer: %s\n", renderer.description().c_str());
    std::printf("  scene build: %.2f ms (%s)\n", buildMs,
                atOnce ? "on the home screen's first frame" : "after a second on the home screen");
    std::printf("    the scene and its first frame %.2f ms, the draw list and its textures %.2f ms\n", logicMs,
                buildMs - logicMs);
    std::printf(
        "  frame logic and draw list, p99 %.4f ms (p50 %.4f ms, max %.3f ms, %zu frames, at most %zu items drawn)\n",
        frameMs.percentile(99), frameMs.percentile(50), frameMs.percentile(100), frameMs.count(), mostDrawItems);
    std::printf("  thumbnail decode, p99 %.3f ms (p50 %.3f ms, %zu thumbnails)\n", thumbMs.percentile(99),
                thumbMs.percentile(50), thumbMs.count());
    std::printf("  resource cache: at most %zu entries, %.1f MB\n", mostEntries,
                static_cast<double>(mostBytes) / (1 << 20));
    std::printf("  resident memory: %.1f MB before the screen, peak (VmHWM) %.1f MB\n", rssBefore, statusMb("VmHWM:"));
    return landedOn == 0 ? 0 : 1;
}
