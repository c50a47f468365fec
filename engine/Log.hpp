#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// The game's diagnostic log: plain text lines, in order, to stderr and to a log file.
// Every control character of a line is written as an escape (\n, \x1b, \r), so nothing in
// it, a path or a reply from outside included, can start a line that looks like the game's
// own; the one line that breaks on purpose says where (lineWithBreak). A line longer than
// maxLineBytes keeps its beginning and says how long it was.
// Tests and the scenario runner read the lines back from memory. Safe to call from any thread,
// because the web client's and the Java bridge's threads report failures through it too.
class Log {
public:
    static void line(std::string_view text);
    static void warning(std::string_view text);
    static void error(std::string_view text);
    // `first`, a line break, then `second`: one entry of the log that spans two lines.
    static void lineWithBreak(std::string_view first, std::string_view second);

    static constexpr size_t maxLineBytes = 16 * 1024;

    // The longest beginning of `text` of at most `maxBytes` bytes that ends between two
    // UTF-8 characters, never inside one.
    static std::string_view clip(std::string_view text, size_t maxBytes);
    // For a long text from outside: its escaped beginning of at most `maxBytes` bytes, and,
    // when that is not all of it, "... (N bytes)".
    static std::string preview(std::string_view text, size_t maxBytes);

    // `text` with every control character, line breaks included, written as an escape (\n,
    // \t, \x1b): for callback names, addresses and server replies, which must not be able
    // to start a line that looks like the game's own.
    static std::string escape(std::string_view text);

    // Sinks. The file is opened for appending; an empty path closes it. Each line of the file
    // starts with its time and the time the file was opened (the run's start), so the lines
    // of one run can be told from those of the run before; the lines kept in memory are the
    // bare texts. A file that would grow past maxBytes is renamed to PATH.1 (replacing the
    // one there) and a new one started, so the log never holds more than twice maxBytes.
    static constexpr size_t defaultMaxFileBytes = 1024 * 1024;
    static bool openFile(const std::string& path, size_t maxBytes = defaultMaxFileBytes);
    static void setEchoToStderr(bool echo);

    // Memory keeps only the newest lines, at most tailLines of them and tailBytes in all (a
    // flood must not grow the process); the file and stderr get every line. Lines are
    // numbered from the start (or the last clear), so a number taken earlier still names the
    // same line.
    static constexpr size_t tailLines = 20000;
    static constexpr size_t tailBytes = 4 * 1024 * 1024;

    // The lines still kept, oldest first, for tests and scenarios.
    static std::vector<std::string> lines();
    // The kept lines numbered `first` and later; `first` moves up to the oldest kept one when
    // older lines were dropped.
    static std::vector<std::string> linesFrom(size_t& first);
    // How many lines were logged since start (or the last clear), kept or not.
    static size_t lineCount();
    // The line numbered `index`; empty once it has been dropped.
    static std::string lineAt(size_t index);
    static void clear();

private:
    static void write(std::string text);
    static void writeToFile(std::string_view text);
};

}  // namespace dw
