#pragma once
#include <string>
#include <vector>

namespace dw {

// The two pictures of a level, by resource name. Prefetching them when the player asks for a
// level (on the level list, or the next level from a finished one) hides their decoding
// behind the exit animation.
class LevelPictures {
public:
    // {original, altered} of the 0-based `level`.
    // The photo level's while one is in play.
    static std::vector<std::string> names(int level);
    // The folder beside the saves that holds the last level made from a photo, as a pack of
    // one level; the data folder is one of the resource folders while it exists.
    static inline const std::string photoFolder = "PhotoLevel";
    static void prefetch(int level);
};

}  // namespace dw
