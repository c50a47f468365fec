/*
 * Turns the running program's own path, read from Linux's /proc, into a drawings folder.
 */
#include "tools/common/ArtFolder.hpp"

#include <filesystem>
#include <system_error>

#include "engine/InsideFolder.hpp"

namespace dw {

std::string defaultArtFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overloads make an unreadable link or a missing folder count as not found
    // instead of throwing.
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    fs::path installed = (program.parent_path() / DW_INSTALLED_ART_PATH).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed.string();
    if (isInsideFolder(program.string(), DW_TOOLS_BUILD_TREE) && fs::is_directory(DW_ART_DIR, ec)) return DW_ART_DIR;
    return {};
}

}  // namespace dw
