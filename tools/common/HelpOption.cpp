/*
 * Scans from index 1, past the program name, and stops at the first match.
 */
#include "tools/common/HelpOption.hpp"

#include <string_view>

namespace dw {

bool asksForHelp(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") return true;
    }
    return false;
}

}  // namespace dw
