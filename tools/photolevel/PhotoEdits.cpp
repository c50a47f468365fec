#include "tools/photolevel/PhotoEdits.hpp"

#include "tools/common/ChangeMeter.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dw {

namespace {

using Mask = std::vector<uint8_t>;

// A window-local mask grown by r pixels in every direction (a square neighbourhood).
Mask dilate(const Mask& m, int s, int r) {
    Mask across(m.size(), 0), out(m.size(), 0);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            for (int d = -r; d <= r && !across[size_t(y) * s + x]; ++d) {
                int xx = x + d;
                if (xx >= 0 && xx < s && m[size_t(y) * s + xx]) across[size_t(y) * s + x] = 1;
            }
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            for (int d = -r; d <= r && !out[size_t(y) * s + x]; ++d) {
                int yy = y + d;
                if (yy >= 0 && yy < s && across[size_t(yy) * s + x]) out[size_t(y) * s + x] = 1;
            }
    return out;
}

// Clears every pixel closer than `margin` to the window's border, so what is changed always
// has unchanged pixels of the same window around it for the blend's rim.
void keepInside(Mask& m, int s, int margin) {
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            if (x < margin || y < margin || x >= s - margin || y >= s - margin) m[size_t(y) * s + x] = 0;
}

long area(const Mask& m) { return std::count(m.begin(), m.end(), uint8_t(1)); }

struct Box {
    int x0, y0, x1, y1;  // inclusive
};

Box bounds(const Mask& m, int s) {
    Box b{s, s, -1, -1};
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            if (m[size_t(y) * s + x]) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

// The largest 8-connected piece of the mask, with its holes filled: a removed thing must go
// whole, not leave its inner pixels behind.
Mask largestPiece(const Mask& m, int s) {
    std::vector<int> label(m.size(), -1);
    int best = -1;
    long bestSize = 0;
    std::vector<int> stack;
    int next = 0;
    for (size_t start = 0; start < m.size(); ++start) {
        if (!m[start] || label[start] >= 0) continue;
        long size = 0;
        stack.assign(1, int(start));
        label[start] = next;
        while (!stack.empty()) {
            int i = stack.back();
            stack.pop_back();
            ++size;
            int x = i % s, y = i / s;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= s || ny >= s) continue;
                    size_t n = size_t(ny) * s + nx;
                    if (m[n] && label[n] < 0) {
                        label[n] = next;
                        stack.push_back(int(n));
                    }
                }
        }
        if (size > bestSize) {
            bestSize = size;
            best = next;
        }
        ++next;
    }
    Mask piece(m.size(), 0);
    for (size_t i = 0; i < m.size(); ++i) piece[i] = label[i] == best && best >= 0;
    // Holes: whatever the outside cannot reach without crossing the piece.
    Mask outside(m.size(), 0);
    stack.clear();
    for (int i = 0; i < s; ++i)
        for (int idx : {i, (s - 1) * s + i, i * s, i * s + s - 1})
            if (!piece[size_t(idx)] && !outside[size_t(idx)]) {
                outside[size_t(idx)] = 1;
                stack.push_back(idx);
            }
    while (!stack.empty()) {
        int i = stack.back();
        stack.pop_back();
        int x = i % s, y = i / s;
        const int nx[4] = {x - 1, x + 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
            if (nx[k] < 0 || ny[k] < 0 || nx[k] >= s || ny[k] >= s) continue;
            size_t n = size_t(ny[k]) * s + nx[k];
            if (!piece[n] && !outside[n]) {
                outside[n] = 1;
                stack.push_back(int(n));
            }
        }
    }
    for (size_t i = 0; i < m.size(); ++i) piece[i] = !outside[i];
    return piece;
}

