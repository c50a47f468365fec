// The gameplay scene's start (text load, split, parse, both pictures, markers, texture
// upload: up to the first frame that shows the board) against decoding the same two
// pictures one after the other, side by side in one run.
#include <cstdio>
#include <string>

#include "BenchStats.hpp"
#include "app/HeadlessSession.hpp"
#include "app/OffscreenRenderer.hpp"
#include "engine/DrawList.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Picture.hpp"
#include "engine/Resources.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"

using namespace dw;

int main(int argc, char** argv) {
    int levels = argc > 1 ? std::stoi(argv[1]) : 20;
    Log::setEchoToStderr(false);
    HeadlessSession session({});
    if (!session.ready()) return 2;
    std::unique_ptr<Renderer> renderer = makeOffscreenRenderer(HeadlessSession::screenWidth, HeadlessSession::screenHeight);
    Resources& r = Resources::instance();
    BenchStats decode, start;
    for (int level = 0; level < levels; ++level) {
        std::string k = std::to_string(level + 1);
        std::string original = r.pathFor("OriginalImg/img_original_" + k, ".png");
        std::string different = r.pathFor("DiffrentImg/img_different_" + k, ".png");
        if (original.empty() || different.empty()) {
            std::fprintf(stderr, "level %d: pictures missing; build the level pack first\n", level);
            return 2;
        }
        std::string error;
        double t0 = BenchStats::nowMs();
        auto a = PngDecoder::decodeFile(original, error);
        auto b = PngDecoder::decodeFile(different, error);
        decode.add(BenchStats::nowMs() - t0);
        if (!a || !b) return 2;

        // A fresh renderer each time: no texture of the level is cached.
        r.clearCache();
        renderer = makeOffscreenRenderer(HeadlessSession::screenWidth, HeadlessSession::screenHeight);
        ScrollSnapRect::lvlselect = level;
        double t1 = BenchStats::nowMs();
        Engine::instance().loadSceneNow(3);
        session.frame();
        if (renderer) renderer->render(DrawListBuilder::build());
        start.add(BenchStats::nowMs() - t1);
    }
    double ratio = start.median() / decode.median();
    std::printf("level start: %d levels, %s\n", levels, renderer ? "with texture upload (software renderer)" : "without rendering");
    std::printf("  decode two pictures one after the other: median %.2f ms, p99 %.2f ms\n", decode.median(), decode.percentile(99));
    std::printf("  gameplay scene start to first frame:     median %.2f ms, p99 %.2f ms\n", start.median(), start.percentile(99));
    std::printf("  ratio start / decode: %.2f (target <= 1.2)\n", ratio);
    return 0;
}
