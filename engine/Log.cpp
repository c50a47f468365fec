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

// The game's own lines may break with a newline; no other control character belongs in
// them, and a terminal escape would rewrite the terminal, so those are written as escapes.
bool needsEscaping(std::string_view text) {
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (isControl(c) && c != '\n') return true;
    }
    return false;
}

// Escaped piece by piece, so that the game's own line breaks stay.
std::string escapedKeepingLineBreaks(std::string_view raw) {
    std::string text;
    size_t start = 0;
    for (size_t end = raw.find('\n');; end = raw.find('\n', start)) {
        text += Log::escape(raw.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        text += '\n';
        start = end + 1;
    }
    return text;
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

void openSink(LogState& s) {
    std::error_code ec;
    auto size = std::filesystem::file_size(s.path, ec);
    if (!ec && size >= s.maxBytes) std::filesystem::rename(s.path, s.path + ".1", ec);
    s.file = openRegularForAppending(s.path);
    s.fileBytes = 0;
    if (s.file) {
        long at = std::ftell(s.file);
        s.fileBytes = at > 0 ? size_t(at) : 0;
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
        std::error_code ec;
        std::filesystem::rename(s.path, s.path + ".1", ec);
        openSink(s);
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

void Log::write(std::string_view raw) {
    const std::string text = needsEscaping(raw) ? escapedKeepingLineBreaks(raw) : std::string(raw);
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.push_back(text);
    if (s.lines.size() > tailLines) {
        s.lines.pop_front();
        ++s.firstKept;
    }
    if (s.echo) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) writeToFile(text);
}

void Log::line(std::string_view text) { write(text); }

// The game's own lines carry no level; warnings and errors say what they are only on the
// stderr/file copy would be confusing, so the prefix is part of the line everywhere.
void Log::warning(std::string_view text) { write(std::string("warning: ").append(text)); }

void Log::error(std::string_view text) { write(std::string("error: ").append(text)); }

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
    openSink(s);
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
    s.firstKept = 0;
}

}  // namespace dw
