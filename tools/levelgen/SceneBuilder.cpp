#include "tools/levelgen/SceneBuilder.hpp"

#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/ArtPainter.hpp"
#include "tools/levelgen/Coverage.hpp"
#include "tools/levelgen/GroundScale.hpp"
#include "tools/levelgen/ObjectCatalogue.hpp"

#include <algorithm>
#include <cmath>

namespace dw {

namespace {

long overlapArea(const PixelBox& a, const PixelBox& b) {
    int w = std::min(a.right, b.right) - std::max(a.left, b.left);
    int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return (w > 0 && h > 0) ? long(w) * h : 0;
}

PixelBox boxOf(const SceneObject& o) {
    return {int(o.cx - o.w / 2), int(o.cy - o.h / 2), int(o.cx + o.w / 2), int(o.cy + o.h / 2)};
}

uint32_t pick(const std::vector<uint32_t>& list, Rng& rng) {
    return list[size_t(rng.between(0, int(list.size()) - 1))];
}

bool hasSmallPart(const ArtKind& kind) {
    for (const ArtPart& p : kind.parts) {
        if (p.role == PartRole::Face || p.role == PartRole::Rotate) return true;
    }
    return false;
}

}  // namespace

SceneBuilder::SceneBuilder(ThemeId theme, const Difficulty& difficulty, int width, int height, int stage)
    : theme_(theme),
      stageIndex_(stage),
      setting_(ThemeCatalogue::onStage(theme, stage)),
      stage_(ThemeCatalogue::stage(theme, stage)),
      difficulty_(difficulty),
      width_(width),
      height_(height) {
    // The theme's camera: its middling standing kind (half of its placings are no taller)
    // is drawn `typicalHeight` of the picture tall on its bottom edge, unless that makes its
    // larger kinds (three in four of its placings no taller) more than `largeHeight`; every
    // other kind follows from its height. Late scenes come a step nearer: the faces and
    // parts that carry their subtle changes must stay big enough to see on a phone.
    std::vector<std::pair<double, double>> statures;
    double total = 0;
    for (const Spawn& s : setting_.spawns) {
        if (!s.standing() || s.zone == Zone::Sea || s.metres <= 0) continue;
        statures.push_back({GroundScale::stature(s.metres), s.weight});
        total += s.weight;
    }
    std::sort(statures.begin(), statures.end());
    auto quantile = [&](double share) {
        double sum = 0;
        for (const auto& [stature, weight] : statures) {
            sum += weight;
            if (sum >= share * total) return stature;
        }
        return statures.empty() ? 1.0 : statures.back().first;
    };
    double unit = std::min(typicalHeight / quantile(0.5), largeHeight / quantile(largeShare));
    unit_ = unit * height_ * (1 + nearer * difficulty_.t);
}

void SceneBuilder::standAt(const Spawn& spawn, double foot, Rng& rng, SceneObject& o) const {
    const KindInfo& info = ObjectCatalogue::info(spawn.art);
    // No two dogs are quite the same size.
    double h = unit_ * GroundScale::scale(foot, horizon(), height_) * GroundScale::stature(spawn.metres) *
               rng.range(1 - sizeJitter, 1 + sizeJitter);
    o.h = h;
    o.w = h / info.aspect;
    o.cy = foot - h / 2;
    // Drawn back to front by where the foot stands: nearer things go over further ones.
    o.depth = 1000 + foot;
}

bool SceneBuilder::place(const Spawn& spawn, Rng& rng, SceneObject& o, bool focal, double atFoot, double atCentre,
                         double atMiddle) const {
    double horizon = stage_.horizon * height_;
    const double margin = 6;
    o.art = spawn.art;
    o.zone = spawn.zone;
    if (spawn.standing()) {
        double roadTop = stage_.roadTop * height_;
        double roadBottom = stage_.roadBottom * height_;
        double foot = 0;
        if (spawn.zone == Zone::Road) {
            foot = rng.range(roadTop + 0.55 * (roadBottom - roadTop), roadBottom + 4);
        } else if (spawn.zone == Zone::Sea) {
            foot = rng.range(stage_.seaTop * height_ + 34, horizon + 4);
        } else {
            // The focal object stands in the front half of the ground, where the eye lands;
            // in late scenes the drawings with faces and turning parts come forward too,
            // where those small parts are large enough to change.
            bool small = hasSmallPart(ArtLibrary::instance().kind(spawn.art));
            double forward = focal ? 0.5 : small ? 0.5 * difficulty_.t : 0;
            double nearest = std::max(horizon + 14, horizon + forward * (height_ - horizon));
            foot = rng.range(nearest, height_ - margin);
        }
        if (!std::isnan(atFoot) && spawn.zone == Zone::Ground) {
            // A set-piece's member set behind its first still stands on the ground.
            if (atFoot < horizon + 14) return false;
            foot = atFoot;
        }
        // Nothing but traffic stands on the road itself, nor so near it that its outline
        // reaches onto the road.
        if (spawn.zone == Zone::Ground && roadBottom > roadTop && foot > roadTop - roadClearance &&
            foot < roadBottom + roadFront) {
            return false;
        }
        standAt(spawn, foot, rng, o);
    } else {
        const KindInfo& info = ObjectCatalogue::info(spawn.art);
        // Late scenes shrink what floats and hangs, but not the drawings whose parts carry
        // the subtle changes: a window or a scarf must stay big enough to see on a phone.
        bool parts = !ArtLibrary::instance().kind(spawn.art).parts.empty();
        bool small = parts && hasSmallPart(ArtLibrary::instance().kind(spawn.art));
        // Faces and turning parts are the smallest parts of all: their owners grow; other
        // drawings keep their size, as what stands on the ground keeps its scale.
        double grow = small ? 1 + 0.35 * difficulty_.t : 1;
        o.w = rng.range(spawn.minWidth, spawn.maxWidth) * (parts ? grow : difficulty_.objectScale);
        if (focal) o.w *= 1.3;
        o.h = o.w * info.aspect;
        if (spawn.zone == Zone::Shelf) {
            if (stage_.shelves.empty()) return false;
            double base = stage_.shelves[size_t(rng.between(0, int(stage_.shelves.size()) - 1))] * height_ + 4;
            o.cy = base - o.h / 2;
            o.depth = 200 + base;
        } else {
            double top = 0;
            double bottom = 0;
            band(spawn.zone, top, bottom);
            if (bottom - top < o.h) return false;
            o.cy = rng.range(top + o.h / 2, bottom - o.h / 2);
            if (!std::isnan(atMiddle)) {
                o.cy = atMiddle;
                if (o.cy - o.h / 2 < top || o.cy + o.h / 2 > bottom) return false;
            }
            o.depth = (spawn.zone == Zone::Wall ? 0 : 10) + o.w / 1000.0;
        }
    }
    double w = o.w;
    double h = o.h;
    if (width_ - 2 * margin < w) return false;
    // The focal object keeps to the middle half of the width, off the exact centre.
    double lo = focal ? std::max(margin + w / 2, width_ * 0.25) : margin + w / 2;
    double hi = focal ? std::min(width_ - margin - w / 2, width_ * 0.75) : width_ - margin - w / 2;
    if (hi < lo) return false;
    o.cx = rng.range(lo, hi);
    if (!std::isnan(atCentre)) {
        o.cx = atCentre;
        if (o.cx - w / 2 < margin || o.cx + w / 2 > width_ - margin) return false;
    }
    if (o.cy - h / 2 < margin || o.cy + h / 2 > height_ - 2) return false;
    if (spawn.zone == Zone::Wall) {
        for (double shelf : stage_.shelves) {
            double y = shelf * height_;
            if (o.cy - h / 2 < y + 20 && o.cy + h / 2 > y - 4) return false;
        }
    }
    dress(spawn, rng, o);
    // The drawing's true extent (outline, a sun's rays) stays inside the sky too.
    if (spawn.zone == Zone::Sky) {
        double top = 0;
        double bottom = 0;
        band(Zone::Sky, top, bottom);
        if (ArtPainter::bounds(o).bottom > bottom) return false;
    }
    return true;
}

bool SceneBuilder::placePiece(int piece, Rng& rng, std::vector<std::pair<SceneObject, int>>& out) const {
    out.clear();
    const SetPiece& p = setting_.setPieces[size_t(piece)];
    Zone zone = p.sky ? Zone::Sky : Zone::Ground;
    int first = spawnOf(p.members[0].kind, zone);
    SceneObject anchor;
    if (first < 0 || !place(setting_.spawns[size_t(first)], rng, anchor)) return false;
    anchor.piece = piece;
    out.push_back({anchor, first});
    // Laid out either way round, so a picnic is not always set the same way.
    double side = rng.chance(0.5) ? 1 : -1;
    double foot = anchor.cy + anchor.h / 2;
    for (size_t i = 1; i < p.members.size(); ++i) {
        const SetPieceMember& m = p.members[i];
        int index = spawnOf(m.kind, zone);
        SceneObject o;
        bool placed = false;
        if (index >= 0 && p.sky) {
            placed = place(setting_.spawns[size_t(index)], rng, o, false, NAN, anchor.cx + side * m.right * anchor.w,
                           anchor.cy + m.down * anchor.w);
        } else if (index >= 0) {
            placed = place(setting_.spawns[size_t(index)], rng, o, false, foot + m.front * anchor.h,
                           anchor.cx + side * m.right * anchor.h);
        }
        if (!placed) continue;
        o.piece = piece;
        out.push_back({o, index});
    }
    return out.size() >= 2;
}

std::vector<int> SceneBuilder::piecesHere() const {
    std::vector<int> here;
    for (size_t i = 0; i < setting_.setPieces.size(); ++i) {
        if (!setting_.setPieces[i].sky || stage_.horizon >= 1.0) here.push_back(int(i));
    }
    return here;
}

void SceneBuilder::band(Zone zone, double& top, double& bottom) const {
    double horizon = stage_.horizon * height_;
    top = zone == Zone::Wall ? 12 : 6;
    bottom = height_ - 2;
    if (zone == Zone::Water) bottom = horizon + 20;
    if (zone == Zone::Wall) bottom = horizon - 24;
    // The sky ends where the sea begins: a sun among the boats is no sky object.
    if (zone == Zone::Sky) bottom = (stage_.seaTop > 0 ? stage_.seaTop * height_ : horizon) - 16;
}

double SceneBuilder::skyBottom() const {
    double top = 0;
    double bottom = 0;
    band(Zone::Sky, top, bottom);
    return bottom;
}

bool SceneBuilder::inZone(const SceneObject& o) const {
    if (o.cx - o.w / 2 < 4 || o.cx + o.w / 2 > width_ - 4) return false;
    double top = 0;
    double bottom = 0;
    band(o.zone, top, bottom);
    return o.cy - o.h / 2 >= top && o.cy + o.h / 2 <= bottom;
}

bool SceneBuilder::keepsToSky(const SceneObject& o) const {
    if (o.hidden || !ObjectCatalogue::info(o).celestial) return true;
    return ArtPainter::bounds(o).bottom <= skyBottom();
}

void SceneBuilder::dress(const Spawn& spawn, Rng& rng, SceneObject& o) const {
    const KindInfo& info = ObjectCatalogue::info(spawn.art);
    o.main = Colour::hex(pick(spawn.mains.empty() ? info.mains : spawn.mains, rng));
    o.second = Colour::hex(pick(info.seconds, rng));
    o.accent = Colour::hex(pick(info.accents, rng));
    o.mirrored = info.mirrorable && rng.chance(0.5);
    // Parts a drawing has only some of the time: no two houses need the same chimney and
    // windows. A part the theme always shows (snow in winter) is there whatever the chance.
    const ArtKind& art = ArtLibrary::instance().kind(spawn.art);
    const std::string key = ThemeCatalogue::key(theme_);
    o.hiddenParts = 0;
    for (size_t i = 0; i < art.parts.size() && i < 32; ++i) {
        const ArtPart& p = art.parts[i];
        if (p.role != PartRole::Remove || p.often >= 1) continue;
        bool always = std::find(p.always.begin(), p.always.end(), key) != p.always.end();
        if (!always && !rng.chance(p.often)) o.hiddenParts |= art.withRiders(i);
    }
}

Scene SceneBuilder::build(Rng& rng) const {
    Scene scene;
    scene.theme = theme_;
    scene.width = width_;
    scene.height = height_;
    scene.backgroundSeed = rng.next();
    scene.stage = stageIndex_;
    int target = std::clamp(difficulty_.objectCount + rng.between(-2, 2), 25, 60);
    // Later scenes favour drawings with addressable parts: the subtle differences live there.
    std::vector<double> weights;
    for (const Spawn& s : setting_.spawns) {
        bool parts = !ArtLibrary::instance().kind(s.art).parts.empty();
        // Faces and turning parts most of all: a late scene's rarest and subtlest changes.
        bool small = parts && s.standing() && hasSmallPart(ArtLibrary::instance().kind(s.art));
        weights.push_back(s.weight * (parts ? 1 + 5 * difficulty_.t : 1) * (small ? 1 + 2 * difficulty_.t : 1));
    }
    std::vector<int> counts(setting_.spawns.size(), 0);
    std::vector<PixelBox> boxes;
    const double hiddenShare = 0.24;  // the checker allows a quarter; boxes round outwards
    // What the checker measures: each object's drawn extent, and how much of it the objects
    // drawn over it cover, summed.
    std::vector<PixelBox> drawn;
    std::vector<double> depths;
    std::vector<long> covered;
    auto fitsOver = [&](const SceneObject& o) {
        PixelBox b = ArtPainter::bounds(o);
        long own = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            long inter = overlapArea(b, drawn[i]);
            if (!inter) continue;
            if (!Coverage::mayOverlap(depths[i], o.depth, inter, std::min(b.area(), drawn[i].area()))) return false;
            // Equal depths draw in placing order, so the newcomer goes over.
            if (depths[i] <= o.depth) {
                if (covered[i] + inter > hiddenShare * drawn[i].area()) return false;
            } else {
                own += inter;
            }
        }
        return own <= hiddenShare * b.area();
    };
    auto keep = [&](const SceneObject& o) {
        PixelBox b = ArtPainter::bounds(o);
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (depths[i] <= o.depth) covered[i] += overlapArea(b, drawn[i]);
        }
        long own = 0;
        for (size_t i = 0; i < drawn.size(); ++i) {
            if (depths[i] > o.depth) own += overlapArea(b, drawn[i]);
        }
        drawn.push_back(b);
        depths.push_back(o.depth);
        covered.push_back(own);
    };
    // Nothing in the original is hidden more than a quarter by another object: a scene
    // that cannot take more objects on those terms stays as full as it is.
    const double allowed = 0.2;
    bool celestial = false;
    int fillersPlaced = 0;
    // The focal object goes first, so the rest of the scene arranges itself around it.
    int focal = pickFocal(rng);
    for (int attempt = 0; focal >= 0 && attempt < 40; ++attempt) {
        SceneObject o;
        if (!place(setting_.spawns[size_t(focal)], rng, o, true) || !fitsOver(o)) continue;
        boxes.push_back(boxOf(o));
        keep(o);
        scene.objects.push_back(o);
        ++counts[size_t(focal)];
        break;
    }
    // Then a set-piece or two: kinds that tell something together, placed as one unit. A
    // piece is kept only when two of its members at least find room.
    std::vector<int> here = piecesHere();
    if (!here.empty()) {
        int pieces = int(here.size());
        int wanted = std::min(pieces, 1 + (rng.chance(0.3 + 0.5 * difficulty_.t) ? 1 : 0));
        int firstPiece = rng.between(0, pieces - 1);
        for (int g = 0; g < wanted; ++g) {
            int piece = here[size_t((firstPiece + g) % pieces)];
            for (int attempt = 0; attempt < 12; ++attempt) {
                std::vector<std::pair<SceneObject, int>> members;
                if (!placePiece(piece, rng, members)) continue;
                std::vector<PixelBox> drawnBefore = drawn;
                std::vector<double> depthsBefore = depths;
                std::vector<long> coveredBefore = covered;
                std::vector<std::pair<SceneObject, int>> kept;
                // A moon or a star of a piece counts against the sky's one moon and its
                // fillers like any other (the focal object among them).
                bool moon = celestial;
                for (const SceneObject& o : scene.objects) moon = moon || ObjectCatalogue::info(o).celestial;
                int stars = fillersPlaced;
                for (const auto& m : members) {
                    const Spawn& spawn = setting_.spawns[size_t(m.second)];
                    bool isCelestial = ObjectCatalogue::info(spawn.art).celestial;
                    bool isFiller = spawn.zone == Zone::Sky && ObjectCatalogue::info(spawn.art).filler;
                    if ((isCelestial && moon) || (isFiller && stars >= mostFillers)) continue;
                    if (!fitsOver(m.first)) continue;
                    moon = moon || isCelestial;
                    stars += isFiller;
                    keep(m.first);
                    kept.push_back(m);
                }
                if (kept.size() < 2) {
                    drawn = drawnBefore;
                    depths = depthsBefore;
                    covered = coveredBefore;
                    continue;
                }
                for (const auto& m : kept) {
                    scene.objects.push_back(m.first);
                    boxes.push_back(boxOf(m.first));
                    ++counts[size_t(m.second)];
                }
                celestial = moon;
                fillersPlaced = stars;
                break;
            }
        }
    }
    for (int attempt = 0; attempt < 3000 && int(scene.objects.size()) < target; ++attempt) {
        int index = rng.weighted(weights);
        const Spawn& spawn = setting_.spawns[size_t(index)];
        // One sun or moon in a picture, never both.
        bool isCelestial = ObjectCatalogue::info(spawn.art).celestial;
        if (isCelestial && celestial) continue;
        bool isFiller = spawn.zone == Zone::Sky && ObjectCatalogue::info(spawn.art).filler;
        if (isFiller && fillersPlaced >= mostFillers) continue;
        // Denser late scenes allow more of each kind, but a one-of-a-kind (the sun, the
        // moon, the barn) stays single.
        int cap = spawn.maxCount == 1 ? 1 : int(std::ceil(spawn.maxCount * (1 + difficulty_.t)));
        // A drawing is a character of the picture: three copies at most, or the scene turns
        // into a row of mailboxes.
        cap = std::min(cap, std::min(3, spawn.maxCount + 1));
        if (counts[size_t(index)] >= cap) continue;
        // A depth band of the ground left empty is filled first, so the ground reads deep:
        // things at the back, in the middle and at the front.
        double foot = NAN;
        int empty = spawn.zone == Zone::Ground ? emptyBand(scene) : -1;
        if (empty >= 0) {
            double third = (height_ - horizon()) / 3;
            foot = std::clamp(horizon() + (empty + rng.range(0.1, 0.9)) * third, horizon() + 14, height_ - 6.0);
        }
        SceneObject o;
        if (!place(spawn, rng, o, false, foot)) continue;
        // However many spawns a kind has, a handful of copies is the most a picture shows:
        // a scene is many kinds of thing, not rows of one (and each copy stays changeable).
        if (copies(scene, o) >= crowdedKind - 1) continue;
        PixelBox box = boxOf(o);
        bool crowded = false;
        for (const PixelBox& other : boxes) {
            long inter = overlapArea(box, other);
            if (inter > allowed * std::min(box.area(), other.area())) {
                crowded = true;
                break;
            }
        }
        if (crowded || !fitsOver(o)) continue;
        boxes.push_back(box);
        keep(o);
        celestial = celestial || isCelestial;
        fillersPlaced += isFiller;
        scene.objects.push_back(o);
        ++counts[size_t(index)];
    }
    std::stable_sort(scene.objects.begin(), scene.objects.end(),
                     [](const SceneObject& a, const SceneObject& b) { return a.depth < b.depth; });
    return scene;
}

