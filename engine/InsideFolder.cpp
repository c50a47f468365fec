/*
 * Resolves both paths and compares them; one that fails to resolve counts as outside.
 */
#include "engine/InsideFolder.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace dw {

bool isInsideFolder(const std::string& path, const std::string& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    auto here = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    // Compares whole path parts, so /data/app2 is not inside /data/app.
    auto [rootEnd, hereAt] = std::mismatch(root.begin(), root.end(), here.begin(), here.end());
    return rootEnd == root.end();
}

}  // namespace dw
