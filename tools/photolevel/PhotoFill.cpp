#include "tools/photolevel/PhotoFill.hpp"

#include "tools/common/Rng.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dw {

namespace {

constexpr int r = PhotoFill::radius;

// One level of the pyramid: its picture (the hole's pixels are the current guess), which
// pixels are the hole, and which patch centres may be copied from.
struct Level {
    int w = 0, h = 0;
    std::vector<float> rgb;
    std::vector<uint8_t> hole;
    std::vector<uint8_t> usable;  // a pixel that may be copied from
    std::vector<uint8_t> source;  // a patch centre whose whole patch is usable
    std::vector<int> sources;     // the same, as a list to draw from
    std::vector<int> targets;     // patch centres whose patch reaches into the hole
    std::vector<int> targetOf;    // pixel -> its index in targets, or -1
};

void findPatches(Level& l) {
    // A summed table of unusable pixels tells in one look whether a whole patch is usable.
    const int w = l.w, h = l.h;
    std::vector<int> bad(size_t(w + 1) * (h + 1), 0), holes(size_t(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * w + x, t = size_t(y + 1) * (w + 1) + x + 1;
            bad[t] = !l.usable[i] + bad[t - 1] + bad[t - size_t(w) - 1] - bad[t - size_t(w) - 2];
            holes[t] = l.hole[i] + holes[t - 1] + holes[t - size_t(w) - 1] - holes[t - size_t(w) - 2];
        }
    auto count = [&](const std::vector<int>& table, int x, int y) {
        int x0 = x - r, y0 = y - r, x1 = x + r + 1, y1 = y + r + 1;
        return table[size_t(y1) * (w + 1) + x1] - table[size_t(y0) * (w + 1) + x1] - table[size_t(y1) * (w + 1) + x0] +
               table[size_t(y0) * (w + 1) + x0];
    };
    l.source.assign(size_t(w) * h, 0);
    l.targetOf.assign(size_t(w) * h, -1);
    l.sources.clear();
    l.targets.clear();
    for (int y = r; y < h - r; ++y)
        for (int x = r; x < w - r; ++x) {
            int i = y * w + x;
            if (count(bad, x, y) == 0) {
                l.source[size_t(i)] = 1;
                l.sources.push_back(i);
            }
            if (count(holes, x, y) > 0) {
                l.targetOf[size_t(i)] = int(l.targets.size());
                l.targets.push_back(i);
            }
        }
}

Level shrink(const Level& fine) {
    Level c;
    c.w = (fine.w + 1) / 2;
    c.h = (fine.h + 1) / 2;
    c.rgb.assign(size_t(c.w) * c.h * 3, 0);
    c.hole.assign(size_t(c.w) * c.h, 0);
    c.usable.assign(size_t(c.w) * c.h, 1);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            size_t i = size_t(y) * c.w + x;
            float sum[3] = {0, 0, 0};
            int known = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    int fx = std::min(2 * x + dx, fine.w - 1), fy = std::min(2 * y + dy, fine.h - 1);
                    size_t f = size_t(fy) * fine.w + fx;
                    // A coarse pixel is hole if any of its four is, so the coarse hole covers
                    // the fine one and no coarse patch copies the removed thing's colour.
                    c.hole[i] = c.hole[i] || fine.hole[f];
                    c.usable[i] = c.usable[i] && fine.usable[f];
                    if (fine.hole[f]) continue;
                    for (int k = 0; k < 3; ++k) sum[k] += fine.rgb[f * 3 + k];
                    ++known;
                }
            for (int k = 0; k < 3; ++k) c.rgb[i * 3 + k] = known ? sum[k] / float(known) : 0;
            c.usable[i] = c.usable[i] && !c.hole[i];
        }
    return c;
}

