// Files larger than anything the game ships are refused before they are read or decoded,
// once, with a log line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/BoundedFile.hpp"
#include "engine/Picture.hpp"
#include "engine/Resources.hpp"
#include "platform/sdl/SdlPngWriter.hpp"
#include "tests/sdl/LogMark.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

namespace fs = std::filesystem;

Picture plain(int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    // Four bytes a pixel, all 200, alpha included; 4096 x 4096 makes 67,108,864 bytes.
    p.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 200);
    return p;
}

// A file of `size` bytes that takes no room on the disk.
void sparseFile(const std::string& path, uintmax_t size) {
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    // The file must exist before it can be resized, hence the empty one made and closed first.
    fs::resize_file(path, size);
}

class OversizedInput : public ::testing::Test {
protected:
    void SetUp() override { Resources::instance().setRoots({folder.path()}); }
    // Resources is one instance shared between tests, so this folder must not stay behind as a
    // root.
    void TearDown() override { Resources::instance().setRoots({}); }
    TempFolder folder;
};

TEST_F(OversizedInput, PicturesBeyondTheGamesSizesAreRefusedOnceAndNeverDecodedAgain) {
    ASSERT_TRUE(SdlPngWriter::write(plain(4096, 4096), folder.file("Huge.png")));
    // One pixel too wide and only 8 high: a single side over 2048 is enough, however few pixels
    // there are.
    ASSERT_TRUE(SdlPngWriter::write(plain(2049, 8), folder.file("Wide.png")));
    ASSERT_TRUE(SdlPngWriter::write(plain(1080, 1920), folder.file("Screen.png")));
    LogMark mark;
    // An allowed size loads from the same folder, so the refusals below come from the size and not
    // from the set-up.
    EXPECT_EQ(Resources::instance().loadSprite("Screen").width, 1080);
    // Three ways of asking, 120 times over. Waiting for pending work ends each round, so a
    // background retry would show as a second log line.
    for (int frame = 0; frame < 120; ++frame) {
        EXPECT_EQ(Resources::instance().requestSprite("Huge").width, 0);
        EXPECT_EQ(Resources::instance().pixels("Huge"), nullptr);
        EXPECT_EQ(Resources::instance().loadSprite("Wide").width, 0);
        Resources::instance().waitForPending();
    }
    EXPECT_EQ(mark.containing("picture Huge could not be loaded: larger than the game's pictures (at most 2048 x 2048)")
                  .size(),
              1u)
        << mark.dump();
    EXPECT_EQ(mark.containing("picture Wide could not be loaded").size(), 1u) << mark.dump();
}

TEST_F(OversizedInput, HugeFilesAreRefusedFromTheirSizeBeforeAnyRead) {
    // 2ull << 30 is 2048 MiB and 512ull << 20 is 512 MiB, the figures the messages below must
    // show. A plain int could not hold the first.
    sparseFile(folder.file("Big.png"), 2ull << 30);
    sparseFile(folder.file("LevelInfo.txt"), 512ull << 20);
    LogMark mark;
    EXPECT_EQ(Resources::instance().loadSprite("Big").width, 0);
    EXPECT_FALSE(Resources::instance().loadText("LevelInfo").has_value());
    EXPECT_EQ(
        mark.containing("picture Big could not be loaded: cannot read the file (2048 MiB, over the limit of 32 MiB)")
            .size(),
        1u)
        << mark.dump();
    EXPECT_EQ(mark.containing("text LevelInfo: ").size(), 1u) << mark.dump();
    EXPECT_EQ(mark.containing("(512 MiB, over the limit of 32 MiB)").size(), 1u) << mark.dump();
}

TEST(BoundedFile, EndlessAndBlockingSourcesStopAtTheCapOrReadEmpty) {
    TempFolder folder;
    std::string text, error;
    // The device has no end and no useful size, so the limit must hold while reading; the message
    // can only say "more than".
    EXPECT_FALSE(readBoundedFile("/dev/zero", 1 << 20, text, error));
    EXPECT_EQ(error, "more than 1 MiB, over the limit of 1 MiB");
    EXPECT_TRUE(text.empty());

    // A plain blocking open of a fifo with no writer would hang here; the read must come back at
    // once, successful and empty.
    ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0644), 0);
    EXPECT_TRUE(readBoundedFile(folder.file("fifo"), 1 << 20, text, error)) << error;
    EXPECT_TRUE(text.empty());

    EXPECT_FALSE(readBoundedFile(folder.path(), 1 << 20, text, error));
    EXPECT_EQ(error, "it is a directory");
    EXPECT_FALSE(readBoundedFile(folder.file("missing"), 1 << 20, text, error));

    {
        std::FILE* f = std::fopen(folder.file("exact").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("12345", f);
        std::fclose(f);
    }
    // The limit is inclusive: five bytes pass at 5 and fail at 4.
    EXPECT_TRUE(readBoundedFile(folder.file("exact"), 5, text, error));
    EXPECT_EQ(text, "12345");
    EXPECT_FALSE(readBoundedFile(folder.file("exact"), 4, text, error));
    EXPECT_EQ(error, "5 bytes, over the limit of 4 bytes");
}

}  // namespace
}  // namespace dw
