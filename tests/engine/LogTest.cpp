/*
 * Checks the log as it is kept in memory: the text a line is stored with, the limits on a line and
 * on the kept tail, and the warnings for messages without a receiver. Text goes in through Log's
 * static calls and is read back with lines(), lineAt() and linesFrom(). That state outlasts a
 * test, so the fixture clears it before and after; the exact counts and line numbers depend on it.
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
    // The third text is given its length, 13, so that the zero byte and the x behind it belong to
    // it. An existing backslash is not doubled, so the escaped form cannot be reliably turned
    // back.
    for (const auto& [raw, escaped] : escapes) EXPECT_EQ(Log::escape(raw), escaped);

    // Every line is escaped as a whole, so a path with a line break in it (a data folder
    // named on the command line) stays on its line; only lineWithBreak breaks one, where it
    // says.
    Log::error("settings store: created x\nerror: forged/settings.db");
    Log::warning("a\x1b[2Jb\rc\nd");
    Log::lineWithBreak("probe:", "Received: o\nk");
    EXPECT_EQ(Log::lines(), (std::vector<std::string>{"error: settings store: created x\\nerror: forged/settings.db",
                                                      "warning: a\\x1b[2Jb\\rc\\nd", "probe:\nReceived: o\\nk"}));
}

// Lines and the memory's tail are bounded in bytes, and what is cut is cut between
// characters.
TEST_F(LogTest, LinesAndTheTailAreBoundedInBytes) {
    const std::string euro = "\xE2\x82\xAC";
    std::string huge;
    while (huge.size() < 1024 * 1024) huge += euro;
    // The leading x shifts the 3-byte characters to offsets 1, 4, 7 and so on, so a cut between
    // characters leaves a length of 1 modulo 3.
    Log::line("x" + huge);
    std::string kept = Log::lines().back();
    EXPECT_LE(kept.size(), Log::maxLineBytes + 32);
    const std::string length = "... (" + std::to_string(huge.size() + 1) + " bytes)";
    EXPECT_EQ(kept.substr(kept.size() - length.size()), length);
    EXPECT_EQ(kept.substr(0, kept.find("...")).size() % 3, 1u) << "a line cut inside a character";

    for (int i = 0; i < 1000; ++i) Log::line(std::string(Log::maxLineBytes, 'y'));
    size_t total = 0;
    for (const std::string& line : Log::lines()) total += line.size();
    EXPECT_LE(total, Log::tailBytes);
    // The count goes on past what the tail can hold: the huge line plus these 1000.
    EXPECT_EQ(Log::lineCount(), 1001u);

    const struct {
        std::string text;
        size_t max;
        std::string clipped;
    } clips[] = {
        {"abc", 10, "abc"},     {"a" + euro + "b", 3, "a"},   {"a" + euro + "b", 4, "a" + euro},
        {euro + euro, 5, euro}, {"\xF0\x9F\x8E\xA8z", 2, ""},
    };
    // A cut at 3 would split the euro sign behind the a, so just the a stays; at 4 it fits.
    for (const auto& c : clips) EXPECT_EQ(Log::clip(c.text, c.max), c.clipped) << c.text << " to " << c.max;
    EXPECT_EQ(Log::preview("a" + euro + "b\n", 3), "a... (6 bytes)");
    // The limit is held against the raw 3 bytes, not the 4 that the escaped text takes.
    EXPECT_EQ(Log::preview("ok\n", 3), "ok\\n");
}

TEST_F(LogTest, AMessageWithoutAReceiverIsLoggedOncePerName) {
    Engine::reset();
    for (int i = 0; i < 1000; ++i) {
        Engine::instance().sendMessage("AdsManager", "NoSuchCallback");
        Engine::instance().sendMessage("AdsManager", "Made\nUp" + std::to_string(i));
    }
    std::vector<std::string> lines = Log::lines();
    // Of the 2000 messages 1000 carry a new name, so fewer than 300 lines means that not every
    // made-up name gets one.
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
    // Being 2500 lines over the limit drops numbers 0 to 2499; the rest keep their numbers.
    EXPECT_EQ(Log::lines().front(), "line 2500");
    EXPECT_EQ(Log::lineAt(0), "");
    EXPECT_EQ(Log::lineAt(total - 1), "line " + std::to_string(total - 1));
    EXPECT_EQ(Log::lineAt(total), "");

    size_t first = 10;  // dropped long ago: starts at the oldest kept line
    EXPECT_EQ(Log::linesFrom(first).size(), Log::tailLines);
    // linesFrom moves the caller's number up to the first line it returns, so 10 becomes 2500 and
    // the result can still be numbered.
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
