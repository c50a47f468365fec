// The gameplay scene's start as a player meets it (text load and parse, both pictures, the
// markers, the first frame's logic and draw list, the texture upload) against the floor: the
// same two pictures decoded by a plain libspng loop on two threads, side by side in one run.
//
// Nothing is warmed first but what a player has met: one level played, then the level list
// browsed through the renderer (thumbnails and list sprites in both caches); the level
// started then is compared with the warm starts that follow, where only the level's own
// pictures are new (three rounds of browsing and starting, their median). The session's very
// first level start is printed too.
//
//   dw_bench_levelstart [levels]    (default 20)
#include <spng.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "BenchRenderer.hpp"
#include "BenchStats.hpp"
#include "app/Game.hpp"
#include "engine/DrawList.hpp"
#include "engine/DrawListBuilder.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/ProcessMemory.hpp"
#include "engine/Resources.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "platform/headless/HeadlessPlatform.hpp"

using namespace dw;

namespace {
// One picture decoded to RGBA8 the plain way: the file read whole, one context, one buffer.
bool plainDecode(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    spng_ctx* ctx = spng_ctx_new(0);
    if (!ctx) return false;
    size_t size = 0;
    bool ok = spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0 &&
              spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    std::vector<unsigned char> pixels;
    if (ok) {
        pixels.resize(size);
        ok = spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
    }
    spng_ctx_free(ctx);
    return ok;
}

// Both pictures at once, one thread each: the least a level start can cost.
bool decodeFloor(const std::string& a, const std::string& b) {
    bool okA = false;
    std::thread other([&] { okA = plainDecode(a); });
    bool okB = plainDecode(b);
    other.join();
    return okA && okB;
}
}  // namespace

