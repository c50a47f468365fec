/*
 * Tests the shared log through its static calls: how text is escaped, how undelivered messages are
 * reported and how much stays in memory. The fixture empties the log and stops the echo to stderr
 * before each test, then empties it and restores the echo afterwards, so a test can compare whole
 * lists of lines. The message test reaches the log through Engine, which it resets at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Log.hpp"

namespace dw {
namespace {

struct LogTest : ::testing::Test {
    void SetUp() override {
        Log::setEchoToStderr(false);
        Log::clear();
    }
    void TearDown() override {
        Log::clear();
        Log::setEchoToStderr(true);
    }
};

TEST_F(LogTest, ControlCharactersFromOutsideCannotStartALine) {
    // Outside text (a callback name, an address, a reply) goes through escape(): nothing in it
    // can start a line of its own.
    const std::pair<std::string, std::string> escapes[] = {
        {"Reward\nerror: settings store: forged", "Reward\\nerror: settings store: forged"},
        {"https://a.example/\r\x1b[2Jx", "https://a.example/\\r\\x1b[2Jx"},
        {std::string("body \t\x7f end\0x", 13), "body \\t\\x7f end\\x00x"},
        {"plain: \"quotes\", back\\slash, ünïcode", "plain: \"quotes\", back\\slash, ünïcode"},
    };
    // The third input has an explicit length of 13, so its NUL and the x behind it belong to the
    // string; a plain literal would end at the NUL.
    for (const auto& [raw, escaped] : escapes) EXPECT_EQ(Log::escape(raw), escaped);

    // A line of the game's own keeps its line breaks; any other control character is escaped.
    Log::line("probe:\nReceived: ok");
    Log::warning("a\x1b[2Jb\rc\nd");
    EXPECT_EQ(Log::lines(), (std::vector<std::string>{"probe:\nReceived: ok", "warning: a\\x1b[2Jb\\rc\nd"}));
}

TEST_F(LogTest, AMessageWithoutAReceiverIsLoggedOncePerName) {
    Engine::reset();
    for (int i = 0; i < 1000; ++i) {
        Engine::instance().sendMessage("AdsManager", "NoSuchCallback");
        // Every round makes a new name, so 2000 messages go out under 1001 names. The limit of 300
        // lines therefore also holds back names that were never logged before.
        Engine::instance().sendMessage("AdsManager", "Made\nUp" + std::to_string(i));
    }
    std::vector<std::string> lines = Log::lines();
    EXPECT_LT(lines.size(), 300u);
    size_t repeated = 0;
    for (const std::string& line : lines) {
        if (line == "warning: message NoSuchCallback found no receiver on AdsManager") ++repeated;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
    EXPECT_EQ(repeated, 1u);
    EXPECT_EQ(lines[1], "warning: message Made\\nUp0 found no receiver on AdsManager");
    Engine::reset();
}

TEST_F(LogTest, MemoryKeepsABoundedTailAndLineNumbersStayValid) {
    const size_t total = Log::tailLines + 2500;
    for (size_t i = 0; i < total; ++i) Log::line("line " + std::to_string(i));
    EXPECT_EQ(Log::lineCount(), total);
    EXPECT_EQ(Log::lines().size(), Log::tailLines);
    EXPECT_EQ(Log::lines().front(), "line 2500");
    EXPECT_EQ(Log::lineAt(0), "");
    EXPECT_EQ(Log::lineAt(total - 1), "line " + std::to_string(total - 1));
    EXPECT_EQ(Log::lineAt(total), "");

    size_t first = 10;  // dropped long ago: starts at the oldest kept line
    EXPECT_EQ(Log::linesFrom(first).size(), Log::tailLines);
    // linesFrom takes its start by reference and moved it from 10 to the first line it returned.
    EXPECT_EQ(first, 2500u);
    first = total - 3;
    std::vector<std::string> newest = Log::linesFrom(first);
    EXPECT_EQ(first, total - 3);
    EXPECT_EQ(newest,
              (std::vector<std::string>{"line " + std::to_string(total - 3), "line " + std::to_string(total - 2),
                                        "line " + std::to_string(total - 1)}));
    first = total + 5;
    EXPECT_TRUE(Log::linesFrom(first).empty());
}

}  // namespace
}  // namespace dw
