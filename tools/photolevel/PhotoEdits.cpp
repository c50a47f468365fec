#include "tools/photolevel/PhotoEdits.hpp"

#include "tools/common/ChangeMeter.hpp"
#include "tools/photolevel/PhotoFill.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dw {

namespace {

using Mask = std::vector<uint8_t>;

// How many times the grain around it a thing's colour must stand apart to be missed once
// removed. Looked at side by side on wallpaper photos, removals of things standing apart
// less than twice the grain (a tuft on a grassy bank, a daub in a painting's brushwork)
// went unnoticed but for one in nine; of those standing apart more, most were found.
constexpr double standOut = 2.0;

// The mean CIE76 difference along a pasted region's rim above which its outline would show.
constexpr double seamLimit = 6;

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

// Whether pixels pasted into a window's region meet what stays around them: along the
// region's inner rim the pasted pixels must look like the ones they replace, or the blend,
// which evens out colour but not texture, would leave the region's outline in view (a
// mirrored piece of a lawn shows its box).
bool meetsItsRim(const RgbaImage& original, const PhotoWindow& w, const Mask& region,
                 const std::vector<float>& source) {
    const int s = w.size;
    double sum = 0;
    long count = 0;
    for (int y = 1; y < s - 1; ++y)
        for (int x = 1; x < s - 1; ++x) {
            size_t i = size_t(y) * s + x;
            if (!region[i]) continue;
            bool rim = false;
            for (int d = 1; d <= 2 && !rim; ++d)
                for (auto [dx, dy] : {std::pair{d, 0}, {-d, 0}, {0, d}, {0, -d}}) {
                    int nx = x + dx, ny = y + dy;
                    rim = rim || nx < 0 || ny < 0 || nx >= s || ny >= s || !region[size_t(ny) * s + nx];
                }
            if (!rim) continue;
            const uint8_t* p = original.at(w.x + x, w.y + y);
            sum += ChangeMeter::delta(ChangeMeter::Normal, p[0], p[1], p[2], toByte(source[i * 3]),
                                      toByte(source[i * 3 + 1]), toByte(source[i * 3 + 2]));
            ++count;
        }
    return count == 0 || sum / double(count) < seamLimit;
}

// The hues (L*a*b* degrees, `from` to `to`) a thing may be given for the stuff its own hue
// suggests: leaves and grass turn autumn yellow, never pink, cyan or blue; yellows and
// browns (straw, sand, wood, skin, fur) keep to warm ones; a vivid thing of any other colour
// (a flower, a coat, a car) may be any.
struct HueRange {
    double from = 0, to = 360;
    bool holds(double hue) const { return hue >= from && hue < to; }
};

HueRange plausibleHues(double own, double chroma) {
    if (own >= 95 && own < 175) return {55, 100};
    bool brownish = chroma < 35 && (own < 50 || own >= 340);
    if ((own >= 50 && own < 95) || brownish) return {55, 105};
    return {0, 360};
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

std::vector<float> PhotoEdits::rimDistance(const PhotoWindow& w, double& threshold) const {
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
    threshold = std::max(12.0, 0.45 * sorted[sorted.size() * 95 / 100]);
    return dist;
}

std::vector<uint8_t> PhotoEdits::objectMask(const PhotoWindow& w) const {
    const int s = w.size;
    double threshold = 0;
    std::vector<float> dist = rimDistance(w, threshold);
    Mask m(dist.size(), 0);
    for (size_t i = 0; i < dist.size(); ++i) m[i] = dist[i] > threshold;
    keepInside(m, s, 6);
    m = largestPiece(m, s);
    // A thing that runs on out of the window (a stem, a horizon, the edge of a blurred
    // background) is cut square by it: changed, it would show the window's outline. A
    // larger window about the same place may hold it whole.
    long cut = 0;
    for (int i = 6; i < s - 6; ++i)
        cut += m[size_t(6) * s + i] + m[size_t(s - 7) * s + i] + m[size_t(i) * s + 6] + m[size_t(i) * s + s - 7];
    if (cut > (s - 12) / 6) return Mask(m.size(), 0);
    Box b = bounds(m, s);
    // Too small a thing to be a fair difference by itself: the window is left to the
    // changes that take all of it.
    if (area(m) < 300 || b.x1 - b.x0 < 20 || b.y1 - b.y0 < 20) return Mask(m.size(), 0);
    return m;
}

bool PhotoEdits::standsOut(const PhotoWindow& w, const std::vector<uint8_t>& thing) const {
    // A thing that stands apart no more than the grain around it (one tuft of a lawn, one
    // streak of a brush's bristles) can go and pass every floor, and still not be missed by
    // anyone: the grain closes over it.
    const int s = w.size;
    double threshold = 0;
    std::vector<float> dist = rimDistance(w, threshold);
    Mask near = dilate(thing, s, 4);
    double inside = 0, around = 0;
    long aroundCount = 0;
    for (size_t i = 0; i < thing.size(); ++i) {
        if (thing[i]) inside += dist[i];
        if (near[i]) continue;
        around += dist[i];
        ++aroundCount;
    }
    inside /= double(std::max(1L, area(thing)));
    around /= double(std::max(1L, aroundCount));
    return inside >= standOut * around;
}

std::vector<uint8_t> PhotoEdits::softEdge(const PhotoWindow& w, const std::vector<uint8_t>& thing) const {
    // A photo's things fade into their background over a few pixels (focus, motion, the
    // lens): a change that stopped at the thing's sharp outline would leave that fading rim
    // behind as a ghost of its outline. The thing grows while its neighbours still differ from
    // the background by a fraction of what marks the thing itself.
    const int s = w.size;
    double threshold = 0;
    std::vector<float> dist = rimDistance(w, threshold);
    const float faint = float(std::max(6.0, 0.35 * threshold));
    Mask m = thing;
    for (int step = 0; step < 5; ++step) {
        Mask grown = dilate(m, s, 1);
        keepInside(grown, s, 3);
        bool more = false;
        for (size_t i = 0; i < m.size(); ++i)
            if (grown[i] && !m[i] && dist[i] > faint) {
                m[i] = 1;
                more = true;
            }
        if (!more) break;
    }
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
            return remove(window, others, rng, different);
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
    const double n = double(area(m));
    chroma /= n;
    // A grey thing turned some hue looks painted on; it is left to the other kinds.
    if (chroma < 14) return false;
    // Nor is a thing of many hues one thing (a leaf with the sky behind it): turned together,
    // each of its hues would land somewhere else.
    if (std::hypot(a, b) / n < 0.8 * chroma) return false;
    double own = std::atan2(b, a) * 180 / M_PI;
    own = own < 0 ? own + 360 : own;
    // A blue "thing" is most often the sky or water seen between other things, which no
    // recolour can make look natural.
    if (own >= 180 && own < 300) return false;
    // Plausible hues: those the thing's kind of stuff can have (below), first those the photo
    // itself holds plenty of (a flower takes the colour of the other flowers, not of the sky),
    // at least a twelfth of the way round the circle from the thing's own; lightness kept.
    HueRange range = plausibleHues(own, chroma);
    std::vector<double> turns;
    for (const auto& [hue, share] : photoHues()) {
        double turn = std::remainder(hue - own, 360.0);
        if (std::abs(turn) >= 30 && share >= 0.04 && range.holds(hue)) turns.push_back(turn);
    }
    rng.shuffle(turns);
    // Then hues of the range the photo lacks, a moderate turn first.
    std::vector<double> more;
    for (double hue = range.from + 5; hue < range.to - 4; hue += 15) {
        double turn = std::remainder(hue - own, 360.0);
        if (std::abs(turn) >= 30) more.push_back(turn);
    }
    std::stable_sort(more.begin(), more.end(),
                     [](double x, double y) { return std::abs(std::abs(x) - 70) < std::abs(std::abs(y) - 70); });
    if (more.size() > 4) more.resize(4);
    turns.insert(turns.end(), more.begin(), more.end());
    std::vector<float> colour(m.size() * 3);
    // A turn of hue alone may be lost on an eye that confuses red and green (grass turned
    // autumn yellow); dried or wilted stuff is also lighter or darker, which every eye sees.
    for (double lift : {0.0, 16.0, -16.0})
        for (double turn : turns) {
            double c = std::cos(turn * M_PI / 180), sn = std::sin(turn * M_PI / 180);
            ChangeMeter meter;
            for (size_t i = 0; i < m.size(); ++i) {
                if (!edge[i]) continue;
                int x = int(i) % s, y = int(i) / s;
                const float* lab = saliency_.lab(w.x + x, w.y + y);
                rgbFromLab(std::clamp(lab[0] + lift, 0.0, 100.0), lab[1] * c - lab[2] * sn, lab[1] * sn + lab[2] * c,
                           &colour[i * 3]);
                const uint8_t* p = original_.at(w.x + x, w.y + y);
                if (m[i])
                    meter.add(x, y, p[0], p[1], p[2], toByte(colour[i * 3]), toByte(colour[i * 3 + 1]),
                              toByte(colour[i * 3 + 2]));
            }
            bool seen = true;
            for (int v = ChangeMeter::Normal; v < ChangeMeter::Visions; ++v)
                seen = seen && meter.meanDelta(v) >= 1.3 * (v == ChangeMeter::Normal ? ChangeMeter::minMeanDelta
                                                                                     : ChangeMeter::minMeanDeltaCvd);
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

bool PhotoEdits::remove(const PhotoWindow& w, const std::vector<PhotoWindow>& others, Rng& rng,
                        RgbaImage& different) const {
    const int s = w.size;
    Mask m = objectMask(w);
    if (area(m) == 0 || !standsOut(w, m)) return false;
    Mask region = dilate(softEdge(w, m), s, 2);
    keepInside(region, s, 2);
    // The fill draws on the window and a band around it half its size: near enough to be the
    // same background, never from another change's window (that thing would be copied in).
    const int band = std::max(48, s / 2);
    const int cx0 = std::max(0, w.x - band), cy0 = std::max(0, w.y - band);
    const int cx1 = std::min(original_.width, w.x + s + band), cy1 = std::min(original_.height, w.y + s + band);
    PhotoFill::Picture around;
    around.width = cx1 - cx0;
    around.height = cy1 - cy0;
    around.rgb.resize(size_t(around.width) * around.height * 3);
    Mask hole(size_t(around.width) * around.height, 0), usable(hole.size(), 1);
    for (int y = 0; y < around.height; ++y)
        for (int x = 0; x < around.width; ++x) {
            size_t i = size_t(y) * around.width + x;
            const uint8_t* p = original_.at(cx0 + x, cy0 + y);
            for (int c = 0; c < 3; ++c) around.rgb[i * 3 + c] = p[c];
            int wx = cx0 + x - w.x, wy = cy0 + y - w.y;
            if (wx >= 0 && wy >= 0 && wx < s && wy < s) hole[i] = region[size_t(wy) * s + wx];
            PhotoWindow pixel{cx0 + x, cy0 + y, 1};
            for (const PhotoWindow& o : others) usable[i] = usable[i] && !pixel.meets(o, 0);
        }
    if (!PhotoFill::fill(around, hole, usable, rng.next())) return false;
    std::vector<float> source(size_t(s) * s * 3);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            for (int c = 0; c < 3; ++c)
                source[(size_t(y) * s + x) * 3 + c] =
                    around.rgb[(size_t(w.y - cy0 + y) * around.width + w.x - cx0 + x) * 3 + c];
    // Where the fill still differs from the surroundings right at the rim (a large hole on
    // uneven ground), the blend bends its colour to meet them: the fill's own detail is kept
    // inside, and the step across the rim, which the fill's pixels outside the hole (the
    // original ones) would keep, is taken as none.
    for (int y = 1; y < s - 1; ++y)
        for (int x = 1; x < s - 1; ++x) {
            size_t i = size_t(y) * s + x;
            if (region[i]) continue;
            float sum[3] = {0, 0, 0};
            int n = 0;
            for (size_t j : {i - 1, i + 1, i - size_t(s), i + size_t(s)}) {
                if (!region[j]) continue;
                for (int c = 0; c < 3; ++c) sum[c] += source[j * 3 + c];
                ++n;
            }
            if (n)
                for (int c = 0; c < 3; ++c) source[i * 3 + c] = sum[c] / float(n);
        }
    blend(w, region, source, different);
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
        std::vector<float> source = patch(w, around.x - w.x, around.y - w.y);
        if (!meetsItsRim(original_, w, region, source)) continue;
        blend(w, region, source, different);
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
    if (!meetsItsRim(original_, w, region, source)) return false;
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
    if (!meetsItsRim(original_, w, region, source)) return false;
    blend(w, region, source, different);
    return true;
}

}  // namespace dw