int main(int argc, char** argv) {
    ProcessMemory::tuneForPictures();
    int levels = argc > 1 ? std::stoi(argv[1]) : 20;
    Log::setEchoToStderr(false);
    HeadlessPlatform platform;
    MainLoop loop(platform);
    Game::configure(Game::optionsFromArguments({}));
    if (!platform.ready()) return 2;
    BenchRenderer renderer("dw_bench_levelstart");
    if (!renderer) {
        std::fprintf(stderr, "no renderer\n");
        return 2;
    }
    std::printf("renderer: %s\n", renderer.description().c_str());
    Resources& r = Resources::instance();
    auto frame = [&] {
        loop.step();
        renderer->render(DrawListBuilder::build());
    };
    // The game's own start: the home screen, one level played (its screen's own sprites
    // loaded), then the list, browsed for 40 pages: what a browse may evict is evicted.
    Engine::instance().loadSceneNow(1);
    frame();
    SharedState::current().lvlselect = 0;
    double sessionStart = BenchStats::nowMs();
    Engine::instance().loadSceneNow(3);
    loop.step();
    renderer->preloadTextures(DrawListBuilder::build());
    double sessionFirst = BenchStats::nowMs() - sessionStart;
    renderer->render(DrawListBuilder::build());
    for (int f = 0; f < 30; ++f) frame();
    // One level start: the scene, its first frame, the draw list, the upload of what it draws
    // and the present that shows it, as the player waits for it.
    BenchStats built, firstFrame, upload, presented;
    auto startLevel = [&](int level) {
        SharedState::current().lvlselect = level;
        double t0 = BenchStats::nowMs();
        Engine::instance().loadSceneNow(3);
        double t1 = BenchStats::nowMs();
        loop.step();
        DrawList list = DrawListBuilder::build();
        double t2 = BenchStats::nowMs();
        renderer->preloadTextures(list);
        double t3 = BenchStats::nowMs();
        renderer->render(list);
        double t4 = BenchStats::nowMs();
        built.add(t1 - t0);
        firstFrame.add(t2 - t1);
        upload.add(t3 - t2);
        presented.add(t4 - t3);
        return t4 - t0;
    };
    auto picturePaths = [&](int level, std::string& a, std::string& b) {
        std::string k = std::to_string(level + 1);
        a = r.pathFor("OriginalImg/img_original_" + k, ".png");
        b = r.pathFor("DiffrentImg/img_different_" + k, ".png");
        return !a.empty() && !b.empty();
    };

    // Three rounds of the list browsed for 40 pages and the level on its page started: one
    // start is one sample, the median of three says more.
    std::string a, b;
    int firstLevel = 0;
    BenchStats firsts;
    for (int round = 0; round < 3; ++round) {
        PlayerPrefs::setInt("SelectPage", firstLevel);
        Engine::instance().loadSceneNow(2);
        frame();
        auto* pager = Engine::instance().find("LvlScrollView")->getComponent<ScrollSnapRect>();
        for (int page = 0; page < 40; ++page) {
            pager->NextScreen();
            for (int f = 0; f < 600 && pager->lerping(); ++f) frame();
            frame();
        }
        firstLevel = pager->currentPage();
        if (!picturePaths(firstLevel, a, b)) {
            std::fprintf(stderr, "level %d: pictures missing; build the level pack first\n", firstLevel + 1);
            return 2;
        }
        firsts.add(startLevel(firstLevel));
        frame();
        frame();
    }
    double first = firsts.median();
    double firstBuilt = built.median(), firstFrameMs = firstFrame.median(), firstUpload = upload.median();
    double firstPresent = presented.median();
    built = {};
    firstFrame = {};
    upload = {};
    presented = {};

    BenchStats floor, warm;
    for (int i = 0; i < levels; ++i) {
        int level = (firstLevel + 1 + i) % 310;
        if (!picturePaths(level, a, b)) {
            std::fprintf(stderr, "level %d: pictures missing; build the level pack first\n", level + 1);
            return 2;
        }
        // The start first: with a cold page cache it reads the files from the disk, as a
        // player's start does, and the floor after it finds them read. The ratio leans
        // against the game, never for it.
        warm.add(startLevel(level));
        // The frames after the first one on screen: the scene load's checkpoint runs in them,
        // outside the start, as it does for a player; the floor follows once they are done.
        frame();
        frame();
        double t0 = BenchStats::nowMs();
        if (!decodeFloor(a, b)) {
            std::fprintf(stderr, "level %d: libspng could not decode its pictures\n", level + 1);
            return 2;
        }
        floor.add(BenchStats::nowMs() - t0);
    }
    std::printf("level start over %d levels (median, p99 in ms), to the present that shows it:\n", levels);
    std::printf("  two-thread decode floor (plain libspng):  %6.2f  %6.2f\n", floor.median(), floor.percentile(99));
    std::printf("  level start, warm (its pictures new):     %6.2f  %6.2f\n", warm.median(), warm.percentile(99));
    std::printf("  the session's first level start (no target): %6.2f\n", sessionFirst);
    std::printf("  first level start after the list (median of 3): %6.2f\n", first);
    std::printf("    scene built %.2f, first frame %.2f, textures uploaded %.2f, drawn and presented %.2f\n",
                firstBuilt, firstFrameMs, firstUpload, firstPresent);
    std::printf("  of the warm starts:\n");
    std::printf("    of which the scene built (both pictures): %6.2f  %6.2f\n", built.median(), built.percentile(99));
    std::printf("    the first frame and its draw list:       %6.2f  %6.2f\n", firstFrame.median(),
                firstFrame.percentile(99));
    std::printf("    the textures uploaded:                   %6.2f  %6.2f\n", upload.median(), upload.percentile(99));
    std::printf("    drawn and presented:                     %6.2f  %6.2f\n", presented.median(),
                presented.percentile(99));
    std::printf("  ratio start / floor: %.2f (target <= 1.2)\n", warm.median() / floor.median());
    std::printf("  ratio first / warm: %.2f (target <= 1.5)\n", first / warm.median());
    return 0;
}
