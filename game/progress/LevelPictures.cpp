/*
 * Picture names count from 1 while levels count from 0, so level 0 gives
 * "OriginalImg/img_original_1"; prefetch() requests the same pair that names() returns.
 */
#include "game/progress/LevelPictures.hpp"

#include "engine/Math.hpp"
#include "engine/Resources.hpp"

namespace dw {

std::vector<std::string> LevelPictures::names(int level) {
    std::string k = std::to_string(saturatingAdd(level, 1));
    return {"OriginalImg/img_original_" + k, "DiffrentImg/img_different_" + k};
}

void LevelPictures::prefetch(int level) { Resources::instance().prefetch(names(level)); }

}  // namespace dw
