#include "tools/levelgen/DifferencePlanner.hpp"

#include "tools/common/ChangeMeter.hpp"
#include "tools/levelgen/ArtLibrary.hpp"
#include "tools/levelgen/ArtPainter.hpp"
#include "tools/levelgen/ObjectCatalogue.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace dw {

DifferencePlanner::DifferencePlanner(const SceneBuilder& builder, const Difficulty& difficulty, int width, int height)
    : builder_(builder), difficulty_(difficulty), width_(width), height_(height) {}

const char* DifferencePlanner::name(ChangeType type) {
    switch (type) {
        case ChangeType::Removed:
            return "removed";
        case ChangeType::Added:
            return "added";
        case ChangeType::Moved:
            return "moved";
        case ChangeType::Resized:
            return "resized";
        case ChangeType::Recoloured:
            return "recoloured";
        case ChangeType::Mirrored:
            return "mirrored";
        case ChangeType::PartRemoved:
            return "part-removed";
        case ChangeType::PartRecoloured:
            return "part-recoloured";
        case ChangeType::PartCount:
            return "count";
        case ChangeType::PartRotated:
            return "part-rotated";
        case ChangeType::Expression:
            return "expression";
        case ChangeType::ColourSwap:
            return "colour-swap";
        // Count is the number of types rather than a change, so it leaves the switch and shares
        // the fallback. With no default case, a compiler that checks enum switches can point out a
        // type that has no name here.
        case ChangeType::Count:
            break;
    }
    return "?";
}

// Tells changes to a detail of an object from changes to the whole of it. modify relies on this to
// choose its path, so a new part type missing here would be sent through the whole-object switch
// even for drawings.
bool DifferencePlanner::partLevel(ChangeType type) {
    return type == ChangeType::PartRemoved || type == ChangeType::PartRecoloured || type == ChangeType::PartCount ||
           type == ChangeType::PartRotated || type == ChangeType::Expression;
}

bool DifferencePlanner::usable(const PixelBox& r) const {
    // Keep the whole change well inside the picture so its marker obeys the edge rules,
    // and keep it small enough that the marker points at one thing.
    const int edge = 8;
    // Regions reaching outside the picture fail here too, since their left or top falls below 8 or
    // their right or bottom passes the far limit.
    if (r.left < edge || r.top < edge || r.right > width_ - edge || r.bottom > height_ - edge) return false;
    double cx = (r.left + r.right) / 2.0;
    double cy = (r.top + r.bottom) / 2.0;
    // The centre has a stricter limit than the sides. A region from 30 to 70 across clears the 8
    // pixel edge, but its centre at 50 is under 58, so it is refused.
    if (cx < 58 || cx > width_ - 58 || cy < 58 || cy > height_ - 58) return false;
    return r.width() <= difficulty_.maxRegionSide && r.height() <= difficulty_.maxRegionSide;
}

