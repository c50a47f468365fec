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
    static std::vector<std::string> names(int level);
    static void prefetch(int level);
};

}  // namespace dw
