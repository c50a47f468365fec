/*
 * Judges from bounding boxes, not drawn pixels, whether objects in a scene crowd each other. Both
 * checks take scene indices from drawingOrder and build a box list parallel to it, so position k
 * means the same object in both. One limits how much of an object later ones cover; the other puts
 * overlapping pairs to mayOverlap and stops at the first refusal.
 */
#include "tools/levelgen/Coverage.hpp"

#include "tools/levelgen/ArtPainter.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace dw {

namespace {

long overlapArea(const PixelBox& a, const PixelBox& b) {
    int w = std::min(a.right, b.right) - std::max(a.left, b.left);
    int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    // Both sides are tested because two negative ones, from boxes apart diagonally, would multiply
    // to a positive area.
    return (w > 0 && h > 0) ? long(w) * h : 0;
}

}  // namespace

std::vector<int> Coverage::drawingOrder(const Scene& scene) {
    std::vector<int> order(scene.objects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return scene.objects[size_t(a)].depth < scene.objects[size_t(b)].depth; });
    order.erase(std::remove_if(order.begin(), order.end(), [&](int i) { return scene.objects[size_t(i)].hidden; }),
                order.end());
    return order;
}

std::vector<double> Coverage::hiddenShares(const Scene& scene) {
    std::vector<int> order = drawingOrder(scene);
    std::vector<PixelBox> boxes;
    for (int i : order) boxes.push_back(ArtPainter::bounds(scene.objects[size_t(i)]));
    std::vector<double> shares(scene.objects.size(), 0);
    for (size_t k = 0; k < order.size(); ++k) {
        long covered = 0;
        // Covers that overlap each other count twice: two boxes over the same fifth give 0.4, so a
        // share can pass 1.
        for (size_t j = k + 1; j < order.size(); ++j) covered += overlapArea(boxes[k], boxes[j]);
        long own = boxes[k].area();
        // Shares go back under the scene index, not the drawing position; an empty box gets 0
        // instead of a division by zero.
        shares[size_t(order[k])] = own > 0 ? double(covered) / double(own) : 0;
    }
    return shares;
}

bool Coverage::mayOverlap(double a, double b, long shared, long smaller) {
    if (double(shared) <= touching * double(smaller)) return true;
    // The sky and the walls (depths under 100) are the backdrop: anything may stand before
    // them. Everything else is drawn by where its foot stands (shelves from 200, the ground,
    // the road and the sea from 1000, each plus its foot row in pixels).
    if (a < 100 || b < 100) return true;
    // Depths 1000 and 1016 pass, 1000 and 1015 do not.
    return std::abs(a - b) >= depthGap;
}

bool Coverage::inDepthOrder(const Scene& scene) {
    std::vector<int> order = drawingOrder(scene);
    std::vector<PixelBox> boxes;
    for (int i : order) boxes.push_back(ArtPainter::bounds(scene.objects[size_t(i)]));
    for (size_t k = 0; k < order.size(); ++k) {
        for (size_t j = k + 1; j < order.size(); ++j) {
            long shared = overlapArea(boxes[k], boxes[j]);
            if (!shared) continue;
            long smaller = std::min(boxes[k].area(), boxes[j].area());
            if (!mayOverlap(scene.objects[size_t(order[k])].depth, scene.objects[size_t(order[j])].depth, shared,
                            smaller)) {
                return false;
            }
        }
    }
    return true;
}

bool Coverage::fair(const Scene& scene) {
    for (double share : hiddenShares(scene)) {
        if (share > mostHidden) return false;
    }
    return true;
}

}  // namespace dw