uint8_t toByte(float v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

double srgbFromLinear(double c) {
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// L*a*b* back to sRGB (D65), the inverse of the conversion the floors measure with.
void rgbFromLab(double l, double a, double b, float out[3]) {
    auto f = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
    double fy = (l + 16) / 116;
    double x = 0.95047 * f(fy + a / 500);
    double y = f(fy);
    double z = 1.08883 * f(fy - b / 200);
    double r = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    double g = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    double bl = 0.0557 * x - 0.2040 * y + 1.0570 * z;
    out[0] = float(255 * srgbFromLinear(r));
    out[1] = float(255 * srgbFromLinear(g));
    out[2] = float(255 * srgbFromLinear(bl));
}

}  // namespace

const char* PhotoEdits::kindName(Kind kind) {
    switch (kind) {
        case Recolour:
            return "recoloured";
        case Remove:
            return "removed";
        case Copy:
            return "added";
        case Mirror:
            return "mirrored";
        case Grow:
            return "resized";
        default:
            return "?";
    }
}

PhotoEdits::PhotoEdits(const RgbaImage& original, const PhotoSaliency& saliency)
    : original_(original), saliency_(saliency) {}

std::vector<float> PhotoEdits::patch(const PhotoWindow& w, int dx, int dy) const {
    std::vector<float> out(size_t(w.size) * w.size * 3);
    for (int y = 0; y < w.size; ++y)
        for (int x = 0; x < w.size; ++x) {
            const uint8_t* p = original_.at(w.x + dx + x, w.y + dy + y);
            for (int c = 0; c < 3; ++c) out[(size_t(y) * w.size + x) * 3 + c] = p[c];
        }
    return out;
}

std::vector<uint8_t> PhotoEdits::objectMask(const PhotoWindow& w) const {
    const int s = w.size;
    double rim[3] = {0, 0, 0};
    long rimCount = 0;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            if (x >= 3 && y >= 3 && x < s - 3 && y < s - 3) continue;
            const float* lab = saliency_.lab(w.x + x, w.y + y);
            for (int c = 0; c < 3; ++c) rim[c] += lab[c];
            ++rimCount;
        }
    for (double& c : rim) c /= double(rimCount);
    std::vector<float> dist(size_t(s) * s);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float* lab = saliency_.lab(w.x + x, w.y + y);
            double d = 0;
            for (int c = 0; c < 3; ++c) d += (lab[c] - rim[c]) * (lab[c] - rim[c]);
            dist[size_t(y) * s + x] = float(std::sqrt(d));
        }
    std::vector<float> sorted = dist;
    std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() * 95 / 100), sorted.end());
    double threshold = std::max(12.0, 0.45 * sorted[sorted.size() * 95 / 100]);
    Mask m(dist.size(), 0);
    for (size_t i = 0; i < dist.size(); ++i) m[i] = dist[i] > threshold;
    keepInside(m, s, 6);
    m = largestPiece(m, s);
    // A thing that runs on out of the window (a stem, a horizon, the edge of a blurred
    // background) is cut square by it: changed, it would show the window's outline.
    long cut = 0;
    for (int i = 6; i < s - 6; ++i)
        cut += m[size_t(6) * s + i] + m[size_t(s - 7) * s + i] + m[size_t(i) * s + 6] + m[size_t(i) * s + s - 7];
    if (cut > (s - 12) * 4 / 16) return Mask(m.size(), 0);
    Box b = bounds(m, s);
    // Too small a thing to be a fair difference by itself: the window is left to the
    // changes that take all of it.
    if (area(m) < 300 || b.x1 - b.x0 < 20 || b.y1 - b.y0 < 20) return Mask(m.size(), 0);
    return m;
}

