#include "tools/common/ToolFolders.hpp"

#include <filesystem>
#include <system_error>

#include "engine/InsideFolder.hpp"

namespace dw {

namespace {

// `installed` relative to the program's folder when it is there, else `built` for a program
// that runs inside its build tree.
std::string besideOrBuilt(const char* installed, const char* built, const char* mustHold) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    fs::path beside = (program.parent_path() / installed).lexically_normal();
    if (fs::exists(beside / mustHold, ec)) return beside.string();
    if (isInsideFolder(program.string(), DW_TOOLS_BUILD_TREE) && fs::exists(fs::path(built) / mustHold, ec))
        return built;
    return {};
}

}  // namespace

std::string defaultArtFolder() { return besideOrBuilt(DW_INSTALLED_ART_PATH, DW_ART_DIR, ""); }

std::string defaultPackFolder() { return besideOrBuilt(DW_INSTALLED_PACK_PATH, DW_BUILT_PACK_DIR, "LevelInfo.txt"); }

}  // namespace dw
