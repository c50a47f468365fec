#pragma once

namespace dw {

// How hard a level is, from its place in the pack: t = 0 for the first level, 1 for the last.
// Later levels have more and smaller objects and subtler changes, but no change ever drops
// below what a player can see on a phone: about 30 x 30 changed pixels of clear contrast.
struct Difficulty {
    double t = 0;
    double objectScale = 1;
    int objectCount = 26;
    long minVisiblePixels = 2200;
    int minVisibleSide = 34;
    double minContrast = 170;  // RGB distance of a recolour
    double resizeGrow = 1.45;
    double resizeShrink = 0.62;
    double moveDistance = 70;
    int maxRegionSide = 330;

    // The smallest change any level may hold: about 30 x 30 clearly changed pixels.
    static constexpr long floorPixels = 900;

    static Difficulty at(double t);
};

inline Difficulty Difficulty::at(double t) {
    auto lerp = [t](double a, double b) { return a + (b - a) * t; };
    Difficulty d;
    d.t = t;
    d.objectScale = lerp(1.0, 0.8);
    d.objectCount = int(lerp(26, 56) + 0.5);
    d.minVisiblePixels = long(lerp(2200, floorPixels));
    d.minVisibleSide = int(lerp(34, 26));
    d.minContrast = lerp(170, 95);
    d.resizeGrow = lerp(1.45, 1.28);
    d.resizeShrink = lerp(0.62, 0.74);
    d.moveDistance = lerp(70, 40);
    d.maxRegionSide = int(lerp(330, 220));
    return d;
}

}  // namespace dw
