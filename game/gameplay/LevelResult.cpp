#include "game/gameplay/LevelResult.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/PlayerPrefs.hpp"
#include "game/progress/SavedKeys.hpp"

namespace dw {

void LevelResult::saveBest(int level, int finds) {
    std::string key = SavedKeys::lcoin(level);
    int best = PlayerPrefs::getInt(key);
    if (best >= finds) return;
    // A crash between the two writes would keep the level's stars out of the total for
    // good: replaying the level finds its best already saved and adds nothing.
    PlayerPrefs::Batch together;
    PlayerPrefs::setInt(key, finds);
    // A best result below 0 comes only from a damaged store; the gain from it is counted
    // without wrapping and the total stops at the largest count.
    long long total = static_cast<long long>(PlayerPrefs::getInt(SavedKeys::StarCount)) + finds - best;
    PlayerPrefs::setInt(SavedKeys::StarCount, static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX)));
}

}  // namespace dw
