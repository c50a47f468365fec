// Every label that shows the player's hint count, drawn with the game's own font by the
// offscreen renderer: any 8-digit count stays on one line, on every screen that shows one,
// with the hint shop open over it, at every window size, in both languages.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.hpp"
#include "engine/Camera.hpp"
#include "engine/DrawList.hpp"
#include "engine/DrawListBuilder.hpp"
#include "engine/Engine.hpp"
#include "engine/Log.hpp"
#include "engine/MainLoop.hpp"
#include "engine/Node.hpp"
#include "engine/PlayerPrefs.hpp"
#include "engine/Text.hpp"
#include "game/progress/SavedKeys.hpp"
#include "game/shell/LanguageChoice.hpp"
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

// The drawn item of a label: its text, at its own font size on this screen.
const DrawItem* drawnLabel(const DrawList& list, const Text& label) {
    const float pixels = label.fontSize * Camera::main().pixelsPerCanvasUnit();
    for (const DrawItem& item : list.items)
        if (item.kind == DrawItem::Kind::Text && item.text == label.text && std::fabs(item.fontPixels - pixels) < 0.5f)
            return &item;
    return nullptr;
}

TEST(HintCountFitTest, EveryHintCountStaysOnOneLineOnEveryScreenWithTheShopOpen) {
    Log::setEchoToStderr(false);
    HeadlessPlatform platform;
    ASSERT_TRUE(platform.ready()) << platform.error();
    MainLoop loop(platform);
    Game::configure(Game::optionsFromArguments({}));
    Engine::instance().loadSceneNow(1);  // the first-run keys
    loop.step();
    struct Screen {
        int scene;
        const char* name;
        std::vector<const char*> labels;
    };
    const std::vector<Screen> screens = {{1, "home", {"tophinttext"}},
                                         {2, "level list", {"TopTipsText", "tophinttext"}},
                                         {3, "gameplay", {"TopTipsText", "tophinttext"}}};
    struct Size {
        int w, h;
    };
    for (int language : {0, 1}) {
        LanguageChoice::choose(language);
        for (Size size : {Size{1080, 1920}, Size{576, 1024}, Size{600, 1000}, Size{1200, 1000}, Size{720, 1280},
                          Size{1920, 1080}}) {
            Camera::main().setScreenSize(size.w, size.h);
            auto renderer = SdlRenderer::createOffscreen(size.w, size.h);
            ASSERT_TRUE(renderer && renderer->text().ready());
            for (const Screen& screen : screens) {
                SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size.w) + " x " +
                             std::to_string(size.h) + ", language " + LanguageChoice::names[size_t(language)]);
                Engine::instance().loadSceneNow(screen.scene);
                Node* shop = Engine::instance().find("ShopCan");
                ASSERT_NE(shop, nullptr);
                shop->setActive(true);
                // Eight digits, of the widest figures too.
                for (const char* count : {"16777215", "88888888", "99999999", "10000000"}) {
                    PlayerPrefs::setInt(SavedKeys::TipsCount, std::stoi(count));
                    loop.step();
                    DrawList list = DrawListBuilder::build();
                    for (const char* name : screen.labels) {
                        Node* node = Engine::instance().find(name);
                        ASSERT_NE(node, nullptr) << name;
                        const Text* label = node->getComponent<Text>();
                        ASSERT_NE(label, nullptr) << name;
                        ASSERT_EQ(label->text, count) << name << " does not show the count";
                        const DrawItem* item = drawnLabel(list, *label);
                        ASSERT_NE(item, nullptr) << name << " is not drawn";
                        EXPECT_EQ(drawnHeight(renderer->text(), *item, count),
                                  drawnHeight(renderer->text(), *item, "8"))
                            << name << " wraps " << count;
                    }
                }
            }
        }
    }
    LanguageChoice::choose(0);
    Camera::main().setScreenSize(HeadlessPlatform::screenWidth, HeadlessPlatform::screenHeight);
}

}  // namespace
}  // namespace dw
