#include "tools/levelgen/LevelGenerator.hpp"

#include "tools/common/ChangeMeter.hpp"
#include "tools/common/PackGeometry.hpp"
#include "tools/levelgen/ArtPainter.hpp"
#include "tools/levelgen/Coverage.hpp"
#include "tools/levelgen/MarkerFitter.hpp"
#include "tools/levelgen/ObjectCatalogue.hpp"

#include <algorithm>
#include <array>

namespace dw {

namespace {

PixelPair pairOf(cairo_surface_t* a, cairo_surface_t* b) {
    return {reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a)),
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b)), cairo_image_surface_get_stride(a) / 4,
            cairo_image_surface_get_width(a), cairo_image_surface_get_height(a)};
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

// Measures one difference as the validator will: the perceptible change inside its region.
ChangeMeter meterOf(const PixelPair& pixels, const PixelBox& region) {
    ChangeMeter meter;
    int left = std::max(0, region.left);
    int top = std::max(0, region.top);
    int right = std::min(pixels.width, region.right);
    int bottom = std::min(pixels.height, region.bottom);
    for (int row = top; row < bottom; ++row) {
        for (int col = left; col < right; ++col) {
            size_t i = size_t(row) * pixels.strideWords + col;
            uint32_t p = pixels.a[i];
            uint32_t q = pixels.b[i];
            if (p == q) continue;
            meter.add(col, row, uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(q >> 16), uint8_t(q >> 8),
                      uint8_t(q));
        }
    }
    return meter;
}

}  // namespace

int LevelGenerator::kindId(const SceneObject& o) { return ObjectCatalogue::id(o); }

std::string LevelGenerator::kindName(const SceneObject& o) { return ObjectCatalogue::info(o).name; }

bool LevelGenerator::cloudLevel(int level) { return level % 4 == 0; }

PartRange LevelGenerator::partRange(int level) const {
    // The share of part-level changes climbs from about 4 % to about 60 % over the pack;
    // the dither makes the pack's average follow the line, not a staircase of eighths.
    double t = levels_ > 1 ? double(level - 1) / double(levels_ - 1) : 0.0;
    double share = 0.04 + 0.56 * t;
    Rng rng = Rng::forItem(seed_, uint64_t(level), 0x9a27);
    int quota =
        std::min(PackGeometry::differencesPerLevel, int(share * PackGeometry::differencesPerLevel + rng.unit()));
    // A level takes its quota of part-level changes when the scene offers them, and never
    // more than one fewer: the pack's curve holds without throwing away good scenes.
    return {quota >= 3 ? quota - 1 : quota, quota};
}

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
    // Each time a theme comes round again it shows its next stage.
    int stage = ((level - 1) / ThemeCatalogue::count()) % std::max(1, ThemeCatalogue::stageCount(out.theme));
    SceneBuilder builder(out.theme, difficulty, PackGeometry::pictureWidth, PackGeometry::pictureHeight, stage);
    // A scene that cannot hold eight differences on these terms is replaced by another.
    // Late in a long pack a level asks for four or five part-level changes, and some themes
    // (the night city: mostly small stars, balloons and a moon) seldom have that many big
    // drawings whose changes keep their markers apart; new scenes of the same theme fail
    // the same way. Only then does the level take one part-level change fewer, then two:
    // its other rules stay, and the pack's curve is still judged on whole bands.
    const PartRange wanted = partRange(level);
    int attempt = 0;
    for (int slack = 0; slack <= maxPartSlack; ++slack) {
        PartRange parts = {std::max(0, wanted.least - slack), wanted.most};
        int scenes = slack == 0 ? maxScenes : slackScenes;
        for (int i = 0; i < scenes; ++i) {
            out.attempts = ++attempt;
            Scene scene = builder.build(rng);
            bool wantFace = slack == 0 && i < faceScenes && difficulty.t >= lateFaces;
            // A scene with no face to change cannot give one: the next is tried at once.
            if (wantFace && !DifferencePlanner::offersFace(scene, scene.width, scene.height)) continue;
            if (tryScene(scene, builder, difficulty, parts, level, rng, out)) {
                // A face that changes its look is the rarest find of all (few drawings have
                // one big enough to see), so the last levels try a few scenes for one first.
                bool face =
                    std::find(out.changes.begin(), out.changes.end(), ChangeType::Expression) != out.changes.end();
                if (!face && wantFace) continue;
                out.ok = true;
                out.error.clear();
                return out;
            }
        }
    }
    out.error = std::string(ThemeCatalogue::theme(out.theme).name) + " scene: no valid set of differences after " +
                std::to_string(out.attempts) + " scenes (last: " + out.error + ")";
    return out;
}

