#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace dw {

// The log lines written since the mark was made.
class LogMark {
public:
    LogMark();
    std::vector<std::string> lines() const;
    // Lines containing the text.
    std::vector<std::string> containing(const std::string& text) const;
    std::string dump() const;

private:
    size_t start_;
};

}  // namespace dw
