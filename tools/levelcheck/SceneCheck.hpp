#pragma once
#include "tools/common/LevelInfoLine.hpp"
#include "tools/levelgen/Coverage.hpp"

#include <string>
#include <vector>

namespace dw {

// The rules a level's pictures cannot show by their pixels, checked on the generator's scene
// record (SceneRecord) against the object catalogue and the drawings: recolours within the
// kind's own colours, at most one sun or moon and only in the sky, an added object only in
// a zone its theme gives it, no object of either picture hidden more than a quarter by those
// drawn over it, at most six sky fillers, no whole-object change on a kind with six or more
// copies, and a record that matches the level's "changes" key.
class SceneCheck {
public:
    static constexpr double mostHidden = Coverage::mostHidden;
    // Faults of one level, each a line starting "level N: ".
    static std::vector<std::string> check(int level, const std::string& record, const std::vector<ChangeNote>& changes);
};

}  // namespace dw