int SceneBuilder::emptyBand(const Scene& scene) const {
    int count[3] = {0, 0, 0};
    for (const SceneObject& o : scene.objects) {
        if (o.zone == Zone::Ground) ++count[GroundScale::band(o.cy + o.h / 2, horizon(), height_)];
    }
    for (int b = 0; b < 3; ++b) {
        if (!count[b]) return b;
    }
    return -1;
}

int SceneBuilder::copies(const Scene& scene, const SceneObject& object) {
    int id = ObjectCatalogue::id(object);
    int n = 0;
    for (const SceneObject& o : scene.objects) n += !o.hidden && ObjectCatalogue::id(o) == id;
    return n;
}

int SceneBuilder::fillers(const Scene& scene) {
    int n = 0;
    for (const SceneObject& o : scene.objects) n += !o.hidden && o.zone == Zone::Sky && ObjectCatalogue::info(o).filler;
    return n;
}

int SceneBuilder::spawnOf(const std::string& name, Zone zone) const {
    for (size_t i = 0; i < setting_.spawns.size(); ++i) {
        const Spawn& s = setting_.spawns[i];
        if (s.zone == zone && name == ObjectCatalogue::info(s.art).name) return int(i);
    }
    return -1;
}

int SceneBuilder::pickFocal(Rng& rng) const {
    // A drawing with parts standing on the ground, or, in a theme without ground, floating:
    // it is the biggest thing in the picture and carries subtle changes well.
    std::vector<double> weights;
    bool any = false;
    for (const Spawn& s : setting_.spawns) {
        bool parts = ArtLibrary::instance().kind(s.art).parts.size() >= 3;
        bool fits = s.zone == Zone::Ground || (stage_.horizon >= 1.0 && s.zone == Zone::Sky);
        weights.push_back(parts && fits ? s.weight : 0);
        any = any || (parts && fits);
    }
    return any ? rng.weighted(weights) : -1;
}