// A first guess for the coarsest hole: peeled from the rim inwards, each pixel the mean of
// its known neighbours.
void peel(Level& l) {
    std::vector<uint8_t> known(l.hole.size());
    for (size_t i = 0; i < known.size(); ++i) known[i] = !l.hole[i];
    bool left = true;
    while (left) {
        left = false;
        std::vector<uint8_t> next = known;
        bool progressed = false;
        for (int y = 0; y < l.h; ++y)
            for (int x = 0; x < l.w; ++x) {
                size_t i = size_t(y) * l.w + x;
                if (known[i]) continue;
                float sum[3] = {0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= l.w || ny >= l.h || !known[size_t(ny) * l.w + nx]) continue;
                        for (int k = 0; k < 3; ++k) sum[k] += l.rgb[(size_t(ny) * l.w + nx) * 3 + k];
                        ++n;
                    }
                if (!n) {
                    left = true;
                    continue;
                }
                for (int k = 0; k < 3; ++k) l.rgb[i * 3 + k] = sum[k] / float(n);
                next[i] = 1;
                progressed = true;
            }
        known.swap(next);
        if (!progressed) break;
    }
}

// The squared colour distance of the patches about two centres, given up on past `limit`.
float distance(const Level& l, int p, int q, float limit) {
    float sum = 0;
    for (int dy = -r; dy <= r; ++dy) {
        const float* a = &l.rgb[size_t(p + dy * l.w - r) * 3];
        const float* b = &l.rgb[size_t(q + dy * l.w - r) * 3];
        for (int k = 0; k < (2 * r + 1) * 3; ++k) {
            float d = a[k] - b[k];
            sum += d * d;
        }
        if (sum > limit) return sum;
    }
    return sum;
}

// Each target patch's best match among the usable patches, improved in place: a neighbour's
// match shifted by one is tried (alike places lie next to each other), then random tries in
// a shrinking square about the current match.
void improveMatches(const Level& l, std::vector<int>& match, std::vector<float>& cost, bool backwards, Rng& rng) {
    const int n = int(l.targets.size());
    const int step = backwards ? 1 : -1;
    auto tryMatch = [&](int t, int q) {
        if (q < 0 || q >= l.w * l.h || !l.source[size_t(q)] || q == match[size_t(t)]) return;
        float d = distance(l, l.targets[size_t(t)], q, cost[size_t(t)]);
        if (d < cost[size_t(t)]) {
            cost[size_t(t)] = d;
            match[size_t(t)] = q;
        }
    };
    for (int k = 0; k < n; ++k) {
        int t = backwards ? n - 1 - k : k;
        int p = l.targets[size_t(t)];
        int x = p % l.w, y = p / l.w;
        // The neighbours already visited this sweep: left and above, or right and below.
        const int nx[2] = {x + step, x}, ny[2] = {y, y + step};
        for (int j = 0; j < 2; ++j) {
            if (nx[j] < 0 || ny[j] < 0 || nx[j] >= l.w || ny[j] >= l.h) continue;
            int nt = l.targetOf[size_t(ny[j]) * l.w + nx[j]];
            if (nt < 0) continue;
            int q = match[size_t(nt)];
            int qx = q % l.w - (nx[j] - x), qy = q / l.w - (ny[j] - y);
            if (qx >= r && qy >= r && qx < l.w - r && qy < l.h - r) tryMatch(t, qy * l.w + qx);
        }
        int bx = match[size_t(t)] % l.w, by = match[size_t(t)] / l.w;
        for (int reach = std::max(l.w, l.h); reach >= 1; reach /= 2) {
            int qx = std::clamp(bx + rng.between(-reach, reach), r, l.w - r - 1);
            int qy = std::clamp(by + rng.between(-reach, reach), r, l.h - r - 1);
            tryMatch(t, qy * l.w + qx);
            bx = match[size_t(t)] % l.w;
            by = match[size_t(t)] / l.w;
        }
    }
}

