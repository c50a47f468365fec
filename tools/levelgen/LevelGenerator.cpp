#include "tools/levelgen/LevelGenerator.hpp"

#include "tools/common/PackGeometry.hpp"
#include "tools/levelgen/MarkerFitter.hpp"

#include <algorithm>
#include <array>

namespace dw {

namespace {

PixelPair pairOf(cairo_surface_t* a, cairo_surface_t* b) {
    return {reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a)),
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b)),
            cairo_image_surface_get_stride(a) / 4, cairo_image_surface_get_width(a),
            cairo_image_surface_get_height(a)};
}

// The tap area a region would get if all of it changed, grown by a margin: used to keep
// candidates apart before rendering, so most of them survive the exact check.
Marker predictedMarker(const PackGeometry& g, const PixelBox& r) {
    double x = (g.pixelX(r.left) + g.pixelX(r.right - 1)) / 2;
    double y = (g.pixelY(r.top) + g.pixelY(r.bottom - 1)) / 2;
    int w = std::max(MarkerFitter::minBoxSide, r.width() + 2 * MarkerFitter::boxPad) + 8;
    int h = std::max(MarkerFitter::minBoxSide, r.height() + 2 * MarkerFitter::boxPad) + 8;
    return {int(x), int(y), w, h};
}

}  // namespace

LevelGenerator::LevelGenerator(uint64_t seed, int levels) : seed_(seed), levels_(levels) {}

ThemeId LevelGenerator::themeFor(int level) const {
    // Each run of themes is a fresh shuffle, so neighbours differ and every theme recurs
    // evenly; the first level always opens in the friendly town.
    int n = ThemeCatalogue::count();
    int cycle = (level - 1) / n;
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[size_t(i)] = i;
    Rng rng = Rng::forItem(seed_, uint64_t(cycle), 0x7e3e);
    rng.shuffle(order);
    if (cycle == 0) {
        auto town = std::find(order.begin(), order.end(), int(ThemeId::Town));
        std::iter_swap(order.begin(), town);
    }
    return ThemeId(order[size_t((level - 1) % n)]);
}

LevelPictures LevelGenerator::generate(int level) const {
    LevelPictures out;
    out.theme = themeFor(level);
    double t = levels_ > 1 ? double(level - 1) / double(levels_ - 1) : 0.0;
    Difficulty difficulty = Difficulty::at(t);
    Rng rng = Rng::forItem(seed_, uint64_t(level), 0x1e7e1);
    SceneBuilder builder(out.theme, difficulty, PackGeometry::pictureWidth, PackGeometry::pictureHeight);
    for (int attempt = 1; attempt <= 16; ++attempt) {
        out.attempts = attempt;
        Scene scene = builder.build(rng);
        if (tryScene(scene, builder, difficulty, attempt, rng, out)) {
            out.ok = true;
            return out;
        }
    }
    out.error = std::string(ThemeCatalogue::spec(out.theme).name) + " scene: no valid set of differences after " +
                std::to_string(out.attempts) + " scenes (last: " + out.error + ")";
    return out;
}

