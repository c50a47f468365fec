#include "game/gameplay/LevelResult.hpp"

#include <string>

#include "engine/Math.hpp"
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
    PlayerPrefs::setInt(SavedKeys::StarCount, saturatingAdd(PlayerPrefs::getInt(SavedKeys::StarCount), finds - best));
}

}  // namespace dw