bool DifferencePlanner::modify(const Scene& scene, int index, ChangeType type, Rng& rng, Difference& out) const {
    const SceneObject& before = scene.objects[size_t(index)];
    const KindInfo& info = ObjectCatalogue::info(before);
    SceneObject after = before;
    // One whole star among a dozen is found by luck, not by looking.
    if (wholeObject(type) && SceneBuilder::copies(scene, before) >= SceneBuilder::crowdedKind) return false;
    // A part change goes through the drawing's own parts, by id; a part recolour that finds
    // no recolourable part takes the second or accent colour instead.
    bool drawnPart = partLevel(type) && type != ChangeType::PartRecoloured;
    if (drawnPart && !changeDrawnPart(before, type, rng, after)) return false;
    if (type == ChangeType::PartRecoloured && !changeDrawnPart(before, type, rng, after) &&
        !recolourPart(before, rng, after)) {
        return false;
    }
    if (!partLevel(type)) switch (type) {
            case ChangeType::Removed:
                after.hidden = true;
                break;
            case ChangeType::Recoloured: {
                // Only the kind's own plausible colours: a lime cloud or a navy sun is absurd.
                std::vector<uint32_t> options;
                for (uint32_t c : info.mains) {
                    if (Colour::hex(c).distance(before.main) >= difficulty_.minContrast) options.push_back(c);
                }
                if (options.empty()) return false;
                after.main = Colour::hex(options[size_t(rng.between(0, int(options.size()) - 1))]);
                break;
            }
            case ChangeType::Resized: {
                double f = rng.chance(0.5) ? difficulty_.resizeGrow : difficulty_.resizeShrink;
                double bottom = before.cy + before.h / 2;
                after.w = before.w * f;
                after.h = before.h * f;
                // What floats on the sea keeps its water line, as what stands keeps its foot.
                if (info.grounded || before.zone == Zone::Sea) after.cy = bottom - after.h / 2;
                break;
            }
            case ChangeType::Moved: {
                double d = difficulty_.moveDistance * rng.range(0.9, 1.2);
                // Along its own row: a foot moved up or down the ground would stand at another
                // depth at the wrong size.
                if (info.grounded || before.zone == Zone::Sea) {
                    after.cx += rng.chance(0.5) ? d : -d;
                } else {
                    double a = rng.range(0, 2 * M_PI);
                    after.cx += d * std::cos(a);
                    after.cy += d * std::sin(a);
                }
                break;
            }
            case ChangeType::Mirrored:
                if (!info.mirrorable) return false;
                after.mirrored = !before.mirrored;
                break;
            case ChangeType::ColourSwap:
                return swapColours(scene, index, rng, out);
            default:
                return false;
        }
    if (after.cx - after.w / 2 < 4 || after.cx + after.w / 2 > width_ - 4 || after.cy - after.h / 2 < 4 ||
        after.cy + after.h / 2 > height_ - 4) {
        return false;
    }
    out.type = type;
    out.objectIndex = index;
    out.after = after;
    if (!builder_.inZone(after)) return false;
    out.region = ArtPainter::bounds(before).united(ArtPainter::bounds(after));
    // A change to one part of a drawing touches only that part's pixels: its region (and so
    // its marker) is the part, not the whole tall tower it belongs to.
    if (partLevel(type)) {
        PixelBox parts = changedParts(before, after);
        if (!parts.empty()) out.region = parts;
    }
    return usable(out.region);
}

PixelBox DifferencePlanner::partBox(const SceneObject& o, const ArtPart& part, double turn) {
    const ArtKind& art = ArtLibrary::instance().kind(o.art);
    double xs[4] = {part.boxX, part.boxX + part.boxWidth, part.boxX + part.boxWidth, part.boxX};
    double ys[4] = {part.boxY, part.boxY, part.boxY + part.boxHeight, part.boxY + part.boxHeight};
    double c = std::cos(turn * M_PI / 180);
    double s = std::sin(turn * M_PI / 180);
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
    for (int i = 0; i < 4; ++i) {
        // SVG turns clockwise on the screen for a positive angle (y runs down).
        double dx = xs[i] - part.pivotX;
        double dy = ys[i] - part.pivotY;
        double x = turn != 0 ? part.pivotX + dx * c - dy * s : xs[i];
        double y = turn != 0 ? part.pivotY + dx * s + dy * c : ys[i];
        if (o.mirrored) x = art.viewWidth - x;
        double px = o.cx - o.w / 2 + x * o.w / art.viewWidth;
        double py = o.cy - o.h / 2 + y * o.h / art.viewHeight;
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
    }
    // The ink box holds the strokes; anti-aliasing reaches a pixel or two further.
    const double pad = 4;
    PixelBox box{int(std::floor(left - pad)), int(std::floor(top - pad)), int(std::ceil(right + pad)),
                 int(std::ceil(bottom + pad))};
    PixelBox whole = ArtPainter::bounds(o);
    return {std::max(box.left, whole.left), std::max(box.top, whole.top), std::min(box.right, whole.right),
            std::min(box.bottom, whole.bottom)};
}

