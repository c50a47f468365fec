#pragma once
#include <string>
#include <vector>

namespace dw {

// The asset folders a name is looked up in, first to last: "LevelInfo" with ".txt" is the
// first folder's LevelInfo.txt that exists. A name that starts at the root or climbs out
// with ".." finds nothing, so no asset name reaches a file outside the folders.
class AssetFolders {
public:
    // A folder named twice is kept once, at its first place.
    void set(std::vector<std::string> folders);
    const std::vector<std::string>& list() const { return folders_; }
    // The file behind a name, or "" when none exists.
    std::string pathFor(const std::string& name, const std::string& extension) const;

private:
    std::vector<std::string> folders_;
};

}  // namespace dw
