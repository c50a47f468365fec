#pragma once
#include <vector>

#include "engine/Image.hpp"
#include "engine/Math.hpp"

namespace dw {

struct QuadVertex {
    Vec2 position;  // screen pixels
    Vec2 uv;        // 0,0 at the picture's top-left
};

struct QuadMesh {
    std::vector<QuadVertex> vertices;
    std::vector<int> indices;  // three per triangle
    bool empty() const { return indices.empty(); }
};

// The triangles of an image item: the whole rect, its left part (horizontal fill) or a pie
// from 12 o'clock clockwise (radial fill), each vertex with the texture coordinate of the
// same point of the rect, so a node mirrored by a negative scale shows its picture mirrored.
// Kept free of SDL so the shapes can be checked without a renderer.
class QuadGeometry {
public:
    // corners: bottom-left, bottom-right, top-right, top-left of the node's own rect.
    static QuadMesh build(const Vec2 corners[4], FillMethod fill, float amount);
    // The point at (u, v) of the rect: u from left to right, v from bottom to top.
    static Vec2 pointAt(const Vec2 corners[4], float u, float v);

    // The same quad as four triangles meeting at its centre: no two of them make a rectangle.
    static QuadMesh splitThroughCentre(const QuadMesh& quad);

    // A whole turn is cut into this many steps, on top of the rect's four corners, so a
    // round sprite (a timer, a cooldown) filled radially keeps a smooth edge.
    static constexpr int radialSegments = 64;

private:
    static QuadMesh fullQuad(const Vec2 corners[4], float uRight);
    static QuadMesh radialFan(const Vec2 corners[4], float amount);
};

}  // namespace dw