void PhotoEdits::blend(const PhotoWindow& w, const std::vector<uint8_t>& region, const std::vector<float>& source,
                       RgbaImage& different) {
    const int s = w.size;
    std::vector<int> inside;
    for (size_t i = 0; i < region.size(); ++i)
        if (region[i]) inside.push_back(int(i));
    if (inside.empty()) return;
    // The correction is known on the rim (what is there minus what is pasted) and smooth
    // inside: Laplace's equation, solved by over-relaxed sweeps from the rim's mean.
    auto rimValue = [&](int x, int y, int c) {
        return float(different.at(w.x + x, w.y + y)[c]) - source[(size_t(y) * s + x) * 3 + c];
    };
    double mean[3] = {0, 0, 0};
    long rimCount = 0;
    for (int i : inside) {
        int x = i % s, y = i / s;
        const int nx[4] = {x - 1, x + 1, x, x};
        const int ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k)
            if (!region[size_t(ny[k]) * s + nx[k]]) {
                for (int c = 0; c < 3; ++c) mean[c] += rimValue(nx[k], ny[k], c);
                ++rimCount;
            }
    }
    std::vector<float> fix(region.size() * 3, 0);
    for (int i : inside)
        for (int c = 0; c < 3; ++c) fix[size_t(i) * 3 + c] = float(mean[c] / std::max(1L, rimCount));
    const float omega = 1.92f;
    for (int sweep = 0; sweep < 2000; ++sweep) {
        float largest = 0;
        for (int i : inside) {
            int x = i % s, y = i / s;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int c = 0; c < 3; ++c) {
                float sum = 0;
                for (int k = 0; k < 4; ++k) {
                    size_t n = size_t(ny[k]) * s + nx[k];
                    sum += region[n] ? fix[n * 3 + c] : rimValue(nx[k], ny[k], c);
                }
                float step = omega * (sum / 4 - fix[size_t(i) * 3 + c]);
                fix[size_t(i) * 3 + c] += step;
                largest = std::max(largest, std::abs(step));
            }
        }
        if (largest < 0.02f) break;
    }
    for (int i : inside) {
        int x = i % s, y = i / s;
        uint8_t* p = &different.pixels[(size_t(w.y + y) * different.width + w.x + x) * 4];
        for (int c = 0; c < 3; ++c) p[c] = toByte(source[size_t(i) * 3 + c] + fix[size_t(i) * 3 + c]);
    }
}

bool PhotoEdits::apply(Kind kind, const PhotoWindow& window, const std::vector<PhotoWindow>& others,
                       const std::vector<PhotoWindow>& spare, Rng& rng, RgbaImage& different) const {
    switch (kind) {
        case Recolour:
            return recolour(window, rng, different);
        case Remove:
            return remove(window, others, different);
        case Copy:
            return copy(window, spare, rng, different);
        case Mirror:
            return mirror(window, different);
        case Grow:
            return grow(window, different);
        default:
            return false;
    }
}

bool PhotoEdits::recolour(const PhotoWindow& w, Rng& rng, RgbaImage& different) const {
    const int s = w.size;
    Mask m = objectMask(w);
    if (area(m) == 0) return false;
    Mask edge = dilate(m, s, 2);
    keepInside(edge, s, 2);
    double chroma = 0, a = 0, b = 0;
    for (size_t i = 0; i < m.size(); ++i) {
        if (!m[i]) continue;
        const float* lab = saliency_.lab(w.x + int(i) % s, w.y + int(i) / s);
        chroma += std::hypot(lab[1], lab[2]);
        a += lab[1];
        b += lab[2];
    }
    chroma /= double(area(m));
    // A grey thing turned some hue looks painted on; it is left to the other kinds.
    if (chroma < 14) return false;
    // Plausible hues: those the photo itself holds plenty of, at least a sixth of the way round
    // the circle from the thing's own (a flower takes the colour of the other flowers, not of
    // the sky), lightness kept; for a photo of one hue, a small turn either way.
    double own = std::atan2(b, a) * 180 / M_PI;
    std::vector<double> turns;
    for (const auto& [hue, share] : photoHues()) {
        double turn = std::remainder(hue - own, 360.0);
        if (std::abs(turn) >= 60 && share >= 0.04) turns.push_back(turn);
    }
    rng.shuffle(turns);
    turns.push_back(rng.chance(0.5) ? 60 : -60);
    turns.push_back(-turns.back());
    std::vector<float> colour(m.size() * 3);
    for (double turn : turns) {
        double c = std::cos(turn * M_PI / 180), sn = std::sin(turn * M_PI / 180);
        ChangeMeter meter;
        for (size_t i = 0; i < m.size(); ++i) {
            if (!edge[i]) continue;
            int x = int(i) % s, y = int(i) / s;
            const float* lab = saliency_.lab(w.x + x, w.y + y);
            rgbFromLab(lab[0], lab[1] * c - lab[2] * sn, lab[1] * sn + lab[2] * c, &colour[i * 3]);
            const uint8_t* p = original_.at(w.x + x, w.y + y);
            if (m[i])
                meter.add(x, y, p[0], p[1], p[2], toByte(colour[i * 3]), toByte(colour[i * 3 + 1]),
                          toByte(colour[i * 3 + 2]));
        }
        bool seen = true;
        for (int v = ChangeMeter::Normal; v < ChangeMeter::Visions; ++v)
            seen = seen && meter.meanDelta(v) >= 1.3 * ChangeMeter::minMeanDelta;
        if (!seen) continue;
        for (size_t i = 0; i < m.size(); ++i) {
            if (!edge[i]) continue;
            int x = int(i) % s, y = int(i) / s;
            // The rim two pixels wide is half turned, so the new colour does not end in a hard line.
            float share = m[i] ? 1.0f : 0.5f;
            const uint8_t* p = original_.at(w.x + x, w.y + y);
            uint8_t* o = &different.pixels[(size_t(w.y + y) * different.width + w.x + x) * 4];
            for (int k = 0; k < 3; ++k) o[k] = toByte(p[k] + share * (colour[i * 3 + k] - p[k]));
        }
        return true;
    }
    return false;
}

