// The gameplay scene's start (text load, split, parse, both pictures, markers, the first
// frame's logic and draw list, texture upload of the two pictures) against decoding the
// same two pictures one after the other, side by side in one run. The screen's own sprites
// are warm, as they are in play (the level list and the previous level used them); only
// the level's pictures are new each time.
#include <cstdio>
#include <string>

#include "BenchStats.hpp"
#include "app/HeadlessSession.hpp"
#include "engine/DrawList.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Picture.hpp"
#include "engine/Resources.hpp"
#include "game/gameplay/GamePlayScript.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "platform/sdl/SdlRenderer.hpp"

using namespace dw;

int main(int argc, char** argv) {
    int levels = argc > 1 ? std::stoi(argv[1]) : 20;
    Log::setEchoToStderr(false);
    HeadlessSession session({});
    if (!session.ready()) return 2;
    auto renderer = SdlRenderer::createOffscreen(HeadlessSession::screenWidth, HeadlessSession::screenHeight);
    Resources& r = Resources::instance();
    // Warm the screen's sprites and textures with one level that is not measured.
    ScrollSnapRect::lvlselect = levels;
    Engine::instance().loadSceneNow(3);
    session.frame();
    if (renderer) renderer->render(DrawListBuilder::build());

    BenchStats decode, build, logic, upload, start, played;
    for (int level = 0; level < levels; ++level) {
        std::string k = std::to_string(level + 1);
        std::string originalName = "OriginalImg/img_original_" + k, differentName = "DiffrentImg/img_different_" + k;
        std::string original = r.pathFor(originalName, ".png"), different = r.pathFor(differentName, ".png");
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

        for (auto& name : {originalName, differentName}) {
            r.evict(name);
            if (renderer) renderer->forgetTexture(name);
        }
        ScrollSnapRect::lvlselect = level;
        double t1 = BenchStats::nowMs();
        Engine::instance().loadSceneNow(3);
        double tBuilt = BenchStats::nowMs();
        session.frame();
        DrawList list = DrawListBuilder::build();
        double t2 = BenchStats::nowMs();
        build.add(tBuilt - t1);
        if (renderer) {
            renderer->preloadTextures(list);
        }
        double t3 = BenchStats::nowMs();
        logic.add(t2 - t1);
        upload.add(t3 - t2);
        start.add(t3 - t1);

        // As the game plays it: the pictures are asked for when the player presses next or
        // start, and the scene loads after the panel's 0.45 s exit (27 frames of logic).
        for (auto& name : {originalName, differentName}) {
            r.evict(name);
            if (renderer) renderer->forgetTexture(name);
        }
        GamePlayScript::prefetchLevel(level);
        for (int f = 0; f < 27; ++f) Engine::instance().runFrame(1.0 / 60, 0);
        double t4 = BenchStats::nowMs();
        Engine::instance().loadSceneNow(3);
        Engine::instance().runFrame(1.0 / 60, 0);
        DrawList again = DrawListBuilder::build();
        if (renderer) renderer->preloadTextures(again);
        played.add(BenchStats::nowMs() - t4);
    }
    double ratio = start.median() / decode.median();
    std::printf("level start over %d levels (median, p99 in ms):\n", levels);
    std::printf("  decode two pictures one after the other: %6.2f  %6.2f\n", decode.median(), decode.percentile(99));
    std::printf("  scene layout built:                      %6.2f  %6.2f\n", build.median(), build.percentile(99));
    std::printf("  scene start to the first frame's logic:  %6.2f  %6.2f\n", logic.median(), logic.percentile(99));
    std::printf("  texture upload of the new pictures:      %6.2f  %6.2f\n", upload.median(), upload.percentile(99));
    std::printf("  gameplay scene start, total:             %6.2f  %6.2f\n", start.median(), start.percentile(99));
    std::printf("  ratio start / decode: %.2f (target <= 1.2)\n", ratio);
    std::printf("  in play (pictures asked for at the press): %6.2f  %6.2f, ratio %.2f\n", played.median(),
                played.percentile(99), played.median() / decode.median());
    return 0;
}
