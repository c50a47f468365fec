#include "tools/levelgen/DifferencePlanner.hpp"

#include "tools/levelgen/ObjectCatalogue.hpp"
#include "tools/levelgen/ObjectPainter.hpp"

#include <algorithm>
#include <cmath>

namespace dw {

DifferencePlanner::DifferencePlanner(const SceneBuilder& builder, const Difficulty& difficulty,
                                     int width, int height)
    : builder_(builder), difficulty_(difficulty), width_(width), height_(height) {}

const char* DifferencePlanner::name(ChangeType type) {
    switch (type) {
        case ChangeType::Removed: return "removed";
        case ChangeType::Added: return "added";
        case ChangeType::Recoloured: return "recoloured";
        case ChangeType::Resized: return "resized";
        case ChangeType::Moved: return "moved";
        case ChangeType::Mirrored: return "mirrored";
        case ChangeType::Detail: return "detail";
        case ChangeType::Count: break;
    }
    return "?";
}

bool DifferencePlanner::usable(const PixelBox& r) const {
    // Keep the whole change well inside the picture so its marker obeys the edge rules,
    // and keep it small enough that the marker points at one thing.
    const int edge = 8;
    if (r.left < edge || r.top < edge || r.right > width_ - edge || r.bottom > height_ - edge) return false;
    double cx = (r.left + r.right) / 2.0;
    double cy = (r.top + r.bottom) / 2.0;
    if (cx < 58 || cx > width_ - 58 || cy < 58 || cy > height_ - 58) return false;
    return r.width() <= difficulty_.maxRegionSide && r.height() <= difficulty_.maxRegionSide;
}

bool DifferencePlanner::modify(const Scene& scene, int index, ChangeType type, Rng& rng,
                               Difference& out) const {
    const SceneObject& before = scene.objects[size_t(index)];
    const KindInfo& info = ObjectCatalogue::info(before.kind);
    SceneObject after = before;
    switch (type) {
        case ChangeType::Removed:
            after.hidden = true;
            break;
        case ChangeType::Recoloured: {
            std::vector<uint32_t> options;
            for (uint32_t c : info.mains) {
                if (Colour::hex(c).distance(before.main) >= difficulty_.minContrast) options.push_back(c);
            }
            if (options.empty()) {
                for (uint32_t c : ObjectCatalogue::recolourPalette()) {
                    if (Colour::hex(c).distance(before.main) >= difficulty_.minContrast) options.push_back(c);
                }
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
            if (info.grounded) after.cy = bottom - after.h / 2;
            break;
        }
        case ChangeType::Moved: {
            double d = difficulty_.moveDistance * rng.range(0.9, 1.2);
            if (info.grounded) {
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
        case ChangeType::Detail: {
            std::vector<int> bits;
            for (int bit = 0; bit < 8; ++bit) {
                if ((info.detailMask >> bit) & 1u) bits.push_back(bit);
            }
            if (bits.empty()) return false;
            after.details ^= 1u << bits[size_t(rng.between(0, int(bits.size()) - 1))];
            break;
        }
        case ChangeType::Added:
        case ChangeType::Count:
            return false;
    }
    if (after.cx - after.w / 2 < 4 || after.cx + after.w / 2 > width_ - 4 ||
        after.cy - after.h / 2 < 4 || after.cy + after.h / 2 > height_ - 4) {
        return false;
    }
    out.type = type;
    out.objectIndex = index;
    out.after = after;
    out.region = ObjectPainter::bounds(before).united(ObjectPainter::bounds(after));
    return usable(out.region);
}

std::vector<Difference> DifferencePlanner::candidates(const Scene& scene, Rng& rng) const {
    double t = difficulty_.t;
    std::vector<double> weights(size_t(ChangeType::Count), 0);
    weights[size_t(ChangeType::Removed)] = 3.0 - 1.5 * t;
    weights[size_t(ChangeType::Added)] = 2.0 - 0.8 * t;
    weights[size_t(ChangeType::Recoloured)] = 3.0 - 1.2 * t;
    weights[size_t(ChangeType::Resized)] = 1.0 + 0.6 * t;
    weights[size_t(ChangeType::Moved)] = 0.6 + 1.0 * t;
    weights[size_t(ChangeType::Mirrored)] = 0.6 + 1.0 * t;
    weights[size_t(ChangeType::Detail)] = 1.0 + 1.6 * t;

    std::vector<int> order(scene.objects.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    rng.shuffle(order);

    std::vector<Difference> out;
    double addShare = weights[size_t(ChangeType::Added)];
    double total = 0;
    for (double w : weights) total += w;
    for (int index : order) {
        // Two different changes per object where possible (only one of them can be used,
        // the other is a fallback when the first turns out too faint or crowded).
        int made = 0;
        ChangeType first = ChangeType::Count;
        for (int attempt = 0; attempt < 5 && made < 2; ++attempt) {
            std::vector<double> w = weights;
            w[size_t(ChangeType::Added)] = 0;
            if (first != ChangeType::Count) w[size_t(first)] = 0;
            ChangeType type = ChangeType(rng.weighted(w));
            Difference d;
            if (modify(scene, index, type, rng, d)) {
                out.push_back(d);
                first = type;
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
            d.region = ObjectPainter::bounds(d.after);
            if (usable(d.region)) {
                taken.push_back(d.region);
                out.push_back(d);
            }
        }
    }
    rng.shuffle(out);
    return out;
}

Scene DifferencePlanner::apply(const Scene& original, const std::vector<Difference>& differences) {
    Scene altered = original;
    for (const Difference& d : differences) {
        if (d.objectIndex >= 0) {
            altered.objects[size_t(d.objectIndex)] = d.after;
        } else {
            altered.objects.push_back(d.after);
        }
    }
    return altered;
}

}  // namespace dw
