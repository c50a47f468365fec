#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace dw {

// The store's log lines from the moment the watch was made (or last restarted).
class LogWatch {
public:
    LogWatch();
    void restart();

    std::vector<std::string> lines() const;
    // Lines starting "error: settings store" / "warning: settings store".
    std::vector<std::string> errors() const;
    std::vector<std::string> warnings() const;
    // Everything since the mark, one line each, for failure messages.
    std::string dump() const;

private:
    std::vector<std::string> withPrefix(const std::string& prefix) const;
    size_t start_ = 0;
};

}  // namespace dw