bool LevelGenerator::tryScene(const Scene& scene, const SceneBuilder& builder, const Difficulty& difficulty,
                              int attempt, Rng& rng, LevelPictures& out) const {
    PackGeometry geometry;
    MarkerFitter fitter(geometry);
    DifferencePlanner planner(builder, difficulty, scene.width, scene.height);
    std::vector<Difference> pool = planner.candidates(scene, rng);
    SurfacePtr backdrop = SceneRenderer::background(scene);
    SurfacePtr original = SceneRenderer::render(scene, backdrop.get());

    struct Accepted {
        Difference difference;
        Marker marker;
        bool verified = false;
    };
    std::vector<Accepted> chosen;
    size_t next = 0;
    // Variety rules, relaxed step by step for scenes that cannot meet them (themes with
    // few kinds of object, like space), so every level is still made.
    const int relax = (attempt - 1) / 4;
    const int perTypeLimit = 3 + relax;
    const int kindLimit = 2 + relax;
    const int cloudLimit = 1 + relax;

    auto conflicts = [&](const Difference& d, const Marker& m) {
        for (const Accepted& a : chosen) {
            if (a.difference.region.grown(2).intersects(d.region)) return true;
            if (a.difference.objectIndex >= 0 && a.difference.objectIndex == d.objectIndex) return true;
            Marker other = a.verified ? a.marker : predictedMarker(geometry, a.difference.region);
            if (PackGeometry::overlap(other, m)) return true;
        }
        return false;
    };
    auto refill = [&] {
        while (int(chosen.size()) < PackGeometry::differencesPerLevel && next < pool.size()) {
            const Difference& d = pool[next++];
            int sameType = 0;
            int sameKind = 0;
            ObjectKind kind = d.objectIndex >= 0 ? scene.objects[size_t(d.objectIndex)].kind : d.after.kind;
            for (const Accepted& a : chosen) {
                sameType += a.difference.type == d.type;
                ObjectKind other = a.difference.objectIndex >= 0
                                       ? scene.objects[size_t(a.difference.objectIndex)].kind
                                       : a.difference.after.kind;
                sameKind += other == kind;
            }
            // Variety: no more than three of one kind of change, two on one kind of object,
            // and one cloud: big clouds are the easiest find and would crowd out the rest.
            int limit = kind == ObjectKind::Cloud ? cloudLimit : kindLimit;
            if (sameType >= perTypeLimit || sameKind >= limit) continue;
            if (conflicts(d, predictedMarker(geometry, d.region))) continue;
            chosen.push_back({d, {}, false});
        }
    };

    for (int round = 0; round < 16; ++round) {
        refill();
        if (int(chosen.size()) < PackGeometry::differencesPerLevel) {
            out.error = std::to_string(pool.size()) + " candidates gave only " + std::to_string(chosen.size()) +
                        " differences in round " + std::to_string(round);
            return false;
        }
        std::vector<Difference> applied;
        for (const Accepted& a : chosen) applied.push_back(a.difference);
        SurfacePtr different = SceneRenderer::render(DifferencePlanner::apply(scene, applied), backdrop.get());
        PixelPair pixels = pairOf(original.get(), different.get());

        // Verify in order; a difference that is too faint, or whose real marker collides
        // with an earlier one, is dropped and replaced in the next round.
        std::vector<Accepted> kept;
        for (Accepted& a : chosen) {
            ChangeMeasure m = MarkerFitter::measure(pixels, a.difference.region);
            // Details and mirrorings are the subtle kinds by nature: they only have to clear
            // the floor every change keeps (about 30 x 30 pixels), not the level's size.
            bool subtle = a.difference.type == ChangeType::Detail || a.difference.type == ChangeType::Mirrored;
            long needed = subtle ? std::max(Difficulty::floorPixels, difficulty.minVisiblePixels / 2)
                                 : difficulty.minVisiblePixels;
            bool visible = m.visibleCount >= needed && m.visible.width() >= difficulty.minVisibleSide &&
                           m.visible.height() >= difficulty.minVisibleSide;
            Marker marker;
            if (!visible || !fitter.fit(pixels, m.changed, marker)) continue;
            bool clash = false;
            for (const Accepted& k : kept) clash = clash || PackGeometry::overlap(k.marker, marker);
            if (clash) continue;
            kept.push_back({a.difference, marker, true});
        }
        bool complete = kept.size() == chosen.size();
        chosen = std::move(kept);
        if (!complete) continue;

        // Every changed pixel must lie under a marker; anything else is a drawing that
        // strayed outside its bounds, and the scene is not used.
        for (int row = 0; row < pixels.height; ++row) {
            for (int col = 0; col < pixels.width; ++col) {
                if (!pixels.differs(col, row)) continue;
                bool covered = false;
                for (const Accepted& a : chosen) covered = covered || geometry.covers(a.marker, col, row);
                if (!covered) {
                    out.error = "changed pixel outside every marker at (" + std::to_string(col) + "," +
                                std::to_string(row) + ")";
                    return false;
                }
            }
        }
        // Markers go to the file in reading order, top to bottom, left to right.
        std::sort(chosen.begin(), chosen.end(), [](const Accepted& a, const Accepted& b) {
            if (a.marker.y != b.marker.y) return a.marker.y > b.marker.y;
            return a.marker.x < b.marker.x;
        });
        out.original = std::move(original);
        out.different = std::move(different);
        out.markers.clear();
        out.changes.clear();
        for (const Accepted& a : chosen) {
            out.markers.push_back(a.marker);
            out.changes.push_back(a.difference.type);
        }
        return true;
    }
    out.error = "differences still clashing after every round";
    return false;
}

}  // namespace dw
