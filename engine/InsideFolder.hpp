#pragma once
#include <string>

namespace dw {

// True when `path` is `folder` or lies below it, both taken as the file system resolves them
// (links followed, "." and ".." gone). An empty folder holds nothing.
bool isInsideFolder(const std::string& path, const std::string& folder);

}  // namespace dw
