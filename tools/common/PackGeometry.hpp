#pragma once
#include "tools/common/Marker.hpp"

#include <string>

namespace dw {

// The geometry rules every level of the pack obeys, shared by the generator (which must
// produce them) and the validator (which must enforce them), so the two can never disagree.
// Pixel (col, row) has its centre at x = col + 0.5 - width/2, y = height/2 - (row + 0.5).
class PackGeometry {
public:
    static constexpr int pictureWidth = 1042;
    static constexpr int pictureHeight = 763;
    // Radius of the game's circle template's collider, in picture pixels.
    static constexpr int circleRadius = 50;
    static constexpr int differencesPerLevel = 8;

    PackGeometry(int width = pictureWidth, int height = pictureHeight);

    int width() const { return width_; }
    int height() const { return height_; }

    double pixelX(int col) const;
    double pixelY(int row) const;
    // Row/column whose centre is nearest to a marker-space point (for fault messages).
    int colOf(double x) const;
    int rowOf(double y) const;

    // Whether the centre of pixel (col, row) lies inside the marker's tap area.
    bool covers(const Marker& marker, int col, int row) const;
    // Tap areas share interior points. Touching edges do not count as overlap.
    static bool overlap(const Marker& a, const Marker& b);
    // Empty when the marker keeps its distance from the picture edges, else what is wrong.
    std::string edgeFault(const Marker& marker) const;

private:
    int width_;
    int height_;
};

}  // namespace dw
