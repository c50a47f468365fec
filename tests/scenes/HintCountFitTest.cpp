// The gameplay top bar's hint count, drawn with the game's own font by the offscreen
// renderer: any 8-digit count stays on one line at every window size.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/Game.hpp"
#include "engine/Camera.hpp"
#include "engine/DrawList.hpp"
#include "engine/DrawListBuilder.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/PlayerPrefs.hpp"
#include "game/progress/SavedKeys.hpp"
#include "platform/headless/HeadlessPlatform.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/SdlTextCache.hpp"

namespace dw {
namespace {

// The label's height as the renderer lays it out in the box the draw list gives it.
int drawnHeight(SdlTextCache& text, const DrawItem& item, const std::string& content) {
    float boxWidth = (item.corners[1] - item.corners[0]).length();
    int wrap = static_cast<int>(std::lround(boxWidth));
    return text.label(content, static_cast<int>(std::lround(item.fontPixels)), item.bold, wrap, item.align).height;
}

TEST(HintCountFitTest, AnEightDigitCountStaysOnOneLineAtEveryWindowSize) {
    Log::setEchoToStderr(false);
    HeadlessPlatform platform;
    ASSERT_TRUE(platform.ready()) << platform.error();
    MainLoop loop(platform);
    Game::configure(Game::optionsFromArguments({}));
    struct Size {
        int w, h;
    };
    for (Size size :
         {Size{1080, 1920}, Size{576, 1024}, Size{600, 1000}, Size{1200, 1000}, Size{720, 1280}, Size{1920, 1080}}) {
        Camera::main().setScreenSize(size.w, size.h);
        auto renderer = SdlRenderer::createOffscreen(size.w, size.h);
        ASSERT_TRUE(renderer && renderer->text().ready());
        Engine::instance().loadSceneNow(3);
        // Eight digits, of the widest figures too.
        for (const char* count : {"16777215", "88888888", "99999999", "10000000"}) {
            PlayerPrefs::setInt(SavedKeys::TipsCount, std::stoi(count));
            loop.step();
            const DrawItem* label = nullptr;
            DrawList list = DrawListBuilder::build();
            for (const DrawItem& item : list.items)
                if (item.kind == DrawItem::Kind::Text && item.text == count) label = &item;
            ASSERT_NE(label, nullptr) << count << " is not drawn at " << size.w << " x " << size.h;
            int oneLine = drawnHeight(renderer->text(), *label, "8");
            int drawn = drawnHeight(renderer->text(), *label, count);
            EXPECT_EQ(drawn, oneLine) << count << " wraps at " << size.w << " x " << size.h;
        }
    }
    Camera::main().setScreenSize(HeadlessPlatform::screenWidth, HeadlessPlatform::screenHeight);
}

}  // namespace
}  // namespace dw
