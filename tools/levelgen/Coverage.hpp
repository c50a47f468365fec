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

    // Things standing on the same ground overlap only when one stands clearly in front of
    // the other: their feet at least `depthGap` pixels apart. Two things side by side on one
    // line that overlap read as one stuck in the other (a deck chair in an ice cream).
    static constexpr double depthGap = 16;
    // An overlap smaller than this share of the smaller box is the outlines' margin touching.
    static constexpr double touching = 0.03;
    // Whether objects at depths `a` and `b` may overlap by `shared` pixels, given the
    // smaller of their two boxes: always in the sky and on walls (depth under 100), else
    // only with their feet `depthGap` apart, the nearer drawn over the further.
    static bool mayOverlap(double a, double b, long shared, long smaller);
    static bool inDepthOrder(const Scene& scene);
};

}  // namespace dw
