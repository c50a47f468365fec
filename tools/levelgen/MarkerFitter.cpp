/*
 * Compares two renders pixel by pixel and turns the pixels that differ into a marker. The
 * generator calls measure on a difference's region first, then hands the resulting box of changed
 * pixels to fit, which tries a circle and falls back to a rectangle. Pixel boxes count rows
 * downwards with right and bottom exclusive, while markers use the geometry's units with y growing
 * upwards.
 */
#include "tools/levelgen/MarkerFitter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dw {

int PixelPair::delta(int col, int row) const {
    size_t i = size_t(row) * strideWords + col;
    uint32_t p = a[i];
    uint32_t q = b[i];
    int best = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int d = std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff));
        best = std::max(best, d);
    }
    return best;
}

ChangeMeasure MarkerFitter::measure(const PixelPair& pixels, const PixelBox& region) {
    ChangeMeasure m;
    int left = std::max(0, region.left);
    int top = std::max(0, region.top);
    int right = std::min(pixels.width, region.right);
    int bottom = std::min(pixels.height, region.bottom);
    // Both boxes start inside out, left at the region's right edge and so on, so the first pixel
    // found sets all four sides. A single changed pixel in column 10 gives left 10 and right 11.
    PixelBox changed{right, bottom, left, top};
    PixelBox visible{right, bottom, left, top};
    for (int row = top; row < bottom; ++row) {
        for (int col = left; col < right; ++col) {
            if (!pixels.differs(col, row)) continue;
            ++m.changedCount;
            changed.left = std::min(changed.left, col);
            changed.top = std::min(changed.top, row);
            changed.right = std::max(changed.right, col + 1);
            changed.bottom = std::max(changed.bottom, row + 1);
            if (pixels.delta(col, row) >= visibleDelta) {
                ++m.visibleCount;
                visible.left = std::min(visible.left, col);
                visible.top = std::min(visible.top, row);
                visible.right = std::max(visible.right, col + 1);
                visible.bottom = std::max(visible.bottom, row + 1);
            }
        }
    }
    if (m.changedCount > 0) m.changed = changed;
    if (m.visibleCount > 0) m.visible = visible;
    return m;
}

bool MarkerFitter::fitsCircle(const PixelPair& pixels, const PixelBox& changed, int x, int y) const {
    double limit = PackGeometry::circleRadius - circleSafety;
    for (int row = changed.top; row < changed.bottom; ++row) {
        for (int col = changed.left; col < changed.right; ++col) {
            if (!pixels.differs(col, row)) continue;
            // The farthest corner of the pixel, not just its centre, must be inside.
            double dx = std::abs(geometry_.pixelX(col) - x) + 0.5;
            double dy = std::abs(geometry_.pixelY(row) - y) + 0.5;
            if (dx * dx + dy * dy > limit * limit) return false;
        }
    }
    return true;
}

bool MarkerFitter::fit(const PixelPair& pixels, const PixelBox& changed, Marker& out) const {
    if (changed.empty()) return false;
    double xMin = geometry_.pixelX(changed.left);
    double xMax = geometry_.pixelX(changed.right - 1);
    double yMax = geometry_.pixelY(changed.top);
    double yMin = geometry_.pixelY(changed.bottom - 1);
    int x = int(std::lround((xMin + xMax) / 2));
    int y = int(std::lround((yMin + yMax) / 2));
    Marker circle{x, y, 0, 0};
    if (geometry_.edgeFault(circle).empty() && fitsCircle(pixels, changed, x, y)) {
        out = circle;
        return true;
    }
    // The span runs between pixel centres and gains 14 units: 120 becomes 134, while 60 would give
    // 74 and is raised to 100.
    int w = std::max(minBoxSide, int(std::ceil(xMax - xMin)) + 2 * boxPad + 2);
    int h = std::max(minBoxSide, int(std::ceil(yMax - yMin)) + 2 * boxPad + 2);
    // A box near an edge slides inwards; the slack of the minimum size usually allows it.
    double halfW = geometry_.width() / 2.0;
    double halfH = geometry_.height() / 2.0;
    // Both limits round inwards to keep the box inside: a picture 800 units wide and a box of 101
    // allow centres from -349 to 349.
    x = std::clamp(x, int(std::ceil(-halfW + w / 2.0)), int(std::floor(halfW - w / 2.0)));
    y = std::clamp(y, int(std::ceil(-halfH + h / 2.0)), int(std::floor(halfH - h / 2.0)));
    Marker box{x, y, w, h};
    // Sliding may have moved the box off the change's centre, so cover is tested afresh with one
    // unit to spare; out is written only on success.
    bool covers =
        x - w / 2.0 <= xMin - 1 && x + w / 2.0 >= xMax + 1 && y - h / 2.0 <= yMin - 1 && y + h / 2.0 >= yMax + 1;
    if (!covers || !geometry_.edgeFault(box).empty()) return false;
    out = box;
    return true;
}

}  // namespace dw
