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

    // Sinks. The file is opened for appending; an empty path closes it. Each line of the file
    // starts with its time and the time the file was opened (the run's start), so the lines
    // of one run can be told from those of the run before; the lines kept in memory are the
    // bare texts. A file that would grow past maxBytes is renamed to PATH.1 (replacing the
    // one there) and a new one started, so the log never holds more than twice maxBytes.
    static constexpr size_t defaultMaxFileBytes = 1024 * 1024;
    static bool openFile(const std::string& path, size_t maxBytes = defaultMaxFileBytes);
    static void setEchoToStderr(bool echo);

    // Everything logged since start (or the last clear), for tests and scenarios.
    static std::vector<std::string> lines();
    static size_t lineCount();
    static std::string lineAt(size_t index);
    static void clear();

private:
    static void write(std::string_view text);
    static void writeToFile(std::string_view text);
};

}  // namespace dw