// Every hole pixel becomes the weighted mean of what all the matched patches over it say it
// is; a close match counts for more than a poor one, but only gently: the patches that reach
// over the hole's rim match worst (they hold the surroundings' texture), and were they all but
// ignored, the hole's plain inside would run on up to the rim and end there in a hard edge.
void vote(Level& l, const std::vector<int>& match, const std::vector<float>& cost) {
    std::vector<float> sorted = cost;
    float typical = 1;
    if (!sorted.empty()) {
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() * 3 / 4), sorted.end());
        typical = std::max(1.0f, sorted[sorted.size() * 3 / 4]);
    }
    std::vector<float> sum(l.rgb.size(), 0), weight(l.hole.size(), 0);
    for (size_t t = 0; t < l.targets.size(); ++t) {
        int p = l.targets[t], q = match[t];
        float wgt = 1 / (1 + cost[t] / typical);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                size_t at = size_t(p + dy * l.w + dx);
                if (!l.hole[at]) continue;
                size_t from = size_t(q + dy * l.w + dx);
                for (int k = 0; k < 3; ++k) sum[at * 3 + k] += wgt * l.rgb[from * 3 + k];
                weight[at] += wgt;
            }
    }
    for (size_t i = 0; i < l.hole.size(); ++i)
        if (l.hole[i] && weight[i] > 0)
            for (int k = 0; k < 3; ++k) l.rgb[i * 3 + k] = sum[i * 3 + k] / weight[i];
}

void measureAll(const Level& l, const std::vector<int>& match, std::vector<float>& cost) {
    cost.resize(l.targets.size());
    for (size_t t = 0; t < l.targets.size(); ++t)
        cost[t] = distance(l, l.targets[t], match[t], std::numeric_limits<float>::max());
}

}  // namespace

bool PhotoFill::fill(Picture& picture, const std::vector<uint8_t>& hole, const std::vector<uint8_t>& usable,
                     uint64_t seed) {
    std::vector<Level> levels(1);
    Level& top = levels[0];
    top.w = picture.width;
    top.h = picture.height;
    top.rgb = picture.rgb;
    top.hole = hole;
    top.usable.resize(hole.size());
    int x0 = top.w, y0 = top.h, x1 = -1, y1 = -1;
    for (size_t i = 0; i < hole.size(); ++i) {
        top.usable[i] = usable[i] && !hole[i];
        if (!hole[i]) continue;
        int x = int(i) % top.w, y = int(i) / top.w;
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    if (x1 < 0) return true;
    // Shrunk until the hole is a few patches across, while the picture still holds patches.
    int extent = std::max(x1 - x0, y1 - y0) + 1;
    while (extent > 6 * r && levels.back().w >= 16 * r && levels.back().h >= 16 * r && levels.size() < 6) {
        levels.push_back(shrink(levels.back()));
        extent = (extent + 1) / 2;
    }
    for (Level& l : levels) {
        findPatches(l);
        if (l.sources.empty()) return false;
    }
    Rng rng(seed);
    std::vector<int> match;
    std::vector<float> cost;
    for (int li = int(levels.size()) - 1; li >= 0; --li) {
        Level& l = levels[size_t(li)];
        std::vector<int> carried(l.targets.size(), -1);
        if (li == int(levels.size()) - 1) {
            peel(l);
        } else {
            // Each match carried down from the coarser level, at twice its offset.
            const Level& c = levels[size_t(li) + 1];
            for (size_t t = 0; t < l.targets.size(); ++t) {
                int x = l.targets[t] % l.w, y = l.targets[t] / l.w;
                int ct = c.targetOf[size_t(std::min(y / 2, c.h - 1)) * c.w + std::min(x / 2, c.w - 1)];
                if (ct < 0) continue;
                int cq = match[size_t(ct)];
                int qx = 2 * (cq % c.w) + x % 2, qy = 2 * (cq / c.w) + y % 2;
                if (qx >= r && qy >= r && qx < l.w - r && qy < l.h - r && l.source[size_t(qy) * l.w + qx])
                    carried[t] = qy * l.w + qx;
            }
        }
        for (int& q : carried)
            if (q < 0) q = l.sources[size_t(rng.between(0, int(l.sources.size()) - 1))];
        match.swap(carried);
        if (li != int(levels.size()) - 1) {
            // The fine picture's first guess: what the carried matches point at, all alike.
            cost.assign(match.size(), 0);
            vote(l, match, cost);
        }
        measureAll(l, match, cost);
        const int rounds = li == int(levels.size()) - 1 ? 8 : li == 0 ? 3 : 5;
        for (int round = 0; round < rounds; ++round) {
            improveMatches(l, match, cost, round % 2 == 1, rng);
            vote(l, match, cost);
            measureAll(l, match, cost);
        }
    }
    picture.rgb = levels[0].rgb;
    return true;
}

}  // namespace dw
