#pragma once
#include "tools/levelgen/LevelGenerator.hpp"

#include <string>

namespace dw {

// One JSON line per level describing what the pictures show: every object of the original
// (kind, zone, box, colours) in drawing order, each difference with the object as it is
// afterwards, and the layout's zone lines. The validator reads it to check the rules that
// pixels alone cannot show: plausible colours, one sun or moon in the sky, added objects in
// their zone, and how much of each object others hide. The game never reads it.
class SceneRecord {
public:
    static std::string line(int level, const LevelPictures& pictures);
};

}  // namespace dw
