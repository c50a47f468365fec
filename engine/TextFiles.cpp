#include "engine/TextFiles.hpp"

#include "engine/AssetFolders.hpp"
#include "engine/BoundedFile.hpp"
#include "engine/Log.hpp"

namespace dw {

std::optional<std::string> TextFiles::load(const std::string& name) const {
    std::string path = folders_.pathFor(name, ".txt");
    if (path.empty()) return std::nullopt;
    std::string text, error;
    if (!readBoundedFile(path, maxBytes_, text, error)) {
        Log::error("text " + name + ": " + path + " is refused (" + error + ")");
        return std::nullopt;
    }
    // A UTF-8 byte-order mark, as some editors write it, belongs to no table's first line.
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

}  // namespace dw
