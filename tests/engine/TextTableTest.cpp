// Text tables as editors save them (a UTF-8 byte-order mark and Windows line ends are no part
// of any cell), whether read as a table or as a text asset.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/Localization.hpp"
#include "engine/Log.hpp"
#include "engine/Resources.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

const std::string table = "term\tEnglish\tFrench\r\nLevels\tLevels\tNiveaux\r\n";

TEST(TextTable, AByteOrderMarkIsSkipped) {
    Log::setEchoToStderr(false);
    Localization l;
    ASSERT_TRUE(l.loadTable("\xEF\xBB\xBF" + table));
    EXPECT_EQ(l.translate("Levels"), "Levels");

    TempFolder folder;
    std::ofstream(folder.file("LevelInfo.txt"), std::ios::binary) << "\xEF\xBB\xBF{\"a\":1}\n";
    Resources::instance().setRoots({folder.path()});
    auto text = Resources::instance().loadText("LevelInfo");
    Resources::instance().setRoots({});
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "{\"a\":1}\n");
}

}  // namespace
}  // namespace dw
