#pragma once
#include <cstddef>
#include <string>

namespace dw {

// Reads a whole file of at most `cap` bytes. A larger regular file is refused from its size,
// before anything is read; anything else (a pipe, a device such as /dev/zero) is read in
// pieces and refused as soon as it passes the cap. A FIFO without a writer reads as empty
// instead of blocking. `error` says what was refused and why.
bool readBoundedFile(const std::string& path, size_t cap, std::string& out, std::string& error);

}  // namespace dw