PixelBox DifferencePlanner::changedParts(const SceneObject& before, const SceneObject& after) {
    const ArtKind& art = ArtLibrary::instance().kind(before.art);
    PixelBox out;
    for (size_t i = 0; i < art.parts.size() && i < 32; ++i) {
        const ArtPart& p = art.parts[i];
        bool hiddenChanged = ((before.hiddenParts ^ after.hiddenParts) >> i) & 1u;
        bool tintChanged = (after.tintPart == int(i) || before.tintPart == int(i)) &&
                           (before.tintPart != after.tintPart || before.tint.css() != after.tint.css());
        bool turnChanged = (after.turnPart == int(i) || before.turnPart == int(i)) &&
                           (before.turnPart != after.turnPart || before.turn != after.turn);
        bool faceChanged = p.role == PartRole::Face && before.otherFace != after.otherFace;
        if (hiddenChanged || tintChanged || faceChanged) out = out.united(partBox(before, p, 0));
        if (turnChanged) {
            out = out.united(partBox(before, p, before.turnPart == int(i) ? before.turn : 0));
            out = out.united(partBox(after, p, after.turnPart == int(i) ? after.turn : 0));
        }
    }
    // Anything else (the class colours of the whole drawing) reaches the whole object.
    bool wholeChanged = before.main.css() != after.main.css() || before.second.css() != after.second.css() ||
                        before.accent.css() != after.accent.css() || before.mirrored != after.mirrored ||
                        before.cx != after.cx || before.cy != after.cy || before.w != after.w || before.h != after.h;
    return wholeChanged ? PixelBox() : out;
}

