/*
 * Maps a level to its picture resources. prefetch takes its list from names, so a photo level's
 * own pictures are the ones loaded while it is in play.
 */
#include "game/progress/LevelPictures.hpp"

#include "engine/Math.hpp"
#include "engine/Resources.hpp"
#include "game/progress/SharedState.hpp"

namespace dw {

std::vector<std::string> LevelPictures::names(int level) {
    if (SharedState::current().photoLevel)
        return {photoFolder + "/OriginalImg/img_original_1", photoFolder + "/DiffrentImg/img_different_1"};
    // Files count from 1: level 0 uses img_original_1.
    std::string k = std::to_string(saturatingAdd(level, 1));
    return {"OriginalImg/img_original_" + k, "DiffrentImg/img_different_" + k};
}

void LevelPictures::prefetch(int level) {
    Resources::instance().prefetch(names(level));
    Resources::instance().warm({"Sprites/" + frameSprite});
}

}  // namespace dw
