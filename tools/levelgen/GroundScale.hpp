#pragma once
#include <algorithm>
#include <cmath>

namespace dw {

// The size of things standing on the ground (or floating on the sea beyond it) in a scene.
//
// Perspective: a figure's drawn height shrinks in proportion to its foot's distance from a
// vanishing line. The painted horizon is the ground's far edge (hills, a sea line, a
// skyline), not infinity, so that line lies above it: where a foot stands on the horizon
// the scale is `farScale` of the scale at the picture's bottom edge. The sea lies beyond
// the beach on the same plane, so a boat is smaller still.
//
// Stature: real heights span a hundredfold (a snail, a log cabin), which no picture can
// show with the snail still findable, so heights are softened by a power below one, the
// way picture books draw small creatures larger than life. The order of sizes is kept: a
// taller kind is always drawn taller than a shorter one on the same row.
struct GroundScale {
    static constexpr double farScale = 0.5;
    static constexpr double soften = 0.5;
    // Three depth bands of the ground, back to front, each a third of its rows.
    enum Band { Back, Middle, Front };

    // The perspective scale of a foot at row `foot` (1 at the bottom edge).
    static double scale(double foot, double horizon, double height) {
        double vanishing = (horizon - farScale * height) / (1 - farScale);
        return std::max(0.1, (foot - vanishing) / std::max(1.0, height - vanishing));
    }
    static double stature(double metres) { return std::pow(metres, soften); }
    static Band band(double foot, double horizon, double height) {
        double third = std::max(1.0, height - horizon) / 3;
        if (foot < horizon + third) return Back;
        return foot < horizon + 2 * third ? Middle : Front;
    }
};

}  // namespace dw