std::vector<std::pair<double, double>> PhotoEdits::photoHues() const {
    if (!hues_.empty()) return hues_;
    // Twenty-four bins of hue over the photo's coloured pixels, a pixel in sixteen.
    std::vector<double> bins(24, 0);
    double total = 0;
    for (int y = 0; y < saliency_.height(); y += 4)
        for (int x = 0; x < saliency_.width(); x += 4) {
            const float* lab = saliency_.lab(x, y);
            double c = std::hypot(lab[1], lab[2]);
            if (c < 15) continue;
            double hue = std::atan2(lab[2], lab[1]) * 180 / M_PI + 360;
            bins[size_t(int(hue / 15) % 24)] += c;
            total += c;
        }
    for (size_t i = 0; i < bins.size(); ++i)
        if (total > 0) hues_.push_back({7.5 + 15.0 * double(i), bins[i] / total});
    return hues_;
}

bool PhotoEdits::remove(const PhotoWindow& w, const std::vector<PhotoWindow>& others, RgbaImage& different) const {
    const int s = w.size;
    Mask m = objectMask(w);
    if (area(m) == 0) return false;
    Mask region = dilate(m, s, 3);
    keepInside(region, s, 2);
    Mask rim = dilate(region, s, 3);
    keepInside(rim, s, 1);
    std::vector<int> rimPixels;
    for (size_t i = 0; i < rim.size(); i += 2)
        if (rim[i] && !region[i]) rimPixels.push_back(int(i));
    // The fill: the place nearby whose pixels around the region look most like this one's
    // rim and which holds little of its own, so the hole closes with plain surroundings.
    double bestCost = std::numeric_limits<double>::max();
    int bestX = 0, bestY = 0;
    bool found = false;
    const int reach = 3 * s, stride = 6;
    for (int dy = -reach; dy <= reach; dy += stride) {
        for (int dx = -reach; dx <= reach; dx += stride) {
            PhotoWindow from{w.x + dx, w.y + dy, s};
            if (from.x < 1 || from.y < 1 || from.x + s >= original_.width - 1 || from.y + s >= original_.height - 1)
                continue;
            if (from.meets(w, 0)) continue;
            bool onAnother = false;
            for (const PhotoWindow& o : others) onAnother = onAnother || from.meets(o, 0);
            if (onAnother) continue;
            double cost = 0;
            for (int i : rimPixels) {
                const float* a = saliency_.lab(w.x + i % s, w.y + i / s);
                const float* b = saliency_.lab(from.x + i % s, from.y + i / s);
                for (int c = 0; c < 3; ++c) cost += (a[c] - b[c]) * (a[c] - b[c]);
            }
            cost = cost / double(std::max<size_t>(1, rimPixels.size()));
            double busy = saliency_.mean(from.x, from.y, s, s);
            cost += 4 * busy * busy;
            if (cost < bestCost) {
                bestCost = cost;
                bestX = dx;
                bestY = dy;
                found = true;
            }
        }
    }
    if (!found) return false;
    blend(w, region, patch(w, bestX, bestY), different);
    return true;
}

