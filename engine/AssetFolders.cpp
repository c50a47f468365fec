#include "engine/AssetFolders.hpp"

#include <filesystem>
#include <unordered_set>

namespace dw {

void AssetFolders::set(std::vector<std::string> folders) {
    // Every lookup walks the folders: a folder named again adds nothing but its cost.
    folders_.clear();
    std::unordered_set<std::string> seen;
    for (std::string& folder : folders)
        if (seen.insert(folder).second) folders_.push_back(std::move(folder));
}

std::string AssetFolders::pathFor(const std::string& name, const std::string& extension) const {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return {};
    for (const std::string& folder : folders_) {
        std::filesystem::path p = std::filesystem::path(folder) / (name + extension);
        std::error_code ec;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

}  // namespace dw
