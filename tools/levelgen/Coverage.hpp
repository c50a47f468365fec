#pragma once
#include "tools/levelgen/Scene.hpp"

#include <vector>

namespace dw {

// How much of each drawn object the objects drawn over it hide: the overlaps of its box with
// the boxes of everything drawn later, summed, as a share of its own box. A player who
// cannot see most of an object cannot see it change either, so this holds in both pictures.
class Coverage {
public:
    static constexpr double mostHidden = 0.25;

    // The objects of `scene` in the order the renderer draws them (by depth, ties in list
    // order); removed objects are left out, since they are not drawn.
    static std::vector<int> drawingOrder(const Scene& scene);
    // Each object's hidden share, by its index in `scene` (0 for removed objects).
    static std::vector<double> hiddenShares(const Scene& scene);
    // Whether every drawn object is hidden at most `mostHidden`.
    static bool fair(const Scene& scene);
};

}  // namespace dw
