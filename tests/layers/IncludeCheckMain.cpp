#include <cstdio>

#include "tests/layers/IncludeCheck.hpp"

// Checks the folder rules of every #include under the source tree given as the argument.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SOURCE_TREE\n", argv[0]);
        return 2;
    }
    dw::IncludeCheck check(argv[1]);
    const auto broken = check.run();
    for (const auto& line : broken) std::printf("%s\n", line.c_str());
    std::printf("%d files, %d includes read; %zu break the layers\n", check.filesRead(), check.includesRead(),
                broken.size());
    return broken.empty() && check.filesRead() > 0 ? 0 : 1;
}