namespace {

// How much of a drawing changes when its face turns to the other expression, as drawn:
// the pixels that change visibly, as a share of the drawing's box, and the extent of those
// pixels as shares of its width and height. A face seen from the side is a small part of a
// wide box, so the box alone cannot tell.
struct FaceChange {
    double share = 0;
    double width = 0;
    double height = 0;
};

FaceChange measureFace(int art) {
    const ArtKind& kind = ArtLibrary::instance().kind(art);
    // Big enough that a pair of eyes spans many pixels, small enough to measure at once.
    const int w = 240;
    const int h = std::max(1, int(std::lround(w * kind.aspect())));
    SceneObject o;
    o.art = art;
    o.cx = w / 2.0 + 4;
    o.cy = h / 2.0 + 4;
    o.w = w;
    o.h = h;
    if (!kind.mains.empty()) o.main = Colour::hex(kind.mains.front());
    if (!kind.seconds.empty()) o.second = Colour::hex(kind.seconds.front());
    if (!kind.accents.empty()) o.accent = Colour::hex(kind.accents.front());
    cairo_surface_t* surface[2];
    for (int face = 0; face < 2; ++face) {
        surface[face] = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w + 8, h + 8);
        cairo_t* cr = cairo_create(surface[face]);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        o.otherFace = face == 1;
        ArtPainter::draw(cr, o);
        cairo_destroy(cr);
        cairo_surface_flush(surface[face]);
    }
    long changed = 0;
    int left = w + 8, top = h + 8, right = -1, bottom = -1;
    int stride = cairo_image_surface_get_stride(surface[0]);
    const unsigned char* a = cairo_image_surface_get_data(surface[0]);
    const unsigned char* b = cairo_image_surface_get_data(surface[1]);
    for (int row = 0; row < h + 8; ++row) {
        for (int col = 0; col < w + 8; ++col) {
            const unsigned char* p = a + size_t(row) * size_t(stride) + size_t(col) * 4;
            const unsigned char* q = b + size_t(row) * size_t(stride) + size_t(col) * 4;
            // Cairo keeps the pixel as B, G, R in memory on this byte order.
            if (ChangeMeter::delta(ChangeMeter::Normal, p[2], p[1], p[0], q[2], q[1], q[0]) < ChangeMeter::visible) {
                continue;
            }
            ++changed;
            left = std::min(left, col);
            right = std::max(right, col);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    cairo_surface_destroy(surface[0]);
    cairo_surface_destroy(surface[1]);
    FaceChange out;
    if (changed == 0) return out;
    out.share = double(changed) / (double(w) * h);
    out.width = double(right - left + 1) / w;
    out.height = double(bottom - top + 1) / h;
    return out;
}

// Every drawing's face change, measured once for the whole run (zero for a drawing with no
// face).
const FaceChange& faceChange(int art) {
    static const std::vector<FaceChange> all = [] {
        std::vector<FaceChange> out;
        const std::vector<ArtKind>& kinds = ArtLibrary::instance().kinds();
        for (size_t i = 0; i < kinds.size(); ++i) {
            bool face = std::any_of(kinds[i].parts.begin(), kinds[i].parts.end(),
                                    [](const ArtPart& p) { return p.role == PartRole::Face; });
            out.push_back(face ? measureFace(int(i)) : FaceChange());
        }
        return out;
    }();
    return all[size_t(art)];
}

// Whether changing `part` of `o` can clear the phone floors at all: its ink box in picture
// pixels, less the share of the box a part's shape leaves empty. Rotation sweeps more than
// the part's own box, so its longer side is what counts there; a face counts what its
// change was measured to cover.
bool partBigEnough(const ArtKind& art, const ArtPart& part, const SceneObject& o, int width, int height) {
    double floorArea = ChangeMeter::minAreaShare * width * height;
    if (part.role == PartRole::Face) {
        const FaceChange& face = faceChange(o.art);
        return std::min(face.width * o.w, face.height * o.h) >= ChangeMeter::minSide + 2 &&
               face.share * o.w * o.h >= floorArea;
    }
    double w = part.boxWidth / art.viewWidth * o.w;
    double h = part.boxHeight / art.viewHeight * o.h;
    if (part.role == PartRole::Rotate) w = h = std::max(w, h) * 0.75;
    // A round part fills about four fifths of its box.
    double fill = 0.78;
    return std::min(w, h) >= ChangeMeter::minSide + 2 && w * h * fill >= floorArea;
}

}  // namespace

bool DifferencePlanner::offersFace(const Scene& scene, int width, int height) {
    for (const SceneObject& o : scene.objects) {
        if (o.hidden || o.art < 0) continue;
        const ArtKind& art = ArtLibrary::instance().kind(o.art);
        for (const ArtPart& p : art.parts) {
            if (p.role == PartRole::Face && partBigEnough(art, p, o, width, height)) return true;
        }
    }
    return false;
}

bool DifferencePlanner::changeDrawnPart(const SceneObject& before, ChangeType type, Rng& rng,
                                        SceneObject& after) const {
    const ArtKind& art = ArtLibrary::instance().kind(before.art);
    auto shown = [&](size_t i) { return !((before.hiddenParts >> i) & 1u); };
    std::vector<size_t> options;
    for (size_t i = 0; i < art.parts.size() && i < 32; ++i) {
        const ArtPart& p = art.parts[i];
        bool fits = false;
        switch (type) {
            case ChangeType::PartRemoved:
                fits = p.role == PartRole::Remove && shown(i);
                break;
            case ChangeType::PartRecoloured:
                fits = p.role == PartRole::Recolour && shown(i);
                break;
            case ChangeType::PartRotated:
                fits = p.role == PartRole::Rotate && shown(i);
                break;
            case ChangeType::Expression:
                fits = p.role == PartRole::Face;
                break;
            case ChangeType::PartCount: {
                // One of a row goes, and at least one of the row stays.
                int left = 0;
                for (size_t j = 0; j < art.parts.size() && j < 32; ++j) {
                    left += art.parts[j].role == PartRole::Member && art.parts[j].row == p.row && shown(j);
                }
                fits = p.role == PartRole::Member && shown(i) && left >= 2;
                break;
            }
            default:
                break;
        }
        if (fits && partBigEnough(art, p, before, width_, height_)) options.push_back(i);
    }
    if (options.empty()) return false;
    size_t pick = options[size_t(rng.between(0, int(options.size()) - 1))];
    const ArtPart& part = art.parts[pick];
    switch (type) {
        case ChangeType::PartRemoved:
        case ChangeType::PartCount:
            // What rests on the part goes with it: no cherry hangs where its cake was.
            after.hiddenParts |= art.withRiders(pick);
            return true;
        case ChangeType::PartRecoloured: {
            Colour now = before.tintPart == int(pick) ? before.tint : Colour::hex(part.colours.front());
            std::vector<uint32_t> colours;
            for (uint32_t c : part.colours) {
                if (Colour::hex(c).distance(now) >= difficulty_.minContrast * 0.8) colours.push_back(c);
            }
            if (colours.empty() || (before.tintPart >= 0 && before.tintPart != int(pick))) return false;
            after.tintPart = int(pick);
            after.tint = Colour::hex(colours[size_t(rng.between(0, int(colours.size()) - 1))]);
            return true;
        }
        case ChangeType::PartRotated:
            if (before.turnPart >= 0 && before.turnPart != int(pick)) return false;
            after.turnPart = int(pick);
            // Only the turns that keep the part in its own room (found when the drawing loads).
            if (before.turn != 0) return false;
            after.turn = part.turns[size_t(rng.between(0, int(part.turns.size()) - 1))];
            return true;
        case ChangeType::Expression:
            after.otherFace = !before.otherFace;
            return true;
        default:
            return false;
    }
}

bool DifferencePlanner::recolourPart(const SceneObject& before, Rng& rng, SceneObject& after) const {
    // The second and accent colours paint a part of each drawing (a roof, a door, a
    // flower's heart); a new one from the kind's own list for that part.
    const KindInfo& info = ObjectCatalogue::info(before);
    bool accentFirst = rng.chance(0.5);
    for (int pass = 0; pass < 2; ++pass) {
        // Visits both colours once, in random order. If accentFirst is true the passes go accent
        // then second, otherwise second then accent, and the later pass matters only when the
        // earlier finds no colour with enough contrast.
        bool accent = (pass == 0) == accentFirst;
        const std::vector<uint32_t>& list = accent ? info.accents : info.seconds;
        const Colour& now = accent ? before.accent : before.second;
        std::vector<uint32_t> options;
        for (uint32_t c : list) {
            if (Colour::hex(c).distance(now) >= difficulty_.minContrast) options.push_back(c);
        }
        if (options.empty()) continue;
        Colour pick = Colour::hex(options[size_t(rng.between(0, int(options.size()) - 1))]);
        (accent ? after.accent : after.second) = pick;
        return true;
    }
    return false;
}

bool DifferencePlanner::swapColours(const Scene& scene, int index, Rng& rng, Difference& out) const {
    // Two neighbours of one kind trade their main colours: both stay plausible, and the
    // pair is close enough for one marker to hold it.
    const SceneObject& a = scene.objects[size_t(index)];
    std::vector<int> partners;
    for (size_t j = 0; j < scene.objects.size(); ++j) {
        const SceneObject& b = scene.objects[j];
        if (int(j) == index || ObjectCatalogue::id(b) != ObjectCatalogue::id(a) ||
            b.main.distance(a.main) < difficulty_.minContrast)
            continue;
        PixelBox both = ArtPainter::bounds(a).united(ArtPainter::bounds(b));
        if (both.width() > difficulty_.maxRegionSide || both.height() > difficulty_.maxRegionSide) continue;
        partners.push_back(int(j));
    }
    if (partners.empty()) return false;
    int other = partners[size_t(rng.between(0, int(partners.size()) - 1))];
    out.type = ChangeType::ColourSwap;
    out.objectIndex = index;
    out.after = a;
    out.after.main = scene.objects[size_t(other)].main;
    out.otherIndex = other;
    out.otherAfter = scene.objects[size_t(other)];
    out.otherAfter.main = a.main;
    out.region = ArtPainter::bounds(a).united(ArtPainter::bounds(scene.objects[size_t(other)]));
    return usable(out.region);
}

std::vector<Difference> DifferencePlanner::candidates(const Scene& scene, Rng& rng) const {
    double t = difficulty_.t;
    std::vector<double> weights(size_t(ChangeType::Count), 0);
    weights[size_t(ChangeType::Removed)] = 3.0 - 1.5 * t;
    weights[size_t(ChangeType::Added)] = 2.0 - 0.8 * t;
    weights[size_t(ChangeType::Recoloured)] = 3.0 - 1.2 * t;
    weights[size_t(ChangeType::Resized)] = 1.0 + 0.4 * t;
    weights[size_t(ChangeType::Moved)] = 0.6 + 0.8 * t;
    weights[size_t(ChangeType::Mirrored)] = 0.6 + 0.8 * t;
    weights[size_t(ChangeType::ColourSwap)] = 0.6 + 0.6 * t;
    // The subtle kinds: rare at first, the bulk of the late levels.
    weights[size_t(ChangeType::PartRemoved)] = 0.3 + 4.0 * t;
    weights[size_t(ChangeType::PartRecoloured)] = 0.3 + 4.0 * t;
    weights[size_t(ChangeType::PartCount)] = 0.3 + 3.0 * t;
    weights[size_t(ChangeType::PartRotated)] = 0.2 + 5.0 * t;
    weights[size_t(ChangeType::Expression)] = 0.2 + 5.0 * t;

    std::vector<int> order(scene.objects.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    rng.shuffle(order);

    std::vector<Difference> out;
    double addShare = weights[size_t(ChangeType::Added)];
    double total = 0;
    for (double w : weights) total += w;
    for (int index : order) {
        // Up to three different changes per object: only one of them can be used, the
        // others are fallbacks when the first turns out too faint or crowded.
        int made = 0;
        std::vector<double> w = weights;
        w[size_t(ChangeType::Added)] = 0;
        // Few drawings have a face or a part that turns, and the late levels need both: such
        // a drawing always offers them first, when they are big enough to see.
        if (t > 0.5) {
            for (ChangeType type : {ChangeType::Expression, ChangeType::PartRotated}) {
                Difference d;
                w[size_t(type)] = 0;
                if (made < 3 && modify(scene, index, type, rng, d)) {
                    out.push_back(d);
                    ++made;
                }
            }
        }
        for (int attempt = 0; attempt < 8 && made < 3; ++attempt) {
            double left = 0;
            for (double x : w) left += x;
            if (left <= 0) break;
            ChangeType type = ChangeType(rng.weighted(w));
            w[size_t(type)] = 0;
            Difference d;
            if (modify(scene, index, type, rng, d)) {
                out.push_back(d);
                ++made;
            }
        }
    }
    int additions = int(std::lround(scene.objects.size() * addShare / total)) + 4;
    std::vector<PixelBox> taken;
    for (int i = 0; i < additions; ++i) {
        Difference d;
        d.type = ChangeType::Added;
        if (builder_.placeFree(scene, taken, rng, d.after)) {
            d.region = ArtPainter::bounds(d.after);
            if (usable(d.region)) {
                taken.push_back(d.region);
                out.push_back(d);
            }
        }
    }
    rng.shuffle(out);
    return out;
}

// Each difference replaces the whole object, so two that touch the same one, swap partners
// included, do not combine: the later overwrites the earlier. Callers should pass at most one per
// object.
Scene DifferencePlanner::apply(const Scene& original, const std::vector<Difference>& differences) {
    Scene altered = original;
    for (const Difference& d : differences) {
        if (d.objectIndex >= 0) {
            altered.objects[size_t(d.objectIndex)] = d.after;
            if (d.otherIndex >= 0) altered.objects[size_t(d.otherIndex)] = d.otherAfter;
        } else {
            // Added objects go at the end, which keeps the indices held by the other differences
            // valid whatever their order.
            altered.objects.push_back(d.after);
        }
    }
    return altered;
}

}  // namespace dw