bool PhotoEdits::copy(const PhotoWindow& w, const std::vector<PhotoWindow>& spare, Rng& rng,
                      RgbaImage& different) const {
    const int s = w.size;
    // A thing copied once is not copied again: eight copies of one flower would be one find.
    std::vector<PhotoWindow> order = spare;
    rng.shuffle(order);
    for (const PhotoWindow& from : order) {
        if (from.size > s) continue;
        // The source's window grown to this one's size about its centre.
        int inset = (s - from.size) / 2;
        PhotoWindow around{from.x - inset, from.y - inset, s};
        if (around.x < 0 || around.y < 0 || around.x + s > original_.width || around.y + s > original_.height ||
            around.meets(w, 0))
            continue;
        bool copiedBefore = false;
        for (const PhotoWindow& c : copied_) copiedBefore = copiedBefore || from.meets(c, 0);
        if (copiedBefore) continue;
        Mask thing = objectMask(from);
        if (area(thing) == 0) continue;
        Mask region(size_t(s) * s, 0);
        for (int y = 0; y < from.size; ++y)
            for (int x = 0; x < from.size; ++x)
                region[size_t(y + inset) * s + x + inset] = thing[size_t(y) * from.size + x];
        region = dilate(region, s, 3);
        keepInside(region, s, 2);
        blend(w, region, patch(w, around.x - w.x, around.y - w.y), different);
        copied_.push_back(from);
        return true;
    }
    return false;
}

bool PhotoEdits::mirror(const PhotoWindow& w, RgbaImage& different) const {
    const int s = w.size;
    Mask m = objectMask(w);
    if (area(m) == 0) return false;
    Box b = bounds(m, s);
    std::vector<float> source = patch(w);
    Mask flipped(m.size(), 0);
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x) {
            int from = b.x0 + b.x1 - x;
            const uint8_t* p = original_.at(w.x + from, w.y + y);
            for (int c = 0; c < 3; ++c) source[(size_t(y) * s + x) * 3 + c] = p[c];
            flipped[size_t(y) * s + x] = m[size_t(y) * s + from];
        }
    Mask region(m.size(), 0);
    for (size_t i = 0; i < m.size(); ++i) region[i] = m[i] || flipped[i];
    region = dilate(region, s, 2);
    keepInside(region, s, 2);
    blend(w, region, source, different);
    return true;
}

bool PhotoEdits::grow(const PhotoWindow& w, RgbaImage& different) const {
    const int s = w.size;
    Mask m = objectMask(w);
    if (area(m) == 0) return false;
    Box b = bounds(m, s);
    double cx = (b.x0 + b.x1) / 2.0, cy = (b.y0 + b.y1) / 2.0;
    // As large as the window allows, a third larger at most and a fifth at least.
    double room = std::min({(cx - 5) / (cx - b.x0 + 1), (s - 6 - cx) / (b.x1 - cx + 1), (cy - 5) / (cy - b.y0 + 1),
                            (s - 6 - cy) / (b.y1 - cy + 1)});
    double scale = std::min(1.33, room);
    if (scale < 1.2) return false;
    std::vector<float> source = patch(w);
    Mask region = m;
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            double sx = cx + (x - cx) / scale, sy = cy + (y - cy) / scale;
            int ix = int(std::lround(sx)), iy = int(std::lround(sy));
            if (ix < 0 || iy < 0 || ix >= s || iy >= s || !m[size_t(iy) * s + ix]) continue;
            region[size_t(y) * s + x] = 1;
            int x0 = std::clamp(int(std::floor(sx)), 0, s - 2), y0 = std::clamp(int(std::floor(sy)), 0, s - 2);
            float fx = float(sx - x0), fy = float(sy - y0);
            for (int c = 0; c < 3; ++c) {
                auto at = [&](int px, int py) { return float(original_.at(w.x + px, w.y + py)[c]); };
                float top = at(x0, y0) + fx * (at(x0 + 1, y0) - at(x0, y0));
                float bottom = at(x0, y0 + 1) + fx * (at(x0 + 1, y0 + 1) - at(x0, y0 + 1));
                source[(size_t(y) * s + x) * 3 + c] = top + fy * (bottom - top);
            }
        }
    region = dilate(region, s, 2);
    keepInside(region, s, 2);
    blend(w, region, source, different);
    return true;
}

}  // namespace dw
