/*
 * Turns a picture into a map of how much each pixel stands out. The constructor does all the work
 * in order: colours to L*a*b*, a light and a wide blur of them, the map from the two, and a
 * summed-area table over the map. After that, the mean of a rectangle takes four table reads,
 * whatever its size.
 */
#include "tools/photolevel/PhotoSaliency.hpp"

#include "tools/common/ChangeMeter.hpp"

#include <algorithm>
#include <cmath>

namespace dw {

namespace {

// One pass of a box blur of radius r along rows or columns of a three-channel plane; three
// passes come close to a Gaussian.
void boxPass(std::vector<float>& plane, int w, int h, int r, bool alongRows) {
    int n = alongRows ? w : h;
    int lines = alongRows ? h : w;
    // The line is copied out first because the plane is overwritten while the sliding window still
    // needs the old values.
    std::vector<float> line(size_t(n) * 3);
    for (int l = 0; l < lines; ++l) {
        auto index = [&](int i) { return alongRows ? (size_t(l) * w + i) * 3 : (size_t(i) * w + l) * 3; };
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) line[size_t(i) * 3 + c] = plane[index(i) + c];
        for (int c = 0; c < 3; ++c) {
            double sum = 0;
            // Positions beyond the ends repeat the end sample, so the window always has 2r + 1
            // entries. With r = 1 the first sum is sample 0 twice plus sample 1.
            for (int i = -r; i <= r; ++i) sum += line[size_t(std::clamp(i, 0, n - 1)) * 3 + c];
            for (int i = 0; i < n; ++i) {
                plane[index(i) + c] = float(sum / (2 * r + 1));
                // Moving on by one adds the sample entering and takes off the one leaving, so the
                // cost does not grow with the radius.
                sum += line[size_t(std::min(i + r + 1, n - 1)) * 3 + c];
                sum -= line[size_t(std::max(i - r, 0)) * 3 + c];
            }
        }
    }
}

// Three passes of radius r have a variance of 3((2r + 1)² - 1) / 12: radius 1 acts like a Gaussian
// of sigma 1.4, radius 9 like one of sigma 9.5.
std::vector<float> blurred(const std::vector<float>& plane, int w, int h, int r) {
    std::vector<float> out = plane;
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out, w, h, r, true);
        boxPass(out, w, h, r, false);
    }
    return out;
}

}  // namespace

PhotoSaliency::PhotoSaliency(const RgbaImage& picture) : width_(picture.width), height_(picture.height) {
    size_t count = size_t(width_) * height_;
    lab_.resize(count * 3);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const uint8_t* p = picture.at(x, y);
            double lab[3];
            ChangeMeter::lab(ChangeMeter::Normal, p[0], p[1], p[2], lab);
            float* o = &lab_[(size_t(y) * width_ + x) * 3];
            for (int c = 0; c < 3; ++c) o[c] = float(lab[c]);
        }
    }
    // Fine detail without the sensor's and the encoder's noise, against the neighbourhood.
    std::vector<float> fine = blurred(lab_, width_, height_, 1);
    std::vector<float> around = blurred(lab_, width_, height_, 9);
    map_.resize(count);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            size_t i = size_t(y) * width_ + x;
            double stand = 0;
            for (int c = 0; c < 3; ++c)
                stand += double(fine[i * 3 + c] - around[i * 3 + c]) * (fine[i * 3 + c] - around[i * 3 + c]);
            // The edge strength of lightness, from the fine plane's neighbours.
            int xl = std::max(x - 1, 0), xr = std::min(x + 1, width_ - 1);
            int yu = std::max(y - 1, 0), yd = std::min(y + 1, height_ - 1);
            // Channel 0 is lightness. The neighbours are two pixels apart, or one at the picture's
            // border, and the difference is not divided by that distance.
            double gx = fine[(size_t(y) * width_ + xr) * 3] - fine[(size_t(y) * width_ + xl) * 3];
            double gy = fine[(size_t(yd) * width_ + x) * 3] - fine[(size_t(yu) * width_ + x) * 3];
            // Colour differences of 3, 4 and 0 give 5; lightness steps of 6 and 8 give 10, of
            // which half counts, so the pixel scores 10.
            map_[i] = float(std::sqrt(stand) + 0.5 * std::sqrt(gx * gx + gy * gy));
        }
    }
    // The extra row and column of zeros let rectangles touching the top or left edge be read
    // without a special case.
    table_.assign(size_t(width_ + 1) * (height_ + 1), 0);
    for (int y = 0; y < height_; ++y) {
        double row = 0;
        for (int x = 0; x < width_; ++x) {
            row += map_[size_t(y) * width_ + x];
            table_[size_t(y + 1) * (width_ + 1) + x + 1] = table_[size_t(y) * (width_ + 1) + x + 1] + row;
        }
    }
}

double PhotoSaliency::mean(int x, int y, int w, int h) const {
    int x0 = std::clamp(x, 0, width_), x1 = std::clamp(x + w, 0, width_);
    int y0 = std::clamp(y, 0, height_), y1 = std::clamp(y + h, 0, height_);
    // A rectangle wholly outside the picture scores 0 and avoids a division by zero.
    if (x1 <= x0 || y1 <= y0) return 0;
    auto t = [&](int cx, int cy) { return table_[size_t(cy) * (width_ + 1) + cx]; };
    // The corner above and to the left is taken off twice, so it is added back once. The divisor
    // is the clipped area, so a cut rectangle is still a true mean.
    return (t(x1, y1) - t(x0, y1) - t(x1, y0) + t(x0, y0)) / (double(x1 - x0) * (y1 - y0));
}

}  // namespace dw
