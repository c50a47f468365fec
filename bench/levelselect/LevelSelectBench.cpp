// The level-selection screen with its 310 cards, paged through from the first level to the
// last and round to the first again, headless: the cost of one frame of the game's logic
// (updates of the controller, the pager, the culling and 310 card scripts, thumbnail loads),
// the time to build the screen, how many pictures the resource cache holds, and the peak
// resident memory. Rendering is the backend's and is not counted; the draw list the game
// hands it is measured apart. Pages turn by the next arrow, by fast swipes and by slow drags.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/HeadlessSession.hpp"
#include "engine/DrawList.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Resources.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"

using namespace dw;

namespace {
double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t at = static_cast<size_t>(p / 100 * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

// VmHWM / VmRSS of this process, in MB.
double statusMb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return 0;
}
}  // namespace

int main() {
    Log::setEchoToStderr(false);
    HeadlessSession session({});
    if (!session.ready()) {
        std::fprintf(stderr, "headless session: %s\n", session.error().c_str());
        return 2;
    }
    if (Resources::instance().pathFor("OriginalImg/img_original_310", ".png").empty()) {
        std::fprintf(stderr, "the level pack is not in the build's assets folder; build the tools first\n");
        return 2;
    }
    Engine::instance().loadSceneNow(1);
    session.frame();
    PlayerPrefs::setInt("SelectPage", 0);
    double rssBefore = statusMb("VmRSS:");

    double t0 = nowMs();
    Engine::instance().loadSceneNow(2);
    session.frame();
    double buildMs = nowMs() - t0;
    auto* pager = Engine::instance().find("LvlScrollView")->getComponent<ScrollSnapRect>();

    std::vector<double> frameMs;
    std::vector<double> drawListMs;
    size_t mostEntries = 0, mostBytes = 0, mostDrawItems = 0;
    auto frame = [&] {
        // The game's own frame: background decodes asked for last frame are waited for
        // first, outside the measure, as a window frame never waits for them.
        Resources::instance().waitForPending();
        double start = nowMs();
        session.frame();
        frameMs.push_back(nowMs() - start);
        mostEntries = std::max(mostEntries, Resources::instance().cachedCount());
        mostBytes = std::max(mostBytes, Resources::instance().cachedBytes());
        if (frameMs.size() % 10 == 0) {
            double d0 = nowMs();
            DrawList list = DrawListBuilder::build();
            drawListMs.push_back(nowMs() - d0);
            mostDrawItems = std::max(mostDrawItems, list.items.size());
        }
    };
    auto settle = [&] {
        while (session.input().busy() || pager->lerping()) frame();
    };
    // 310 turns: three of every four by the arrow, the rest alternately by a fast swipe and a
    // slow drag of most of a page; the last turn wraps around to the first level.
    for (int turn = 0; turn < 310; ++turn) {
        if (turn % 4 != 3) {
            pager->NextScreen();
        } else if (turn % 8 == 3) {
            session.input().drag({700, 1020}, {520, 1020}, 0.15);
        } else {
            session.input().drag({950, 1020}, {250, 1020}, 0.8);
        }
        settle();
    }
    int landedOn = ScrollSnapRect::lvlselect;

    std::printf("level selection, 310 cards, paged through all levels and round (ended on level %d)\n", landedOn);
    std::printf("  scene build: %.1f ms\n", buildMs);
    std::printf("  frame logic over %zu frames: p50 %.4f ms, p99 %.4f ms, max %.3f ms\n", frameMs.size(),
                percentile(frameMs, 50), percentile(frameMs, 99), percentile(frameMs, 100));
    std::printf("  draw list (every 10th frame): p50 %.4f ms, p99 %.4f ms, at most %zu items\n", percentile(drawListMs, 50),
                percentile(drawListMs, 99), mostDrawItems);
    std::printf("  resource cache: at most %zu entries, %.1f MB\n", mostEntries, static_cast<double>(mostBytes) / (1 << 20));
    std::printf("  resident memory: %.1f MB before the screen, peak (VmHWM) %.1f MB\n", rssBefore, statusMb("VmHWM:"));
    return landedOn == 0 ? 0 : 1;
}
