/*
 * Turns a node's four corners and a fill amount into triangles with matching texture coordinates.
 * build() picks the shape, and the shapes place their vertices by (u, v) through pointAt(), so
 * position and picture stay tied together however the corners are turned or mirrored. An empty
 * mesh means there is nothing to draw.
 */
#include "platform/sdl/QuadGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace dw {

namespace {
constexpr float pi = 3.14159265358979f;

QuadVertex vertexAt(const Vec2 corners[4], float u, float v) {
    // Pictures are stored top row first while v grows upwards.
    return {QuadGeometry::pointAt(corners, u, v), {u, 1 - v}};
}
}  // namespace

Vec2 QuadGeometry::pointAt(const Vec2 corners[4], float u, float v) {
    // Walks the bottom and top edges by u, then goes from one to the other by v.
    Vec2 bottom = corners[0] + (corners[1] - corners[0]) * u;
    Vec2 top = corners[3] + (corners[2] - corners[3]) * u;
    return bottom + (top - bottom) * v;
}

QuadMesh QuadGeometry::fullQuad(const Vec2 corners[4], float uRight) {
    QuadMesh mesh;
    mesh.vertices = {vertexAt(corners, 0, 0), vertexAt(corners, uRight, 0), vertexAt(corners, uRight, 1),
                     vertexAt(corners, 0, 1)};
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

QuadMesh QuadGeometry::radialFan(const Vec2 corners[4], float amount) {
    float end = amount * 2 * pi;
    std::vector<float> angles;
    for (int i = 0; i <= radialSegments; ++i) {
        float a = 2 * pi * static_cast<float>(i) / radialSegments;
        if (a >= end) break;
        angles.push_back(a);
    }
    // The rect's corners lie between steps; without them a chord would cut each corner off.
    for (int k = 0; k < 4; ++k) {
        float a = pi / 4 + static_cast<float>(k) * pi / 2;
        if (a < end) angles.push_back(a);
    }
    // The exact end is added last because the steps stop short of it: the pie grows smoothly
    // instead of jumping by whole steps.
    angles.push_back(end);
    std::sort(angles.begin(), angles.end());

    QuadMesh mesh;
    mesh.vertices.push_back(vertexAt(corners, 0.5f, 0.5f));
    for (float a : angles) {
        // Angle 0 points up and grows clockwise: direction (sin, cos) in (right, up).
        float s = std::sin(a), c = std::cos(a);
        // Stretches the direction until its larger part is 0.5, which puts the point on the rect's
        // edge. At 45 degrees both parts are 0.707 and so is reach, giving (1, 1), the top-right
        // corner.
        float reach = 0.5f / std::max(std::fabs(s), std::fabs(c));
        mesh.vertices.push_back(vertexAt(corners, 0.5f + s * reach, 0.5f + c * reach));
    }
    // Vertex 0 is the centre; each triangle joins it to two neighbours on the rim.
    for (int i = 1; i + 1 < static_cast<int>(mesh.vertices.size()); ++i) {
        mesh.indices.insert(mesh.indices.end(), {0, i, i + 1});
    }
    return mesh;
}

QuadMesh QuadGeometry::splitThroughCentre(const QuadMesh& quad) {
    // Anything but a plain quad, such as a fan or an empty mesh, comes back unchanged.
    if (quad.vertices.size() != 4) return quad;
    QuadMesh mesh = quad;
    QuadVertex centre{};
    for (const QuadVertex& v : quad.vertices) {
        centre.position = centre.position + v.position * 0.25f;
        centre.uv = centre.uv + v.uv * 0.25f;
    }
    mesh.vertices.push_back(centre);
    mesh.indices = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    return mesh;
}

QuadMesh QuadGeometry::build(const Vec2 corners[4], FillMethod fill, float amount) {
    if (fill == FillMethod::None || amount >= 1) return fullQuad(corners, 1);
    if (!(amount > 0)) return {};  // also NaN
    // At 0.25 both the rect and its texture end at u = 0.25: the picture is cropped, not squeezed.
    if (fill == FillMethod::Horizontal) return fullQuad(corners, amount);
    return radialFan(corners, amount);
}

}  // namespace dw
