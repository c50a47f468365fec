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
// copies, and a record that matches the level's "changes" key. Composition: what stands on
// the ground is drawn by its foot, off the road, at a size its real height and its foot's
// depth give, and a full ground has something in each of its three depth bands.
class SceneCheck {
public:
    static constexpr double mostHidden = Coverage::mostHidden;
    // How far a standing object's drawn height may stray from what its height and depth
    // give at the scene's scale: each copy's own size (6 % either way) and rounding.
    static constexpr double sizeTolerance = 0.15;
    static constexpr double sizeSlack = 4;
    // A ground holding this many things must use all three depth bands.
    static constexpr int bandsFrom = 9;
    // Faults of one level, each a line starting "level N: ".
    static std::vector<std::string> check(int level, const std::string& record, const std::vector<ChangeNote>& changes);
};

}  // namespace dw
