#include "Log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>

namespace dw {

namespace {
struct LogState {
    std::mutex mutex;
    std::deque<std::string> lines;  // the newest `tailLines` of them
    size_t keptBytes = 0;           // the bytes of `lines`
    size_t firstKept = 0;           // the number of the oldest line still in `lines`
    std::FILE* file = nullptr;
    std::string path;
    size_t maxBytes = 0;
    size_t fileBytes = 0;
    std::string runStart;
    bool echo = true;
};

// Never destroyed: the Java VM's own threads and the web client's workers may still log
// while the process exits, after every static has gone.
LogState& state() {
    static LogState* s = new LogState();
    return *s;
}

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// A control character is escaped wherever it stands; a terminal escape would rewrite the
// terminal, a line break would start a line of its own.
bool needsEscaping(std::string_view text) {
    for (char ch : text) {
        if (isControl(static_cast<unsigned char>(ch))) return true;
    }
    return false;
}

std::string escapedIfNeeded(std::string_view text) {
    return needsEscaping(text) ? Log::escape(text) : std::string(text);
}

std::string bounded(std::string text) {
    if (text.size() <= Log::maxLineBytes) return text;
    std::string kept(Log::clip(text, Log::maxLineBytes));
    return kept + "... (" + std::to_string(text.size()) + " bytes)";
}

// UTC, to the millisecond: 2026-12-23T21:09:58.042Z.
std::string timestamp(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    std::time_t seconds = system_clock::to_time_t(when);
    auto millis = duration_cast<milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(buffer + n, sizeof buffer - n, ".%03dZ", int(millis));
    return buffer;
}

// Opens the file for appending, first moving a full one aside. Called with the lock held.
// A FIFO in place of the file would block the open for ever (before the first frame, with
// nowhere to say why), a device would swallow the lines: only a regular file is written, and
// the open itself never waits.
std::FILE* openRegularForAppending(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) ::close(fd);
    return file;
}

// Moves the full file to PATH.1. When that cannot be done (a folder, or a file we may not
// replace, lies at PATH.1) the file starts over instead: its cap holds whatever lies around.
// Returns why the older lines were dropped, or nothing.
std::string rotate(LogState& s) {
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    if (!ec) return {};
    std::string why = ec.message();
    // truncate() never opens the file, so nothing at the name can make it wait.
    std::filesystem::resize_file(s.path, 0, ec);
    return "log: the full log could not be moved to " + s.path + ".1 (" + why + "); started it again";
}

void openSink(LogState& s, bool full) {
    std::error_code ec;
    auto size = std::filesystem::file_size(s.path, ec);
    std::string note;
    if (full || (!ec && size >= s.maxBytes)) note = rotate(s);
    s.file = openRegularForAppending(s.path);
    s.fileBytes = 0;
    if (s.file) {
        long at = std::ftell(s.file);
        s.fileBytes = at > 0 ? size_t(at) : 0;
        if (!note.empty()) {
            note = escapedIfNeeded(note) + "\n";
            std::fwrite(note.data(), 1, note.size(), s.file);
            s.fileBytes += note.size();
        }
    }
}
}  // namespace

void Log::writeToFile(std::string_view text) {
    LogState& s = state();
    std::string stamped = timestamp(std::chrono::system_clock::now());
    stamped.append(" run ").append(s.runStart).append(" ").append(text).append("\n");
    if (s.fileBytes > 0 && s.fileBytes + stamped.size() > s.maxBytes) {
        std::fclose(s.file);
        s.file = nullptr;
        openSink(s, true);
        if (!s.file) return;
    }
    std::fwrite(stamped.data(), 1, stamped.size(), s.file);
    std::fflush(s.file);
    s.fileBytes += stamped.size();
}

std::string Log::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (!isControl(c)) {
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        }
    }
    return out;
}

void Log::write(std::string text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.keptBytes += text.size();
    s.lines.push_back(std::move(text));
    while (s.lines.size() > tailLines || (s.keptBytes > tailBytes && s.lines.size() > 1)) {
        s.keptBytes -= s.lines.front().size();
        s.lines.pop_front();
        ++s.firstKept;
    }
    const std::string& kept = s.lines.back();
    if (s.echo) {
        std::fwrite(kept.data(), 1, kept.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) writeToFile(kept);
}

void Log::line(std::string_view text) { write(bounded(escapedIfNeeded(text))); }

// The game's own lines carry no level; warnings and errors say what they are only on the
// stderr/file copy would be confusing, so the prefix is part of the line everywhere.
void Log::warning(std::string_view text) { write(bounded("warning: " + escapedIfNeeded(text))); }

void Log::error(std::string_view text) { write(bounded("error: " + escapedIfNeeded(text))); }

void Log::lineWithBreak(std::string_view first, std::string_view second) {
    write(bounded(escapedIfNeeded(first) + "\n" + escapedIfNeeded(second)));
}

std::string_view Log::clip(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    // A continuation byte (10xxxxxx) is the middle of a character: step back to its start.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

std::string Log::preview(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return escape(text);
    return escape(clip(text, maxBytes)) + "... (" + std::to_string(text.size()) + " bytes)";
}

bool Log::openFile(const std::string& path, size_t maxBytes) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    s.path = path;
    if (path.empty()) return true;
    s.maxBytes = maxBytes;
    s.runStart = timestamp(std::chrono::system_clock::now());
    openSink(s, false);
    return s.file != nullptr;
}

void Log::setEchoToStderr(bool echo) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

std::vector<std::string> Log::lines() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

std::vector<std::string> Log::linesFrom(size_t& first) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (first < s.firstKept) first = s.firstKept;
    size_t end = s.firstKept + s.lines.size();
    if (first >= end) return {};
    return {s.lines.begin() + static_cast<std::ptrdiff_t>(first - s.firstKept), s.lines.end()};
}

size_t Log::lineCount() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.firstKept + s.lines.size();
}

std::string Log::lineAt(size_t index) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (index < s.firstKept || index - s.firstKept >= s.lines.size()) return std::string();
    return s.lines[index - s.firstKept];
}

void Log::clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    s.keptBytes = 0;
    s.firstKept = 0;
}

}  // namespace dw
