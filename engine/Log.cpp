#include "Log.hpp"

#include <cstdio>

namespace dw {

namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::FILE* file = nullptr;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

void Log::write(std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.emplace_back(text);
    if (s.echo) {
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fputc('\n', stderr);
    }
    if (s.file) {
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
}

void Log::line(std::string_view text) { write(text); }

// The game's own lines carry no level; warnings and errors say what they are only on the
// stderr/file copy would be confusing, so the prefix is part of the line everywhere.
void Log::warning(std::string_view text) { write(std::string("warning: ").append(text)); }

void Log::error(std::string_view text) { write(std::string("error: ").append(text)); }

bool Log::openFile(const std::string& path) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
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
    return s.lines;
}

size_t Log::lineCount() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.lines.size();
}

std::string Log::lineAt(size_t index) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return index < s.lines.size() ? s.lines[index] : std::string();
}

void Log::clear() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}

}  // namespace dw
