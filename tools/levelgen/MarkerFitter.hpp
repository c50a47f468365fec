#pragma once
#include "tools/common/Marker.hpp"
#include "tools/common/PackGeometry.hpp"
#include "tools/levelgen/SceneObject.hpp"

#include <cstdint>

namespace dw {

// Two renders of the same size, as 32-bit pixels, for comparing regions.
struct PixelPair {
    const uint32_t* a;
    const uint32_t* b;
    int strideWords;  // pixels per row in memory
    int width;
    int height;

    bool differs(int col, int row) const {
        size_t i = size_t(row) * strideWords + col;
        return a[i] != b[i];
    }
    int delta(int col, int row) const;  // largest channel difference
};

struct ChangeMeasure {
    PixelBox changed;  // every differing pixel
    long changedCount = 0;
    PixelBox visible;  // pixels whose change a player can see
    long visibleCount = 0;
};

// Turns the exact set of changed pixels of one difference into its marker: a circle when
// every changed pixel lies within the circle template's radius (less a safety margin for
// rounding the centre to whole units), else a box around them, padded and at least 100 on
// a side so a finger can hit it.
class MarkerFitter {
public:
    static constexpr int visibleDelta = 40;
    static constexpr double circleSafety = 2.5;
    static constexpr int boxPad = 6;
    static constexpr int minBoxSide = 100;

    explicit MarkerFitter(const PackGeometry& geometry) : geometry_(geometry) {}

    static ChangeMeasure measure(const PixelPair& pixels, const PixelBox& region);
    // False when no marker can both cover the change and keep to the edge rules.
    bool fit(const PixelPair& pixels, const PixelBox& changed, Marker& out) const;

private:
    bool fitsCircle(const PixelPair& pixels, const PixelBox& changed, int x, int y) const;

    PackGeometry geometry_;
};

}  // namespace dw
