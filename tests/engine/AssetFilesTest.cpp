// Finding an asset by name in the folders, and reading a text asset whole: which folder wins,
// which names find nothing, and what a text file loses or is refused for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/AssetFolders.hpp"
#include "engine/Log.hpp"
#include "engine/TextFiles.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

void write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(AssetFolders, TheFirstFolderHoldingTheNameWinsAndNoNameLeavesTheFolders) {
    TempFolder first, second;
    write(first.file("Shared.txt"), "first");
    write(second.file("Shared.txt"), "second");
    write(second.file("Deep/Only.txt"), "second only");
    write(first.path() + "/../Outside.txt", "outside");
    AssetFolders folders;
    folders.set({first.path(), second.path()});
    struct Case {
        const char* name;
        std::string expected;
    };
    const Case cases[] = {
        {"Shared", first.file("Shared.txt")},
        {"Deep/Only", second.file("Deep/Only.txt")},
        {"Missing", ""},
        {"", ""},
        {"Deep", ""},  // a folder is no file
        {"../Outside", ""},
        {"Deep/../Shared", ""},
        {"/etc/hostname", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(folders.pathFor(c.name, ".txt"), c.expected) << c.name;
    std::filesystem::remove(first.path() + "/../Outside.txt");
}

// Every lookup walks the folders: one named again and again (a first line of a hundred
// thousand --assets words) is searched once, where it first came.
TEST(AssetFolders, AFolderNamedAgainIsSearchedOnce) {
    AssetFolders folders;
    folders.set({"/b", "/a", "/b", "/c", "/a"});
    EXPECT_EQ(folders.list(), (std::vector<std::string>{"/b", "/a", "/c"}));
}

TEST(TextFiles, ATextLosesItsByteOrderMarkAndAnOversizedOneIsRefusedWithAReason) {
    Log::setEchoToStderr(false);
    TempFolder folder;
    write(folder.file("Marked.txt"), "\xEF\xBB\xBFterm\tEnglish\n");
    write(folder.file("Plain.txt"), "\xEF\xBBterm");  // half a mark is text
    write(folder.file("Large.txt"), std::string(65, 'x'));
    AssetFolders folders;
    folders.set({folder.path()});
    TextFiles texts(folders, 64);
    EXPECT_EQ(texts.load("Marked"), "term\tEnglish\n");
    EXPECT_EQ(texts.load("Plain"), "\xEF\xBBterm");
    EXPECT_EQ(texts.load("Missing"), std::nullopt);
    size_t seen = Log::lineCount();
    EXPECT_EQ(texts.load("Large"), std::nullopt);
    std::vector<std::string> said = Log::linesFrom(seen);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("text Large"), std::string::npos) << said[0];
}

}  // namespace
}  // namespace dw
