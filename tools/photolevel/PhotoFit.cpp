/*
 * Resamples a photo to an exact target size in two separable passes. First, the list of source
 * samples and weights behind every target column and row is worked out once per axis. Then the
 * rows are shrunk or enlarged into a float buffer, and the columns of that buffer give the final
 * bytes. Keeping floats between the passes means rounding happens once, at the end.
 */
#include "tools/photolevel/PhotoFit.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dw {

namespace {

// The weights with which the source samples along one axis make up each target sample:
// a box filter for shrinking, a tent (linear) for enlarging.
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

// The stretch of `span` source samples from `start` is cut into `targetSize` equal parts. Each
// axis picks its filter by its own scale, and both filters give weights that add up to 1, so flat
// areas keep their colour.
std::vector<Tap> taps(double start, double span, int sourceSize, int targetSize) {
    std::vector<Tap> out(static_cast<size_t>(targetSize));
    double scale = span / targetSize;  // source samples per target sample
    for (int t = 0; t < targetSize; ++t) {
        Tap& tap = out[size_t(t)];
        if (scale >= 1) {
            double a = start + t * scale;
            double b = a + scale;
            int first = std::max(0, int(std::floor(a)));
            // The last sample is the one that holds the part's end, exclusive. With start 0 and
            // scale 1.5, target 0 covers 0 to 1.5: samples 0 and 1 overlap it by 1 and 0.5, which
            // become 2/3 and 1/3.
            int last = std::min(sourceSize - 1, int(std::ceil(b)) - 1);
            tap.first = first;
            double sum = 0;
            for (int s = first; s <= last; ++s) {
                double w = std::min(b, s + 1.0) - std::max(a, double(s));
                tap.weights.push_back(float(std::max(0.0, w)));
                sum += std::max(0.0, w);
            }
            // Dividing by the real sum, not by the scale, keeps the total at 1 where a part was
            // cut at the picture's edge.
            for (float& w : tap.weights) w = float(w / sum);
        } else {
            // Sample centres lie at half positions, hence both halves. With start 0 and scale 0.5,
            // target 1 has its centre at 0.25 and mixes samples 0 and 1 as 0.75 and 0.25.
            double centre = start + (t + 0.5) * scale - 0.5;
            int s0 = std::clamp(int(std::floor(centre)), 0, sourceSize - 1);
            int s1 = std::min(s0 + 1, sourceSize - 1);
            float f = float(std::clamp(centre - s0, 0.0, 1.0));
            tap.first = s0;
            // At the last sample there is no next one: it stands alone, whole.
            tap.weights = {s1 != s0 ? 1 - f : 1.0f};
            if (s1 != s0) tap.weights.push_back(f);
        }
    }
    return out;
}

}  // namespace

RgbaImage PhotoFit::cover(const RgbaImage& photo, int width, int height) {
    // The larger ratio makes both sides reach the target, and the surplus of the other is cropped
    // evenly. A 4000x3000 photo for 1000x1000 takes 1/3, so the span is 3000x3000 and startX is
    // 500.
    double scale = std::max(double(width) / photo.width, double(height) / photo.height);
    double spanX = width / scale;
    double spanY = height / scale;
    double startX = (photo.width - spanX) / 2;
    double startY = (photo.height - spanY) / 2;
    std::vector<Tap> across = taps(startX, spanX, photo.width, width);
    std::vector<Tap> down = taps(startY, spanY, photo.height, height);

    // Rows first, into floats on white, then columns.
    std::vector<float> rows(size_t(photo.height) * width * 3);
    for (int y = 0; y < photo.height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Tap& tap = across[size_t(x)];
            float sum[3] = {0, 0, 0};
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const uint8_t* p = photo.at(tap.first + int(k), y);
                // Blending before the weighting stops the hidden colour of a transparent pixel
                // from leaking into its neighbours: at alpha 0 it counts as pure 255.
                float a = p[3] / 255.0f;
                for (int c = 0; c < 3; ++c) sum[c] += tap.weights[k] * (p[c] * a + 255 * (1 - a));
            }
            float* o = &rows[(size_t(y) * width + x) * 3];
            for (int c = 0; c < 3; ++c) o[c] = sum[c];
        }
    }
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const Tap& tap = down[size_t(y)];
        for (int x = 0; x < width; ++x) {
            float sum[3] = {0, 0, 0};
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const float* p = &rows[(size_t(tap.first + int(k)) * width + x) * 3];
                for (int c = 0; c < 3; ++c) sum[c] += tap.weights[k] * p[c];
            }
            uint8_t* o = &out.pixels[(size_t(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) o[c] = uint8_t(std::clamp(std::lround(sum[c]), 0L, 255L));
            o[3] = 255;
        }
    }
    return out;
}

}  // namespace dw
