/*
 * Remembers the log's line count at construction and asks the log for the lines from that index on
 * at each call, so one mark can be read again as the log grows.
 */
#include "tests/sdl/LogMark.hpp"

#include "engine/Log.hpp"

namespace dw {

LogMark::LogMark() : start_(Log::lineCount()) {}

std::vector<std::string> LogMark::lines() const {
    size_t first = start_;
    return Log::linesFrom(first);
}

std::vector<std::string> LogMark::containing(const std::string& text) const {
    std::vector<std::string> found;
    for (auto& line : lines()) {
        if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
}

std::string LogMark::dump() const {
    std::string out;
    for (auto& line : lines()) out += line + "\n";
    return out;
}

}  // namespace dw
