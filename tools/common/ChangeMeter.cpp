/*
 * Judges how strongly a colour change shows by taking both colours from sRGB through a
 * colour-vision simulation to CIE L*a*b* and measuring the distance there. Pixel pairs are fed in
 * one at a time and update running sums, counts and an extent; the means and the verdict on the
 * floors are read from those afterwards. The per-pixel path keeps conversions in a per-thread
 * cache, while the static colour functions convert afresh.
 */
#include "tools/common/ChangeMeter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dw {

namespace {

struct Lab {
    double l, a, b;
};

// Undoes the sRGB transfer curve for each 8-bit value, once, on first use. Values up to 10 (10/255
// = 0.039) take the straight piece near black, 11 and above the power curve.
const std::array<double, 256>& linearTable() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            double c = i / 255.0;
            t[size_t(i)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

// Machado, Oliveira and Fernandes (2009), severity 1, applied to linear RGB.
const double simulation[4][3][3] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}},
};

// The straight piece keeps the slope finite near black. Both pieces meet at t = 216/24389, where
// each gives 6/29, about 0.207.
double labF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116; }

Lab labOf(int vision, uint8_t r8, uint8_t g8, uint8_t b8) {
    const auto& lin = linearTable();
    double in[3] = {lin[r8], lin[g8], lin[b8]};
    double rgb[3];
    const auto& m = simulation[vision];
    // The matrices can leave the 0..1 range, so the result is clamped: pure green under protanopia
    // gets a red of 1.0526, which becomes 1.
    for (int i = 0; i < 3; ++i) rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    // sRGB (D65) to XYZ, normalised by the white point.
    double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    double fx = labF(x), fy = labF(y), fz = labF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// The four views of one colour. Pictures are mostly flat fills, so a change's pixels repeat
// a few colours many times: a small table per thread keeps the latest conversions.
const std::array<Lab, 4>& labsOf(uint8_t r, uint8_t g, uint8_t b) {
    struct Slot {
        // A packed colour uses only 24 bits, so this value marks an empty slot and matches no
        // colour.
        uint32_t key = 0xffffffffu;
        std::array<Lab, 4> labs;
    };
    thread_local std::vector<Slot> cache(1u << 16);
    uint32_t key = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    // The top 16 bits of the product index the 65536 slots. Colours that share a slot overwrite
    // each other, which costs a new conversion but never a wrong answer.
    Slot& slot = cache[(key * 2654435761u) >> 16];
    if (slot.key != key) {
        slot.key = key;
        for (int v = 0; v < 4; ++v) slot.labs[size_t(v)] = labOf(v, r, g, b);
    }
    return slot.labs;
}

double distance(const Lab& p, const Lab& q) {
    return std::sqrt((p.l - q.l) * (p.l - q.l) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

}  // namespace

const char* ChangeMeter::visionName(int vision) {
    switch (vision) {
        case Normal:
            return "normal";
        case Protan:
            return "protanopia";
        case Deutan:
            return "deuteranopia";
        case Tritan:
            return "tritanopia";
        default:
            return "?";
    }
}

double ChangeMeter::delta(int vision, uint8_t r1, uint8_t g1, uint8_t b1, uint8_t r2, uint8_t g2, uint8_t b2) {
    return distance(labOf(vision, r1, g1, b1), labOf(vision, r2, g2, b2));
}

void ChangeMeter::lab(int vision, uint8_t r, uint8_t g, uint8_t b, double out[3]) {
    Lab l = labOf(vision, r, g, b);
    out[0] = l.l;
    out[1] = l.a;
    out[2] = l.b;
}

void ChangeMeter::add(int col, int row, uint8_t r1, uint8_t g1, uint8_t b1, uint8_t r2, uint8_t g2, uint8_t b2) {
    if (r1 == r2 && g1 == g2 && b1 == b2) return;
    // Copied, because the next call may refill the very slot this one returned. `after` can stay a
    // reference since no further call follows it.
    const std::array<Lab, 4> before = labsOf(r1, g1, b1);
    const std::array<Lab, 4>& after = labsOf(r2, g2, b2);
    double normal = distance(before[Normal], after[Normal]);
    // Normal sight alone decides whether a pixel counts, so the sums for all four visions share
    // the divisor count_.
    if (normal < perceptible) return;
    ++count_;
    sums_[Normal] += normal;
    for (int v = Protan; v < Visions; ++v) sums_[size_t(v)] += distance(before[size_t(v)], after[size_t(v)]);
    if (normal < visible) return;
    // The first visible pixel sets the extent; the zeros it starts from would otherwise stretch it
    // to the picture's corner.
    if (visible_ == 0) {
        left_ = right_ = col;
        top_ = bottom_ = row;
    } else {
        left_ = std::min(left_, col);
        right_ = std::max(right_, col);
        top_ = std::min(top_, row);
        bottom_ = std::max(bottom_, row);
    }
    ++visible_;
}

const char* ChangeMeter::fault(int pictureWidth, int pictureHeight) const {
    // On a 1042 x 763 picture the share comes to 874.55, so 875 visible pixels are the least that
    // pass.
    if (double(visible_) < minAreaShare * pictureWidth * pictureHeight) return "smaller than 0.11 % of the picture";
    if (std::min(width(), height()) < minSide) return "shorter side under 26 px";
    if (meanDelta(Normal) < minMeanDelta) return "mean CIE76 difference under 15";
    for (int v = Protan; v < Visions; ++v) {
        if (meanDelta(v) < minMeanDeltaCvd) {
            // Indexed by vision, hence the empty first entry for normal sight. The texts spell out
            // the floors, so they must change together with the constants.
            static const char* messages[] = {"", "mean difference under 10 with protanopia",
                                             "mean difference under 10 with deuteranopia",
                                             "mean difference under 10 with tritanopia"};
            return messages[v];
        }
    }
    return "";
}

}  // namespace dw
