// Peak resident memory of the game in this process, drawn through the offscreen renderer so
// that textures count as they do in a window, after a player pages the level list through
// all 310 levels (by the next arrow, as a finger presses it) and then wins 20 levels in a
// row from the list's start button, each by tapping the centre of every marker and going on
// with the win panel's next button. Resident memory is taken after each page group and each
// level, and must stay flat from the first level on: both caches are full once the list has
// been paged through, so each new level only replaces pictures in them.
//
//   dw_bench_memory [levels]       (default 20)
#include <cstdio>
#include <string>

#include "app/Game.hpp"
#include "engine/DrawListBuilder.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/ProcessMemory.hpp"
#include "engine/Resources.hpp"
#include "game/levelselect/ScrollSnapRect.hpp"
#include "platform/headless/HeadlessPlatform.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "tests/reliability/GameDriver.hpp"
#include "tests/reliability/MemoryTrend.hpp"

using namespace dw;

namespace {
constexpr double targetMb = 200;
constexpr double flatTolerance = 0.10;

SdlRenderer* renderer = nullptr;

double cacheMb() {
    size_t bytes = Resources::instance().cachedBytes() + (renderer ? renderer->textureBytes() : 0);
    return static_cast<double>(bytes) / (1 << 20);
}

void draw() { renderer->render(DrawListBuilder::build()); }

// Runs and draws frames until `done` holds, for at most `seconds` of game time.
template <class Done>
bool waitFor(MainLoop& loop, Done done, double seconds) {
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
        if (done()) return true;
        loop.step();
        draw();
    }
    return done();
}

bool winBoard(GameDriver& driver) {
    int markers = driver.markerCount();
    for (int tries = 0; tries < 2 * markers; ++tries) {
        int unfound = -1;
        for (int i = 0; i < markers && unfound < 0; ++i)
            if (!driver.found(i)) unfound = i;
        if (unfound < 0) break;
        driver.tapMarker(unfound, true);
    }
    return waitFor(
        driver.loop(), [] { return GameDriver::shown("WinCan"); }, 3.0);
}
}  // namespace

int main(int argc, char** argv) {
    ProcessMemory::tuneForPictures();
    const int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    Log::setEchoToStderr(false);
    HeadlessPlatform platform;
    MainLoop loop(platform);
    Game::configure(Game::optionsFromArguments({}));
    if (!platform.ready()) {
        std::fprintf(stderr, "headless platform: %s\n", platform.error().c_str());
        return 2;
    }
    if (Resources::instance().pathFor("OriginalImg/img_original_310", ".png").empty()) {
        std::fprintf(stderr, "the level pack is not in the build's assets folder; build the tools first\n");
        return 2;
    }
    auto offscreen = SdlRenderer::createOffscreen(HeadlessPlatform::screenWidth, HeadlessPlatform::screenHeight);
    if (!offscreen) {
        std::fprintf(stderr, "no offscreen renderer\n");
        return 2;
    }
    renderer = offscreen.get();
    GameDriver driver(platform, loop);
    Engine::instance().loadSceneNow(1);
    loop.step();
    PlayerPrefs::setInt("SelectPage", 0);
    double atHome = MemoryTrend::residentMb();

    // A first play shows the help panel; closing it goes on to the list.
    bool opened = driver.press("playBtnClick");
    if (opened && GameDriver::shown("HelpCan")) opened = driver.press("HelpCloseButtonClick");
    if (!opened || !waitFor(
                       loop, [] { return Engine::instance().activeSceneIndex() == 2; }, 2)) {
        std::fprintf(stderr, "the play button did not open the level list\n");
        return 1;
    }
    loop.step();  // the list's first frame: its controllers start
    Node* pagerNode = GameDriver::find("LvlScrollView");
    auto* pager = pagerNode ? pagerNode->getComponent<ScrollSnapRect>() : nullptr;
    if (!pager) {
        std::fprintf(stderr, "no pager on the level list\n");
        return 1;
    }
    std::printf("memory: home screen %.1f MB resident\n", atHome);
    for (int page = 1; page <= 310; ++page) {
        if (!driver.press("NextScreen")) {
            std::fprintf(stderr, "the next arrow could not be pressed at page %d\n", page);
            return 1;
        }
        draw();
        waitFor(
            loop, [pager] { return !pager->lerping(); }, 3);
        if (page % 62 == 0)
            std::printf("memory: level list, %3d pages turned: %.1f MB resident, pictures and textures %.1f MB\n", page,
                        MemoryTrend::residentMb(), cacheMb());
    }
    double afterPaging = MemoryTrend::residentMb();

    MemoryTrend trend;
    if (!driver.press("StartBtnClick") || !waitFor(
                                              loop, [] { return Engine::instance().activeSceneIndex() == 3; }, 2)) {
        std::fprintf(stderr, "the start button did not open a level\n");
        return 1;
    }
    for (int played = 1; played <= levels; ++played) {
        loop.step();
        draw();
        int level = SharedState::current().lvlselect;
        if (!winBoard(driver)) {
            std::fprintf(stderr, "level %d was not won by tapping its markers\n", level + 1);
            return 1;
        }
        trend.add(played, MemoryTrend::residentMb());
        std::printf("memory: level %3d won (%2d of %d): %.1f MB resident, pictures and textures %.1f MB\n", level + 1,
                    played, levels, trend.samples().back().mb, cacheMb());
        if (played == levels) break;
        // A handle, not the pointer: the next board may well be made at the same address.
        Handle<Node> board = GameDriver::find("MainOriginalImg")->handle();
        driver.press("NextLvlLoadBtnClick");
        // The rating prompt stops the way on once; later keeps going.
        if (GameDriver::shown("RateUsCan")) driver.press("RatUsLaterBtnClick");
        if (!waitFor(
                loop,
                [&board] { return !board && GameDriver::find("MainOriginalImg") && !GameDriver::shown("WinCan"); },
                3)) {
            std::fprintf(stderr, "the next button did not open level %d\n", level + 2);
            return 1;
        }
    }

    double peak = MemoryTrend::peakResidentMb();
    // Judged from the first level: the list has filled both caches already, so a rise over the
    // levels is memory that a player keeps paying for.
    std::string why;
    bool flat = trend.flat(1, flatTolerance, why);
    const auto& s = trend.samples();
    std::printf(
        "memory: rise over the levels: %+.1f MB from the first to the middle, %+.1f MB from the middle to the last\n",
        s[s.size() / 2].mb - s.front().mb, s.back().mb - s[s.size() / 2].mb);
    std::printf("memory: after paging %.1f MB resident; over the levels %s\n", afterPaging, why.c_str());
    std::printf(
        "memory: peak resident %.1f MB after paging 310 levels and winning %d (target <= %.0f MB): %s; flat: %s\n",
        peak, levels, targetMb, peak <= targetMb ? "met" : "MISSED", flat ? "yes" : "NO");
    return 0;
}
