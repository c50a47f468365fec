#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// The game's diagnostic log: plain text lines, in order, to stderr and to a log file.
// Tests and the scenario runner read the lines back from memory. Safe to call from any thread,
// because the web client's and the Java bridge's threads report failures through it too.
class Log {
public:
    static void line(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);

    // Sinks. The file is opened for appending; an empty path closes it.
    static bool openFile(const std::string& path);
    static void setEchoToStderr(bool echo);

    // Everything logged since start (or the last clear), for tests and scenarios.
    static std::vector<std::string> lines();
    static size_t lineCount();
    static std::string lineAt(size_t index);
    static void clear();

private:
    static void write(std::string_view text);
};

}  // namespace dw
