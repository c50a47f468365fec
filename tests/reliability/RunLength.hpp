#pragma once
#include <cstdio>
#include <cstdlib>

namespace dw {

// How long a reliability run goes: the CI length unless the named environment variable
// asks for a long run (DW_SOAK_LEVELS=2000 and the like).
inline long runLength(const char* variable, long ciLength) {
    const char* text = std::getenv(variable);
    long asked = text ? std::atol(text) : 0;
    if (asked > 0) std::printf("%s=%ld (CI length %ld)\n", variable, asked, ciLength);
    return asked > 0 ? asked : ciLength;
}

}  // namespace dw
