#include "tools/photolevel/PhotoLevelMaker.hpp"

#include "tools/common/ChangeMeter.hpp"
#include "tools/common/PackGeometry.hpp"
#include "tools/common/Rng.hpp"
#include "tools/photolevel/PhotoEdits.hpp"
#include "tools/photolevel/PhotoFit.hpp"
#include "tools/photolevel/PhotoSaliency.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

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

// What the making keeps between its steps.
struct PhotoLevelMaker::Work {
    const RgbaImage& photo;
    uint64_t seed;
    PackGeometry geometry;
    PhotoLevel level;
    std::unique_ptr<PhotoSaliency> saliency;
    std::unique_ptr<PhotoEdits> edits;
    std::vector<Candidate> all;
    std::vector<PhotoWindow> places, copyFrom;
    Rng rng{0};
    std::vector<int> order;
    size_t place = 0;
};

PhotoLevelMaker::PhotoLevelMaker(const RgbaImage& photo, uint64_t seed)
    : work_(std::make_unique<Work>(Work{photo, seed, {}, {}, {}, {}, {}, {}, {}, Rng(seed), {}, 0})) {}

PhotoLevelMaker::~PhotoLevelMaker() = default;

bool PhotoLevelMaker::refuse(std::string reason) {
    reason_ = std::move(reason);
    stage_ = Done;
    progress_ = 1;
    return false;
}

bool PhotoLevelMaker::step() {
    Work& w = *work_;
    const size_t needed = size_t(PackGeometry::differencesPerLevel);
    switch (stage_) {
        case Fit:
            if (std::min(w.photo.width, w.photo.height) < 200)
                return refuse("the photo is too small (" + std::to_string(w.photo.width) + "x" +
                              std::to_string(w.photo.height) + "); it needs 200 pixels on its shorter side");
            w.level.original = PhotoFit::cover(w.photo, w.geometry.width(), w.geometry.height());
            progress_ = 0.1;
            stage_ = Look;
            return true;
        case Look:
            w.saliency = std::make_unique<PhotoSaliency>(w.level.original);
            w.all = candidates(*w.saliency);
            progress_ = 0.2;
            stage_ = Choose;
            return true;
        case Choose:
            w.edits = std::make_unique<PhotoEdits>(w.level.original, *w.saliency);
            w.places = choose(w.all, w.geometry.width(), w.geometry.height(), 2 * needed, *w.edits);
            if (w.places.size() < needed)
                return refuse("too little in this photo for eight fair differences: only " +
                              std::to_string(w.places.size()) +
                              " places stand out from their surroundings (a clear sky or a blank wall has none)");
            w.copyFrom = spare(w.all, w.places);
            w.order = {PhotoEdits::Recolour, PhotoEdits::Remove, PhotoEdits::Copy, PhotoEdits::Mirror,
                       PhotoEdits::Grow};
            w.rng.shuffle(w.order);
            w.level.different = w.level.original;
            progress_ = 0.3;
            stage_ = Change;
            return true;
        case Change:
            if (w.place < w.places.size() && w.level.markers.size() < needed) {
                changePlace(w.place++);
                // Each place tried moves the bar, those that gave no change too, so it never
                // stands still while the making goes on.
                double done = std::max(double(w.level.markers.size()) / double(needed),
                                       double(w.place) / double(w.places.size()));
                progress_ = std::max(progress_, 0.3 + 0.69 * std::min(1.0, done));
                return true;
            }
            if (w.level.markers.size() < needed)
                return refuse("too little in this photo for eight fair differences: only " +
                              std::to_string(w.level.markers.size()) + " changes were plain enough to find");
            made_ = true;
            progress_ = 1;
            stage_ = Done;
            return false;
        case Done:
            break;
    }
    return false;
}

void PhotoLevelMaker::changePlace(size_t p) {
    Work& work = *work_;
    PhotoLevel& level = work.level;
    const PhotoWindow& w = work.places[p];
    std::vector<PhotoWindow> others;
    for (size_t o = 0; o < work.places.size(); ++o)
        if (o != p) others.push_back(work.places[o]);
    const size_t made = level.markers.size();
    for (size_t k = 0; k < work.order.size(); ++k) {
        auto kind = PhotoEdits::Kind(work.order[(made + k) % work.order.size()]);
        if (!work.edits->apply(kind, w, others, work.copyFrom, work.rng, level.different)) continue;
        dropUnseen(level.original, level.different, w);
        Measured m = measure(level.original, level.different, w);
        Marker marker = m.changed ? markerFor(m, w, work.geometry) : Marker{};
        bool fits = m.changed && !*m.fault && work.geometry.edgeFault(marker).empty();
        for (const Marker& other : level.markers) fits = fits && !PackGeometry::overlap(marker, other);
        if (!fits) {
            restore(level.original, level.different, w);
            continue;
        }
        level.markers.push_back(marker);
        level.changes.push_back(
            {PhotoEdits::kindName(kind),
             uniqueName(level.changes, placeName(w, work.geometry.width(), work.geometry.height()))});
        return;
    }
}

PhotoLevel& PhotoLevelMaker::level() { return work_->level; }

bool PhotoLevelMaker::make(const RgbaImage& photo, uint64_t seed, PhotoLevel& level, std::string& reason,
                           const Progress& progress) {
    PhotoLevelMaker maker(photo, seed);
    double last = -1;
    while (maker.step())
        if (progress && maker.progress() != last) progress(last = maker.progress());
    if (progress && maker.progress() != last) progress(maker.progress());
    if (!maker.made()) {
        reason = maker.reason();
        return false;
    }
    level = std::move(maker.level());
    return true;
}

}  // namespace dw
