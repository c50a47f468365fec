#pragma once
#include <string>
#include <vector>

namespace dw {

// The two pictures of a level, by resource name, and the frame each is shown in. Prefetching
// them while the level list rests on the level's card, or for the next level from a finished
// one, has them decoded (and the frame's texture made) before the board is shown.
class LevelPictures {
public:
    // {original, altered} of the 0-based `level`.
    // The photo level's while one is in play.
    static std::vector<std::string> names(int level);
    // The folder beside the saves that holds the last level made from a photo, as a pack of
    // one level; the data folder is one of the resource folders while it exists.
    static inline const std::string photoFolder = "PhotoLevel";
    // The sprite (under Sprites/) of the frame around each picture on the board.
    static inline const std::string frameSprite = "PictureFrame";
    static void prefetch(int level);
};

}  // namespace dw
