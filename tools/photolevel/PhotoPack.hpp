#pragma once
#include "tools/photolevel/PhotoLevelMaker.hpp"

#include <string>

namespace dw {

// Writes a photo level as a pack of one level, laid out as the game's own pack is:
// LevelInfo.txt (one line, no line feed after it), OriginalImg/img_original_1.png and
// DiffrentImg/img_different_1.png. The pictures go under temporary names first and are
// moved into place, so a pack is never left half written.
class PhotoPack {
public:
    static bool write(const std::string& dir, const PhotoLevel& level, std::string& error);
};

}  // namespace dw
