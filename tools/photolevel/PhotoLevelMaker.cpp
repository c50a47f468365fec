#include "tools/photolevel/PhotoLevelMaker.hpp"

#include "tools/common/ChangeMeter.hpp"
#include "tools/common/PackGeometry.hpp"
#include "tools/common/Rng.hpp"
#include "tools/photolevel/PhotoEdits.hpp"
#include "tools/photolevel/PhotoFit.hpp"
#include "tools/photolevel/PhotoSaliency.hpp"

#include <algorithm>
#include <cmath>

namespace dw {

namespace {

struct Candidate {
    PhotoWindow window;
    double score = 0;
};

// Every place of a few sizes, on a grid, scored by the saliency of its middle; only those
// with enough in them are kept, best first.
std::vector<Candidate> candidates(const PhotoSaliency& saliency) {
    std::vector<Candidate> out;
    const int m = PhotoLevelMaker::edgeMargin;
    for (int size : {72, 96, 128, 160, 200}) {
        int inset = size / 5;
        for (int y = m; y + size <= saliency.height() - m; y += 12) {
            for (int x = m; x + size <= saliency.width() - m; x += 12) {
                double score = saliency.mean(x + inset, y + inset, size - 2 * inset, size - 2 * inset);
                if (score >= PhotoLevelMaker::enoughInIt) out.push_back({{x, y, size}, score});
            }
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    return out;
}

// The places the changes go, spread over the picture: first the best place of each part of
// a four by three grid, then the best of the rest, never two closer than the gap.
std::vector<PhotoWindow> choose(const std::vector<Candidate>& all, int width, int height, size_t wanted,
                                const PhotoEdits& edits) {
    std::vector<PhotoWindow> chosen;
    std::vector<int> perCell(12, 0);
    auto cellOf = [&](const PhotoWindow& w) {
        int cx = std::min(3, (w.x + w.size / 2) * 4 / width);
        int cy = std::min(2, (w.y + w.size / 2) * 3 / height);
        return cy * 4 + cx;
    };
    for (int limit : {1, 2, 4}) {
        for (const Candidate& c : all) {
            if (chosen.size() >= wanted) return chosen;
            int cell = cellOf(c.window);
            if (perCell[size_t(cell)] >= limit) continue;
            // A thing too big for its place gets a larger place about the same centre; one
            // that runs out of every size, or is too small, gives no fair change.
            PhotoWindow place = c.window;
            bool found = false;
            for (int size : {c.window.size, c.window.size * 3 / 2, c.window.size * 2}) {
                if (size > 240) break;
                int cx = c.window.x + c.window.size / 2, cy = c.window.y + c.window.size / 2;
                place = {cx - size / 2, cy - size / 2, size};
                const int m = PhotoLevelMaker::edgeMargin;
                if (place.x < m || place.y < m || place.x + size > width - m || place.y + size > height - m) break;
                bool apart = true;
                for (const PhotoWindow& w : chosen) apart = apart && !place.meets(w, PhotoLevelMaker::gap);
                if (!apart) break;
                std::vector<uint8_t> thing = edits.objectMask(place);
                if (std::find(thing.begin(), thing.end(), uint8_t(1)) != thing.end()) {
                    found = true;
                    break;
                }
            }
            if (!found) continue;
            chosen.push_back(place);
            ++perCell[size_t(cell)];
        }
    }
    return chosen;
}

// Places with something in them that no change uses, for a copy to take its thing from.
std::vector<PhotoWindow> spare(const std::vector<Candidate>& all, const std::vector<PhotoWindow>& used) {
    std::vector<PhotoWindow> out;
    for (const Candidate& c : all) {
        bool free = true;
        for (const PhotoWindow& w : used) free = free && !c.window.meets(w, 0);
        if (free) out.push_back(c.window);
        if (out.size() >= 40) break;
    }
    return out;
}

// The CIE76 distance below which two colours look the same side by side.
constexpr double unseen = 2.3;

struct Measured {
    bool changed = false;
    int left = 0, top = 0, right = 0, bottom = 0;  // every pixel that differs, inclusive
    const char* fault = "";
};

// What a change did, measured as the level pack's validator measures it, and also with the
// stricter count of pixels changed by CIE76 10 or more.
Measured measure(const RgbaImage& a, const RgbaImage& b, const PhotoWindow& w) {
    Measured out;
    ChangeMeter meter;
    long strong = 0;
    for (int y = w.y; y < w.y + w.size; ++y) {
        for (int x = w.x; x < w.x + w.size; ++x) {
            const uint8_t* p = a.at(x, y);
            const uint8_t* q = b.at(x, y);
            if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) continue;
            if (!out.changed) {
                out.left = out.right = x;
                out.top = out.bottom = y;
                out.changed = true;
            }
            out.left = std::min(out.left, x);
            out.right = std::max(out.right, x);
            out.top = std::min(out.top, y);
            out.bottom = std::max(out.bottom, y);
            meter.add(x, y, p[0], p[1], p[2], q[0], q[1], q[2]);
            if (ChangeMeter::delta(ChangeMeter::Normal, p[0], p[1], p[2], q[0], q[1], q[2]) >= 10) ++strong;
        }
    }
    out.fault = meter.fault(a.width, a.height);
    if (!*out.fault && strong < ChangeMeter::minAreaShare * a.width * a.height)
        out.fault = "fewer than 0.11 % of the picture changed by CIE76 10 or more";
    return out;
}

// A change leaves many pixels a shade off where it meets what it did not touch (the blend's
// smooth correction, a fill that found the background again): too little for any eye, they
// are put back, so the change is exactly what can be seen and its marker fits that.
void dropUnseen(const RgbaImage& original, RgbaImage& different, const PhotoWindow& w) {
    for (int y = w.y; y < w.y + w.size; ++y)
        for (int x = w.x; x < w.x + w.size; ++x) {
            const uint8_t* p = original.at(x, y);
            uint8_t* q = &different.pixels[(size_t(y) * different.width + x) * 4];
            bool seen = false;
            for (int v = ChangeMeter::Normal; v < ChangeMeter::Visions && !seen; ++v)
                seen = ChangeMeter::delta(v, p[0], p[1], p[2], q[0], q[1], q[2]) >= unseen;
            if (!seen) std::copy_n(p, 3, q);
        }
}

void restore(const RgbaImage& original, RgbaImage& different, const PhotoWindow& w) {
    for (int y = w.y; y < w.y + w.size; ++y)
        std::copy_n(original.at(w.x, y), size_t(w.size) * 4,
                    &different.pixels[(size_t(y) * different.width + w.x) * 4]);
}

// The marker of a change: a box over every pixel it changed with a little to spare, made
// large enough to tap (the game's ring is 120 across) where the room around it allows.
Marker markerFor(const Measured& m, const PhotoWindow& w, const PackGeometry& g) {
    const int tapSide = 96;
    const int reach = PhotoLevelMaker::gap / 2 - 4;  // beyond the window, short of the next
    auto side = [&](int lo, int hi, int roomLo, int roomHi) {
        lo -= 3;
        hi += 3;
        while (hi - lo + 1 < tapSide && (lo > roomLo || hi < roomHi)) {
            if (lo > roomLo) --lo;
            if (hi - lo + 1 < tapSide && hi < roomHi) ++hi;
        }
        return std::pair{std::max(lo, roomLo), std::min(hi, roomHi)};
    };
    auto [c0, c1] = side(m.left, m.right, std::max(2, w.x - reach), std::min(g.width() - 3, w.x + w.size - 1 + reach));
    auto [r0, r1] = side(m.top, m.bottom, std::max(2, w.y - reach), std::min(g.height() - 3, w.y + w.size - 1 + reach));
    Marker marker;
    marker.x = int(std::lround((c0 + c1 + 1) / 2.0 - g.width() / 2.0));
    marker.y = int(std::lround(g.height() / 2.0 - (r0 + r1 + 1) / 2.0));
    marker.w = c1 - c0 + 2;
    marker.h = r1 - r0 + 2;
    // Integer centres can leave the far pixel out by half a pixel: widen until it is in.
    while (!g.covers(marker, m.left, m.top) || !g.covers(marker, m.right, m.bottom)) {
        marker.w += 2;
        marker.h += 2;
    }
    return marker;
}

std::string placeName(const PhotoWindow& w, int width, int height) {
    static const char* rows[] = {"top", "middle", "bottom"};
    static const char* cols[] = {"left", "centre", "right"};
    int col = std::min(2, (w.x + w.size / 2) * 3 / width);
    int row = std::min(2, (w.y + w.size / 2) * 3 / height);
    if (row == 1 && col == 1) return "thing in the middle";
    return std::string("thing ") + (row == 1 ? "" : std::string(rows[row]) + " ") +
           (col == 1 && row != 1 ? "centre" : cols[col]);
}

// Each change names a thing of its own: two changes in the same part of the picture are
// told apart by their order.
std::string uniqueName(const std::vector<ChangeNote>& made, const std::string& name) {
    static const char* orders[] = {"", "second ", "third ", "fourth ", "fifth ", "sixth ", "seventh ", "eighth "};
    int same = 0;
    for (const ChangeNote& c : made) same += c.object.ends_with(name);
    return std::string(orders[std::min(same, 7)]) + name;
}

}  // namespace

bool PhotoLevelMaker::make(const RgbaImage& photo, uint64_t seed, PhotoLevel& level, std::string& reason,
                           const Progress& progress) {
    auto report = [&](double share) {
        if (progress) progress(share);
    };
    PackGeometry geometry;
    if (std::min(photo.width, photo.height) < 200) {
        reason = "the photo is too small (" + std::to_string(photo.width) + "x" + std::to_string(photo.height) +
                 "); it needs 200 pixels on its shorter side";
        return false;
    }
    level = PhotoLevel();
    level.original = PhotoFit::cover(photo, geometry.width(), geometry.height());
    report(0.1);
    PhotoSaliency saliency(level.original);
    std::vector<Candidate> all = candidates(saliency);
    report(0.3);
    const size_t needed = size_t(PackGeometry::differencesPerLevel);
    PhotoEdits edits(level.original, saliency);
    std::vector<PhotoWindow> places = choose(all, geometry.width(), geometry.height(), 2 * needed, edits);
    if (places.size() < needed) {
        reason = "too little in this photo for eight fair differences: only " + std::to_string(places.size()) +
                 " places stand out from their surroundings (a clear sky or a blank wall has none)";
        return false;
    }
    std::vector<PhotoWindow> copyFrom = spare(all, places);
    Rng rng(seed);
    std::vector<int> order = {PhotoEdits::Recolour, PhotoEdits::Remove, PhotoEdits::Copy, PhotoEdits::Mirror,
                              PhotoEdits::Grow};
    rng.shuffle(order);
    level.different = level.original;
    int made = 0;
    for (size_t p = 0; p < places.size() && level.markers.size() < needed; ++p) {
        const PhotoWindow& w = places[p];
        std::vector<PhotoWindow> others;
        for (size_t o = 0; o < places.size(); ++o)
            if (o != p) others.push_back(places[o]);
        for (size_t k = 0; k < order.size(); ++k) {
            auto kind = PhotoEdits::Kind(order[(size_t(made) + k) % order.size()]);
            if (!edits.apply(kind, w, others, copyFrom, rng, level.different)) continue;
            dropUnseen(level.original, level.different, w);
            Measured m = measure(level.original, level.different, w);
            Marker marker = m.changed ? markerFor(m, w, geometry) : Marker{};
            bool fits = m.changed && !*m.fault && geometry.edgeFault(marker).empty();
            for (const Marker& other : level.markers) fits = fits && !PackGeometry::overlap(marker, other);
            if (!fits) {
                restore(level.original, level.different, w);
                continue;
            }
            level.markers.push_back(marker);
            level.changes.push_back({PhotoEdits::kindName(kind),
                                     uniqueName(level.changes, placeName(w, geometry.width(), geometry.height()))});
            ++made;
            report(0.3 + 0.7 * double(made) / double(needed));
            break;
        }
    }
    if (level.markers.size() < needed) {
        reason = "too little in this photo for eight fair differences: only " + std::to_string(level.markers.size()) +
                 " changes were plain enough to find";
        return false;
    }
    return true;
}

}  // namespace dw
