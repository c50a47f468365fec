// The log file as a desktop program keeps it: every line stamped with its time and the run's
// start, the game's own texts unchanged in memory, and a size cap with one older file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.hpp"
#include "tests/support/TempFolder.hpp"

namespace dw {
namespace {

std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEchoToStderr(false);
        Log::clear();
    }
    void TearDown() override { Log::openFile(""); }
    TempFolder folder;
};

// "2026-12-23T21:09:58.042Z": digits where the shape has 9s.
bool isTimestamp(const std::string& s) {
    const std::string shape = "9999-99-99T99:99:99.999Z";
    if (s.size() != shape.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
        if (shape[i] == '9' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != shape[i]) return false;
    return true;
}

struct StampedLine {
    std::string time, runStart, text;
};

// "TIME run RUNSTART TEXT", or nothing when the line has another shape.
std::optional<StampedLine> parse(const std::string& line) {
    const size_t stamp = 24;
    if (line.size() < 2 * stamp + 6 || line.compare(stamp, 5, " run ") != 0 || line[2 * stamp + 5] != ' ') return {};
    StampedLine l{line.substr(0, stamp), line.substr(stamp + 5, stamp), line.substr(2 * stamp + 6)};
    if (!isTimestamp(l.time) || !isTimestamp(l.runStart)) return {};
    return l;
}

int lineNumber(const std::string& line) {
    size_t at = line.rfind(" line ");
    return at == std::string::npos ? -1 : std::stoi(line.substr(at + 6));
}

TEST_F(LogFileTest, FileLinesCarryTimeAndRunStartWhileMemoryKeepsTheBareText) {
    std::string path = folder.file("dapplewick.log");
    ASSERT_TRUE(Log::openFile(path));
    Log::line("show banner");
    Log::warning("no pages");
    Log::openFile("");
    ASSERT_TRUE(Log::openFile(path));  // a second run appends, with its own start
    Log::line("Last time call 3");

    EXPECT_EQ(Log::lines(), (std::vector<std::string>{"show banner", "warning: no pages", "Last time call 3"}));
    std::vector<std::string> lines = fileLines(path);
    ASSERT_EQ(lines.size(), 3u);
    std::vector<std::string> texts, runs;
    for (const std::string& line : lines) {
        std::optional<StampedLine> l = parse(line);
        ASSERT_TRUE(l) << line;
        EXPECT_LE(l->runStart, l->time) << "a line cannot come before its run started";
        runs.push_back(l->runStart);
        texts.push_back(l->text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"show banner", "warning: no pages", "Last time call 3"}));
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_LE(runs[1], runs[2]);
}

TEST_F(LogFileTest, AFullFileIsRotatedOnceAndTheTotalStaysBounded) {
    std::string path = folder.file("dapplewick.log");
    const size_t cap = 4096;
    ASSERT_TRUE(Log::openFile(path, cap));
    for (int i = 0; i < 400; ++i) Log::line("line " + std::to_string(i));
    Log::openFile("");

    ASSERT_TRUE(std::filesystem::exists(path + ".1"));
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    EXPECT_LE(std::filesystem::file_size(path), cap);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), cap);
    // The newest lines are in the current file, the ones just before them in the rotated one.
    std::vector<std::string> current = fileLines(path), older = fileLines(path + ".1");
    ASSERT_FALSE(current.empty());
    ASSERT_FALSE(older.empty());
    EXPECT_NE(current.back().find(" line 399"), std::string::npos);
    EXPECT_EQ(lineNumber(older.back()) + 1, lineNumber(current.front()));
}

// A folder (or anything else that cannot be replaced) at the rotated name cannot make the log
// grow past its cap: the file starts again and says why.
TEST_F(LogFileTest, WhatLiesAtTheRotatedNameCannotDefeatTheCap) {
    std::string path = folder.file("dapplewick.log");
    std::filesystem::create_directory(path + ".1");
    std::ofstream(path + ".1/kept") << "the player's own";
    const size_t cap = 4096;
    ASSERT_TRUE(Log::openFile(path, cap));
    for (int i = 0; i < 400; ++i) Log::line("line " + std::to_string(i));
    Log::openFile("");

    EXPECT_LE(std::filesystem::file_size(path), cap);
    EXPECT_TRUE(std::filesystem::exists(path + ".1/kept"));
    std::vector<std::string> current = fileLines(path);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.front().rfind("log: the full log could not be moved to " + path + ".1 (", 0), 0u)
        << current.front();
    EXPECT_NE(current.back().find(" line 399"), std::string::npos);
}

TEST_F(LogFileTest, AFileAlreadyOverTheCapIsMovedAsideWhenOpened) {
    std::string path = folder.file("dapplewick.log");
    {
        std::ofstream big(path);
        big << std::string(5000, 'x') << "\n";
    }
    ASSERT_TRUE(Log::openFile(path, 4096));
    Log::line("fresh");
    Log::openFile("");
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), 5001u);
    ASSERT_EQ(fileLines(path).size(), 1u);
}

// Whatever sits at the log's name, opening it returns at once; only a regular file is taken.
// The open runs in a child that an alarm ends, so a blocking open fails the test instead of
// hanging it.
TEST_F(LogFileTest, OnlyARegularFileIsOpenedAndTheOpenNeverWaits) {
    const std::string fifo = folder.file("fifo.log");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(folder.file("folder.log"));
    for (const std::string& path : {fifo, folder.file("folder.log"), std::string("/dev/null")}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(10);
            _exit(Log::openFile(path) ? 1 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << path << ": status " << status;
    }
    EXPECT_TRUE(Log::openFile(folder.file("plain.log")));
}

}  // namespace
}  // namespace dw
