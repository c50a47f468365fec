/*
 * Makes a uniquely named folder under the system's temp directory and deletes it, contents
 * included, with the object.
 */
#include "tests/sdl/TempFolder.hpp"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace dw {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dw-sdl-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temp folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace dw
