/*
 * Remembers a position in the log's line count and, at each call, reads the lines from that
 * position on, so a line logged after the mark shows up without a restart. The filtered views and
 * the dump go through lines().
 */
#include "tests/store/LogWatch.hpp"

#include "engine/Log.hpp"

namespace dw {

LogWatch::LogWatch() { restart(); }

void LogWatch::restart() { start_ = Log::lineCount(); }

std::vector<std::string> LogWatch::lines() const {
    size_t first = start_;
    return Log::linesFrom(first);
}

std::vector<std::string> LogWatch::withPrefix(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : lines()) {
        // Searching from position 0 only matches a line that starts with the prefix.
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
}

std::vector<std::string> LogWatch::errors() const { return withPrefix("error: settings store"); }

std::vector<std::string> LogWatch::warnings() const { return withPrefix("warning: settings store"); }

std::string LogWatch::dump() const {
    std::string text;
    for (const std::string& line : lines()) text += "  " + line + "\n";
    return text;
}

}  // namespace dw
