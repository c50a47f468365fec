/*
 * Keeps a path only once mkdtemp has made the folder, so cleanup skips a failed creation.
 */
#include "tests/reliability/ScratchFolder.hpp"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace dw {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place.
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    // Passing ec keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace dw
