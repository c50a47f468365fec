// The cost of the game's own logic per frame (updates, sequences, point queries, the draw
// list handed to the renderer) in the gameplay scene while a player taps, misses, zooms and
// pans with the board in play: a level that ends (won or out of hearts) is started again, and
// only frames with the board playable are timed. Rasterising is not counted: it belongs to
// the backend.
#include <cstdio>
#include <random>

#include "BenchStats.hpp"
#include "app/Game.hpp"
#include "engine/Camera.hpp"
#include "engine/DrawList.hpp"
#include "engine/DrawListBuilder.hpp"
#include "engine/Engine.hpp"
#include "engine/Input.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/ProcessMemory.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "platform/headless/HeadlessPlatform.hpp"

using namespace dw;

int main(int argc, char** argv) {
    ProcessMemory::tuneForPictures();
    int frames = argc > 1 ? std::stoi(argv[1]) : 6000;
    Log::setEchoToStderr(false);
    HeadlessPlatform platform;
    MainLoop loop(platform);
    Game::configure(Game::optionsFromArguments({}));
    if (!platform.ready()) return 2;
    Engine::instance().loadSceneNow(1);
    loop.step();
    std::mt19937 random(7);
    BenchStats cost;
    int level = 0;
    int restarts = 0;
    auto shown = [](const char* name) {
        Node* node = Engine::instance().find(name);
        return node && node->activeInHierarchy();
    };
    for (int f = 0; f < frames; ++f) {
        bool ended = shown("WinCan") || shown("LoseCan");
        if (ended) ++restarts;
        if (f % 600 == 0 || ended) {
            SharedState::current().lvlselect = level++ % 20;
            PlayerPrefs::setInt("TipsCount", 3);
            Engine::instance().loadSceneNow(3);
            loop.step();
        }
        if (!platform.input().busy()) {
            Vec2 p{static_cast<float>(60 + random() % 960), static_cast<float>(200 + random() % 1500)};
            switch (random() % 4) {
                case 0:
                    platform.input().tap(p);
                    break;
                case 1:
                    platform.input().drag(p, p + Vec2(80, 40), 0.3);
                    break;
                case 2:
                    platform.input().pinch({540, 1200}, 200, 500, 0.4);
                    break;
                default:
                    break;
            }
        }
        double t0 = BenchStats::nowMs();
        loop.step();
        DrawList list = DrawListBuilder::build();
        cost.add(BenchStats::nowMs() - t0);
    }
    std::printf(
        "gameplay frame logic and draw list over %d frames, board in play (%d ended levels started again): p50 %.4f "
        "ms, p99 %.4f ms, max %.4f ms (target p99 < 0.5 ms)\n",
        frames, restarts, cost.median(), cost.percentile(99), cost.percentile(100));
    return 0;
}
