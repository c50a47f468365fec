// A picture the browser build fetches: a failed fetch is not for good. The picture keeps its
// listed size (the board is laid out), says it is unavailable while the fetcher waits to try
// again, and is drawn once a later try brings it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/AssetFetcher.hpp"
#include "engine/Picture.hpp"
#include "engine/Resources.hpp"
#include "platform/sdl/SdlPngWriter.hpp"
#include "tests/sdl/LogMark.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

// Brings "Level/1.png" (40 x 30) in whatever state the test sets.
class ScriptedFetcher : public AssetFetcher {
public:
    State state = State::Coming;
    int requests = 0;
    bool brings(const std::string& file, int& width, int& height) const override {
        if (file != "Level/1.png") return false;
        width = 40;
        height = 30;
        return true;
    }
    State request(const std::string&, std::string& error) override {
        ++requests;
        if (state == State::Failed) error = "network down";
        return state;
    }
    int pending() const override { return state == State::Coming ? 1 : 0; }
    bool screenFilesHere() const override { return true; }
};

TEST(FetchedPicture, AFailedFetchKeepsTheSizeIsRetriedAndIsDrawnWhenItArrives) {
    TempFolder folder;
    Resources& r = Resources::instance();
    r.setRoots({folder.path()});
    ScriptedFetcher fetcher;
    r.setFetcher(&fetcher);
    LogMark mark;

    fetcher.state = AssetFetcher::State::Failed;
    for (int frame = 0; frame < 3; ++frame) {
        Sprite s = r.loadSprite("Level/1");
        EXPECT_EQ(s.width, 40);
        EXPECT_EQ(s.height, 30);
        EXPECT_EQ(r.pixels("Level/1"), nullptr);
        EXPECT_TRUE(r.arriving("Level/1"));
        EXPECT_TRUE(r.unavailable("Level/1"));
    }
    EXPECT_EQ(mark.containing("picture Level/1 could not be fetched: network down").size(), 1u) << mark.dump();

    // The fetcher tries again: on its way, no longer unavailable.
    fetcher.state = AssetFetcher::State::Coming;
    EXPECT_TRUE(r.arriving("Level/1"));
    EXPECT_FALSE(r.unavailable("Level/1"));

    // It arrives: decoded from the file the fetcher wrote.
    Picture p;
    p.width = 40;
    p.height = 30;
    p.rgba.assign(40 * 30 * 4, 180);
    ASSERT_TRUE(std::filesystem::create_directories(folder.file("Level")));
    ASSERT_TRUE(SdlPngWriter::write(p, folder.file("Level/1.png")));
    fetcher.state = AssetFetcher::State::Here;
    auto pixels = r.pixels("Level/1");
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width, 40);
    EXPECT_FALSE(r.arriving("Level/1"));
    EXPECT_FALSE(r.unavailable("Level/1"));

    r.setFetcher(nullptr);
    r.setRoots({});
}

}  // namespace
}  // namespace dw