bool SceneBuilder::placeFree(const Scene& scene, const std::vector<PixelBox>& avoid, Rng& rng, SceneObject& out) const {
    // An added sun or moon would make two in the sky, so they are never added; nor is a
    // filler to a full sky, or one more copy of a kind the picture is already full of.
    std::vector<double> weights;
    bool skyFull = fillers(scene) >= mostFillers;
    bool any = false;
    for (const Spawn& s : setting_.spawns) {
        const KindInfo& info = ObjectCatalogue::info(s.art);
        SceneObject probe;
        probe.art = s.art;
        bool crowded = copies(scene, probe) + 1 >= crowdedKind;
        bool allowed = !info.celestial && !(info.filler && s.zone == Zone::Sky && skyFull) && !crowded;
        weights.push_back(allowed ? s.weight : 0);
        any = any || allowed;
    }
    if (!any) return false;
    for (int attempt = 0; attempt < 200; ++attempt) {
        const Spawn& spawn = setting_.spawns[size_t(rng.weighted(weights))];
        SceneObject o;
        if (!place(spawn, rng, o)) continue;
        PixelBox b = ArtPainter::bounds(o);
        bool clear = true;
        for (const SceneObject& other : scene.objects) {
            if (b.intersects(ArtPainter::bounds(other))) {
                clear = false;
                break;
            }
        }
        for (const PixelBox& a : avoid) {
            if (clear && b.intersects(a)) clear = false;
        }
        if (!clear) continue;
        out = o;
        return true;
    }
    return false;
}

}  // namespace dw
