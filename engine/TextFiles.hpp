#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace dw {

class AssetFolders;

// Text assets by name ("LevelInfo" -> LevelInfo.txt in the asset folders), read whole.
class TextFiles {
public:
    // The pack's level text for 3,000 levels is a few megabytes; a larger file is refused
    // with a log line instead of filling memory.
    static constexpr size_t defaultMaxBytes = 32u << 20;

    explicit TextFiles(const AssetFolders& folders, size_t maxBytes = defaultMaxBytes)
        : folders_(folders), maxBytes_(maxBytes) {}
    // The text without a leading UTF-8 byte-order mark; none when the file is missing or refused.
    std::optional<std::string> load(const std::string& name) const;

private:
    const AssetFolders& folders_;
    size_t maxBytes_;
};

}  // namespace dw
