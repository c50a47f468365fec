/*
 * Converts between pixel indices, counted from the top left, and marker coordinates, with the
 * origin at the picture centre and y up, and tests markers against pixels, against one another and
 * against the picture edges. A marker with both sides zero is measured as a disc of circleRadius,
 * any other as a box around its centre. The object holds just the picture size; overlap does not
 * need it and is static.
 */
#include "tools/common/PackGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace dw {

PackGeometry::PackGeometry(int width, int height) : width_(width), height_(height) {}

double PackGeometry::pixelX(int col) const { return col + 0.5 - width_ / 2.0; }

double PackGeometry::pixelY(int row) const { return height_ / 2.0 - (row + 0.5); }

int PackGeometry::colOf(double x) const {
    // At width 1042, x = -520.5 gives 0.5 and so column 0, the inverse of pixelX. The right edge,
    // x = 521, would give 1042, so the clamp takes it to the last column, 1041.
    return std::clamp(static_cast<int>(std::floor(x + width_ / 2.0)), 0, width_ - 1);
}

int PackGeometry::rowOf(double y) const {
    return std::clamp(static_cast<int>(std::floor(height_ / 2.0 - y)), 0, height_ - 1);
}

bool PackGeometry::covers(const Marker& marker, int col, int row) const {
    double dx = pixelX(col) - marker.x;
    double dy = pixelY(row) - marker.y;
    if (marker.isCircle()) return dx * dx + dy * dy <= double(circleRadius) * circleRadius;
    // The edges are included. The even width 1042 puts pixel centres on half values of x, the odd
    // height 763 on whole values of y, so a 10x10 box covers 10 columns but 11 rows.
    return std::abs(dx) <= marker.w / 2.0 && std::abs(dy) <= marker.h / 2.0;
}

namespace {

bool circleHitsBox(const Marker& circle, const Marker& box) {
    double halfW = box.w / 2.0;
    double halfH = box.h / 2.0;
    // The box point closest to the circle's centre. A centre inside the box is its own closest
    // point, which gives distance 0 and so a hit.
    double nearestX = std::clamp(double(circle.x), box.x - halfW, box.x + halfW);
    double nearestY = std::clamp(double(circle.y), box.y - halfH, box.y + halfH);
    double dx = circle.x - nearestX;
    double dy = circle.y - nearestY;
    double r = PackGeometry::circleRadius;
    return dx * dx + dy * dy < r * r;
}

}  // namespace

bool PackGeometry::overlap(const Marker& a, const Marker& b) {
    if (a.isCircle() && b.isCircle()) {
        double dx = a.x - b.x;
        double dy = a.y - b.y;
        double reach = 2.0 * circleRadius;
        return dx * dx + dy * dy < reach * reach;
    }
    if (a.isCircle()) return circleHitsBox(a, b);
    if (b.isCircle()) return circleHitsBox(b, a);
    // Boxes 10 wide at x = 0 and x = 10 are 10 apart with a reach of 10, so they merely touch and
    // count as apart.
    bool apartX = std::abs(a.x - b.x) >= (a.w + b.w) / 2.0;
    bool apartY = std::abs(a.y - b.y) >= (a.h + b.h) / 2.0;
    return !(apartX || apartY);
}

std::string PackGeometry::edgeFault(const Marker& marker) const {
    double halfW = width_ / 2.0;
    double halfH = height_ / 2.0;
    if (marker.isCircle()) {
        double r = circleRadius;
        // For 1042x763 and radius 50 this leaves whole centres from -471 to 471 in x and from -331
        // to 331 in y.
        if (marker.x - r < -halfW || marker.x + r > halfW || marker.y - r < -halfH || marker.y + r > halfH) {
            return "centre closer than " + std::to_string(circleRadius) + " to a picture edge";
        }
        return {};
    }
    if (marker.w < 0 || marker.h < 0) return "negative box size";
    if (marker.x - marker.w / 2.0 < -halfW || marker.x + marker.w / 2.0 > halfW || marker.y - marker.h / 2.0 < -halfH ||
        marker.y + marker.h / 2.0 > halfH) {
        return "box reaches outside the picture";
    }
    return {};
}

}  // namespace dw
