/*
 * Builds closed triangle meshes for boxes, capsules and spheres. Each function appends its
 * vertices and offsets its indices by the count already there, so several shapes can share one
 * pair of vectors. The box picks corners by sign, while the capsule stacks rings between two poles
 * and stitches neighbouring rings together.
 */
#include "engine/physics/ShapeMeshes.h"

#include <cmath>

namespace engine {

void AppendBoxTriangles(const glm::vec3& halfExtents, std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
    const int base = static_cast<int>(vertices.size());
    // Corner i has +x when bit 0 is set, +y for bit 1, +z for bit 2.
    for (int i = 0; i < 8; ++i)
        vertices.push_back(halfExtents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
    // Undoes the numbering above from signs alone: (1, -1, 1) gives base + 5. Half extents play no
    // part, so a flat box still gets the right corners.
    auto corner = [&](const glm::vec3& p) { return base + (p.x > 0 ? 1 : 0) + (p.y > 0 ? 2 : 0) + (p.z > 0 ? 4 : 0); };
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a)
        for (float side : {1.0f, -1.0f}) {
            // u × v equals the outward normal, so the corners go round it anticlockwise.
            const glm::vec3 n = axes[a] * side;
            // Swapping u and v flips the cross product: for +x it is y × z = x, for -x it is z × y
            // = -x.
            const glm::vec3 u = side > 0 ? axes[(a + 1) % 3] : axes[(a + 2) % 3];
            const glm::vec3 v = side > 0 ? axes[(a + 2) % 3] : axes[(a + 1) % 3];
            const int c[4] = {corner(n - u - v), corner(n + u - v), corner(n + u + v), corner(n - u + v)};
            indices.insert(indices.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
        }
}

void AppendCapsuleTriangles(float radius, float halfCylinder, std::vector<glm::vec3>& vertices,
                            std::vector<int>& indices) {
    constexpr int segments = 8;
    constexpr float pi = 3.14159265f;
    // Rings from bottom to top: the lower cap's latitudes -60, -30, 0, then the upper cap's.
    std::vector<glm::vec2> rings;  // (height, ring radius)
    // With radius 1 and halfCylinder 2, k = -2 gives height -2.866 and ring radius 0.5.
    for (int k = -2; k <= 0; ++k)
        rings.push_back({radius * std::sin(k * pi / 6) - halfCylinder, radius * std::cos(k * pi / 6)});
    // A capsule needs an equator at each end of its cylinder, six rings in all. A sphere starts at
    // 1, since a second equator would coincide with the first and add triangles without area; it
    // has five rings.
    for (int k = halfCylinder > 0 ? 0 : 1; k <= 2; ++k)
        rings.push_back({radius * std::sin(k * pi / 6) + halfCylinder, radius * std::cos(k * pi / 6)});

    const int base = static_cast<int>(vertices.size());
    const int bottom = base, firstRing = base + 1;
    vertices.push_back({0.0f, -radius - halfCylinder, 0.0f});
    for (const glm::vec2& ring : rings)
        for (int j = 0; j < segments; ++j) {
            const float a = 2 * pi * j / segments;
            vertices.push_back({ring.y * std::cos(a), ring.x, ring.y * std::sin(a)});
        }
    const int top = static_cast<int>(vertices.size());
    vertices.push_back({0.0f, radius + halfCylinder, 0.0f});

    // The modulo joins segment 7 back to vertex 0, so the seam shares vertices and the mesh stays
    // closed.
    auto at = [&](int ring, int j) { return firstRing + ring * segments + j % segments; };
    const int last = static_cast<int>(rings.size()) - 1;
    for (int j = 0; j < segments; ++j) {
        indices.insert(indices.end(), {bottom, at(0, j), at(0, j + 1)});
        for (int r = 0; r < last; ++r)
            indices.insert(indices.end(),
                           {at(r, j), at(r + 1, j), at(r + 1, j + 1), at(r, j), at(r + 1, j + 1), at(r, j + 1)});
        // Takes the ring in the opposite order to the bottom fan, which keeps the normals outwards
        // at this pole.
        indices.insert(indices.end(), {top, at(last, j + 1), at(last, j)});
    }
}

}  // namespace engine
