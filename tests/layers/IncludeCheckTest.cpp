/*
 * Runs the include checker over a small source tree written to disk and compares what it reports
 * with what the folder rules demand. The fixture lays down headers that break nothing, so a
 * reported edge can come only from a file the test itself adds. The first test adds one file at a
 * time, checks the tree and takes the file away again; the second adds files in skipped folders
 * and looks at the count of files read as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/layers/IncludeCheck.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

namespace fs = std::filesystem;

void write(const fs::path& file, const std::string& text) {
    // The folders must exist first, since opening an ofstream does not make them. The stream is a
    // temporary, so the text is flushed and the file closed before a check reads it.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A small tree with one header in each folder an include below points at.
struct IncludeCheckTest : ::testing::Test {
    TempFolder tree;
    void SetUp() override {
        for (const char* header :
             {"engine/Node.hpp", "engine/Renderer.hpp", "game/progress/SavedKeys.hpp", "game/ads/KorvaloAds.hpp",
              "game/levelselect/ScrollSnapRect.hpp", "game/gameplay/GamePlayScript.hpp", "platform/sdl/SdlDevice.hpp",
              "platform/store/SqliteSettingsStore.hpp", "app/Game.hpp"}) {
            write(fs::path(tree.path()) / header, "#pragma once\n");
        }
    }
    // Each call reads the whole tree again with a new checker, so its counters start at zero.
    std::vector<std::string> check() { return IncludeCheck(tree.path()).run(); }
};

TEST_F(IncludeCheckTest, EachWayOfReachingAcrossALayerIsCaught) {
    struct Case {
        const char* file;
        const char* include;
        const char* reason;  // empty: the edge is allowed
    };
    // An include of our own needs its target among the fixture's headers: a path that resolves to
    // no file and matches no library is passed over without a report. SDL_mixer.h, though quoted,
    // resolves to no file and is caught by the SDL_ prefix. For misc/Tool.cpp the including file's
    // folder is judged first, so even <vector> is reported.
    const Case cases[] = {
        // The engine sees only itself, however the path is spelled.
        {"engine/PlayerPrefs.cpp", "#include \"../game/progress/SavedKeys.hpp\"",
         "engine may not include game/progress"},
        {"engine/PlayerPrefs.cpp", "#include \"game/progress/SavedKeys.hpp\"", "engine may not include game/progress"},
        {"engine/PlayerPrefs.cpp", "#include <game/progress/SavedKeys.hpp>", "engine may not include game/progress"},
        {"engine/Camera.hpp", "  #  include \"platform/sdl/SdlDevice.hpp\"", "engine may not include platform/sdl"},
        // Outside libraries stay in their backends, headers included.
        {"engine/Renderer2.hpp", "#include <SDL2/SDL_rect.h>", "reaches SDL through <SDL2/SDL_rect.h>"},
        {"game/shell/Splash.cpp", "#include <SDL.h>", "reaches SDL"},
        {"game/progress/Store.cpp", "#include <sqlite3.h>", "reaches SQLite"},
        {"engine/Web.hpp", "#include <curl/curl.h>", "reaches curl"},
        {"game/ads/Bridge.cpp", "#include <jni.h>", "reaches JNI"},
        {"app/Game.cpp", "#include \"SDL_mixer.h\"", "reaches SDL"},
        // Within the game: screens never include each other, progress never a screen.
        {"game/levelselect/Pager.cpp", "#include \"game/gameplay/GamePlayScript.hpp\"",
         "game/levelselect may not include game/gameplay"},
        {"game/progress/SharedState.cpp", "#include \"../levelselect/ScrollSnapRect.hpp\"",
         "game/progress may not include game/levelselect"},
        {"game/gameplay/Zoom.cpp", "#include \"app/Game.hpp\"", "game/gameplay may not include app"},
        {"platform/store/Store.cpp", "#include \"platform/sdl/SdlDevice.hpp\"",
         "platform/store may not include platform/sdl"},
        {"misc/Tool.cpp", "#include <vector>", "is in no folder of the layout"},
        // What the layout allows.
        {"engine/Node.cpp", "#include \"Renderer.hpp\"", ""},
        {"game/gameplay/Zoom.cpp", "#include \"game/ads/KorvaloAds.hpp\"", ""},
        {"game/levelselect/Pager.cpp", "#include \"../progress/SavedKeys.hpp\"", ""},
        {"platform/sdl/SdlWindow.cpp", "#include <SDL.h>", ""},
        {"platform/store/Store.cpp", "#include <sqlite3.h>", ""},
        {"tests/sdl/InputTest.cpp", "#include <SDL.h>", ""},
        {"tests/engine/NodeTest.cpp", "#include \"game/gameplay/GamePlayScript.hpp\"", ""},
        {"app/Game.cpp", "#include \"platform/store/SqliteSettingsStore.hpp\"", ""},
    };
    for (const Case& c : cases) {
        const fs::path file = fs::path(tree.path()) / c.file;
        write(file, std::string("#pragma once\n") + c.include + "\n");
        const auto broken = check();
        if (*c.reason == '\0') {
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(broken.empty()) << c.file << ": " << c.include << " -> " << broken.front();
        } else {
            // An ASSERT, because the lines below index broken[0].
            ASSERT_EQ(broken.size(), 1u) << c.file << ": " << c.include;
            EXPECT_EQ(broken[0].rfind(std::string(c.file) + ":2: ", 0), 0u) << broken[0];
            EXPECT_NE(broken[0].find(c.reason), std::string::npos) << broken[0];
        }
        // Left in place, a forbidden include would be reported again in the next case and upset
        // its count.
        fs::remove(file);
    }
}

// Either file would be reported if read: the first lies in no layout folder, and the second
// reaches SDL from outside tests/sdl, which the "*" of tests does not excuse.
TEST_F(IncludeCheckTest, BuildTreesAndTheProbesAreNotRead) {
    write(fs::path(tree.path()) / "build/asan/engine/Generated.hpp", "#include <SDL.h>\n");
    write(fs::path(tree.path()) / "tests/layers/probes/includes_sdl.cpp", "#include <SDL2/SDL.h>\n");
    IncludeCheck check(tree.path());
    EXPECT_TRUE(check.run().empty());
    // The nine headers from SetUp; reading both added files would make it 11.
    EXPECT_EQ(check.filesRead(), 9);
}

}  // namespace
}  // namespace dw
