#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace dw {

// How a player sees one difference: the pixels that changed perceptibly, their extent and
// how strongly they changed in CIE76 terms, for normal sight and under simulated
// protanopia, deuteranopia and tritanopia. The generator and the validator measure with the
// same code, so a level the generator accepts is one the validator passes.
class ChangeMeter {
public:
    enum Vision { Normal, Protan, Deutan, Tritan, Visions };
    static const char* visionName(int vision);

    // Floors every difference keeps, on a 1042 x 763 picture seen on a phone.
    static constexpr double minAreaShare = 0.0011;  // of the picture's area
    static constexpr int minSide = 26;              // pixels, the shorter side of the change
    static constexpr double minMeanDelta = 15;      // CIE76, normal sight
    static constexpr double minMeanDeltaCvd = 10;   // CIE76, under each simulation
    // A mirrored object must change visibly over at least this share of its drawn box: a
    // near-symmetric drawing passes the floors yet only swaps a highlight from side to side.
    static constexpr double minMirrorShare = 0.15;
    // A pixel counts as changed when it moved at least this far in CIE76 for normal sight;
    // the mean differences are taken over those pixels.
    static constexpr double perceptible = 2.3;
    // Only a pixel that moved at least this far counts towards the area and side floors: an
    // anti-aliased fringe or a faint shade changes pixels a player never sees.
    static constexpr double visible = 10;

    // Adds one pixel pair (8-bit sRGB); ignored when the change is below `perceptible`.
    void add(int col, int row, uint8_t r1, uint8_t g1, uint8_t b1, uint8_t r2, uint8_t g2, uint8_t b2);

    // The visible pixels (at least `visible` apart) and their extent: what the floors judge.
    long count() const { return visible_; }
    int width() const { return visible_ ? right_ - left_ + 1 : 0; }
    int height() const { return visible_ ? bottom_ - top_ + 1 : 0; }
    // Every perceptible pixel, faint ones included.
    long perceptibleCount() const { return count_; }
    double meanDelta(int vision = Normal) const { return count_ ? sums_[size_t(vision)] / double(count_) : 0; }
    // Empty when every floor holds for a picture of that size, else the first that fails.
    const char* fault(int pictureWidth, int pictureHeight) const;

    // CIE76 distance between two sRGB colours as seen with the given vision.
    static double delta(int vision, uint8_t r1, uint8_t g1, uint8_t b1, uint8_t r2, uint8_t g2, uint8_t b2);
    // CIE L*a*b* of an sRGB colour as seen with the given vision, the space every floor is
    // measured in.
    static void lab(int vision, uint8_t r, uint8_t g, uint8_t b, double out[3]);

private:
    long count_ = 0;
    long visible_ = 0;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::array<double, Visions> sums_{};
};

}  // namespace dw