bool LevelGenerator::tryScene(const Scene& scene, const SceneBuilder& builder, const Difficulty& difficulty,
                              const PartRange& parts, int level, Rng& rng, LevelPictures& out) const {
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
    // Part-level candidates are offered first, up to the level's share of them, so a late
    // level gets its subtle changes before the easy whole-object ones fill it.
    std::stable_partition(pool.begin(), pool.end(),
                          [](const Difference& d) { return DifferencePlanner::partLevel(d.type); });
    // Turned parts and faces are the rarest subtle changes (few drawings have them, and a
    // face is small), so in the second half of the pack they are offered first, faces
    // before turns since even fewer faces are big enough to see.
    if (difficulty.t > 0.5) {
        std::stable_partition(pool.begin(), pool.end(), [](const Difference& d) {
            return d.type == ChangeType::PartRotated || d.type == ChangeType::Expression;
        });
        std::stable_partition(pool.begin(), pool.end(),
                              [](const Difference& d) { return d.type == ChangeType::Expression; });
    }
    size_t next = 0;
    size_t nextWhole = size_t(std::find_if(pool.begin(), pool.end(),
                                           [](const Difference& d) { return !DifferencePlanner::partLevel(d.type); }) -
                              pool.begin());
    const size_t wholeStart = nextWhole;
    const int cloudLimit = cloudLevel(level) ? 1 : 0;
    const int eight = PackGeometry::differencesPerLevel;

    auto conflicts = [&](const Difference& d, const Marker& m) {
        for (const Accepted& a : chosen) {
            if (a.difference.region.grown(2).intersects(d.region)) return true;
            if (a.difference.objectIndex >= 0 && a.difference.objectIndex == d.objectIndex) return true;
            Marker other = a.verified ? a.marker : predictedMarker(geometry, a.difference.region);
            if (PackGeometry::overlap(other, m)) return true;
        }
        return false;
    };
    auto changesBox = [](ChangeType type) {
        return type == ChangeType::Moved || type == ChangeType::Resized || type == ChangeType::Added;
    };
    auto fairWith = [&](const Difference& d) {
        std::vector<Difference> applied;
        for (const Accepted& a : chosen) applied.push_back(a.difference);
        applied.push_back(d);
        Scene altered = DifferencePlanner::apply(scene, applied);
        return Coverage::fair(altered) && Coverage::inDepthOrder(altered) &&
               SceneBuilder::fillers(altered) <= SceneBuilder::mostFillers;
    };
    auto refill = [&] {
        while (int(chosen.size()) < PackGeometry::differencesPerLevel &&
               (next < wholeStart || nextWhole < pool.size())) {
            int partsNow = 0;
            for (const Accepted& a : chosen) partsNow += DifferencePlanner::partLevel(a.difference.type);
            bool wantPart = next < wholeStart && partsNow < parts.most;
            if (!wantPart && nextWhole >= pool.size()) break;
            const Difference& d = wantPart ? pool[next++] : pool[nextWhole++];
            // Variety: no (change, object kind) pair twice, no kind of object changed more
            // than twice, clouds only now and then (the easiest find), and the level's
            // share of part-level changes.
            const SceneObject& target = d.objectIndex >= 0 ? scene.objects[size_t(d.objectIndex)] : d.after;
            int kind = kindId(target);
            int sameKind = 0;
            bool samePair = false;
            int partCount = 0;
            for (const Accepted& a : chosen) {
                const SceneObject& other = a.difference.objectIndex >= 0
                                               ? scene.objects[size_t(a.difference.objectIndex)]
                                               : a.difference.after;
                bool same = kindId(other) == kind;
                sameKind += same;
                samePair = samePair || (same && a.difference.type == d.type);
                partCount += DifferencePlanner::partLevel(a.difference.type);
            }
            bool part = DifferencePlanner::partLevel(d.type);
            int wholeCount = int(chosen.size()) - partCount;
            if (part ? partCount >= parts.most : wholeCount >= eight - parts.least) continue;
            int limit = kindName(target) == "cloud" ? cloudLimit : 2;
            if (samePair || sameKind >= limit) continue;
            // A sun moved or grown down to the horizon would no longer be in the sky: its
            // rays reach past the box the planner kept inside the sky's band.
            if (!builder.keepsToSky(d.after)) continue;
            if (conflicts(d, predictedMarker(geometry, d.region))) continue;
            // Whatever moves, grows or comes in leaves every object of the altered picture
            // at least three quarters in view, itself included; and two added birds must
            // not crowd a sky that had room for one.
            if (changesBox(d.type) && !fairWith(d)) continue;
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
            // Regions never share pixels, so a difference verified in an earlier round
            // still draws exactly what was measured then.
            if (a.verified) {
                kept.push_back(a);
                continue;
            }
            ChangeMeasure m = MarkerFitter::measure(pixels, a.difference.region);
            ChangeMeter meter = meterOf(pixels, a.difference.region);
            bool visible = *meter.fault(pixels.width, pixels.height) == '\0';
            // A drawing that looks the same mirrored (a cloud, a flower) only moves a
            // highlight: too little of it changes for a player to call it turned round.
            if (a.difference.type == ChangeType::Mirrored &&
                double(meter.count()) < ChangeMeter::minMirrorShare * ArtPainter::bounds(a.difference.after).area()) {
                visible = false;
            }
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
        // A difference dropped above may have been a removal that uncovered something:
        // the whole altered picture is judged again, and the last change that moved or
        // grew a box goes when it fails.
        Scene altered = DifferencePlanner::apply(scene, applied);
        if (!Coverage::fair(altered) || !Coverage::inDepthOrder(altered)) {
            for (size_t k = chosen.size(); k-- > 0;) {
                if (changesBox(chosen[k].difference.type)) {
                    chosen.erase(chosen.begin() + long(k));
                    break;
                }
            }
            continue;
        }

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
        out.objects.clear();
        out.differences.clear();
        out.scene = scene;
        out.skyBottom = builder.skyBottom();
        out.horizon = builder.horizon();
        out.seaTop = builder.seaTop();
        out.roadTop = builder.roadTop();
        out.roadBottom = builder.roadBottom();
        for (const Accepted& a : chosen) {
            out.markers.push_back(a.marker);
            out.changes.push_back(a.difference.type);
            out.differences.push_back(a.difference);
            const Difference& d = a.difference;
            out.objects.push_back(kindName(d.objectIndex >= 0 ? scene.objects[size_t(d.objectIndex)] : d.after));
        }
        return true;
    }
    out.error = "differences still clashing after every round";
    return false;
}

}  // namespace dw
