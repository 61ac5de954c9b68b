#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Corners of a convex shape's face are given in any order; this puts them so that the face
// normal, (b - a) x (c - a), points away from a point inside the shape.
bool PointsAway(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& inside) {
    return glm::dot(glm::cross(b - a, c - a), a - inside) >= 0.0f;
}

// The mesh with each set of identical corners kept once and shared by their triangles, so the
// GPU shades it once. Only corners equal to the bit are joined: a corner's light depends on its
// position, normal and colour alone, so the picture stays the same.
Mesh Welded(Mesh mesh) {
    static_assert(sizeof(Vertex) == 10 * sizeof(float), "compared as bytes: no padding");
    std::unordered_map<std::string_view, uint32_t> seen;
    std::vector<Vertex> kept;
    kept.reserve(mesh.vertices.size());
    std::vector<uint32_t> to(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const std::string_view bytes(reinterpret_cast<const char*>(&mesh.vertices[i]), sizeof(Vertex));
        const auto [it, added] = seen.try_emplace(bytes, static_cast<uint32_t>(kept.size()));
        if (added) kept.push_back(mesh.vertices[i]);
        to[i] = it->second;
    }
    for (uint32_t& index : mesh.indices) index = to[index];
    mesh.vertices = std::move(kept);
    return mesh;
}

}  // namespace

void MeshBuilder::Triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, const glm::vec4& color) {
    a = Apply(a);
    b = Apply(b);
    c = Apply(c);
    const glm::vec3 cross = glm::cross(b - a, c - a);
    const float length = glm::length(cross);
    if (length < 1e-12f) return;  // degenerate: nothing to see
    const glm::vec3 normal = cross / length;
    for (const glm::vec3& p : {a, b, c}) {
        mesh_.indices.push_back(static_cast<uint32_t>(mesh_.vertices.size()));
        mesh_.vertices.push_back({p, normal, color});
    }
}

void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const glm::vec4& color) {
    Triangle(a, b, c, color);
    Triangle(a, c, d, color);
}

void MeshBuilder::Box(const glm::vec3& center, const glm::vec3& size, const glm::vec4& color, float bevel) {
    const glm::vec3 h = size * 0.5f;
    bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
    const glm::vec3 in = h - glm::vec3(bevel);
    auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        a += center, b += center, c += center;
        if (PointsAway(a, b, c, center))
            Triangle(a, b, c, color);
        else
            Triangle(a, c, b, color);
    };
    // Point with coordinate `x` on axis i, `y` on i+1 and `z` on i+2.
    auto at = [](int i, float x, float y, float z) {
        glm::vec3 p;
        p[i] = x;
        p[(i + 1) % 3] = y;
        p[(i + 2) % 3] = z;
        return p;
    };
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            // The flat middle of each side.
            const glm::vec3 a = at(i, s * h[i], -in[j], -in[k]), b = at(i, s * h[i], in[j], -in[k]);
            const glm::vec3 c = at(i, s * h[i], in[j], in[k]), d = at(i, s * h[i], -in[j], in[k]);
            face(a, b, c);
            face(a, c, d);
            if (bevel <= 0.0f) continue;
            // A slanted strip along each edge, between this side and the next axis' side.
            for (float t : {-1.0f, 1.0f}) {
                const glm::vec3 e = at(i, s * h[i], t * in[j], -in[k]), f = at(i, s * h[i], t * in[j], in[k]);
                const glm::vec3 g = at(i, s * in[i], t * h[j], in[k]), q = at(i, s * in[i], t * h[j], -in[k]);
                face(e, f, g);
                face(e, g, q);
            }
        }
    }
    if (bevel <= 0.0f) return;
    // A small triangle at each corner.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                face({sx * h.x, sy * in.y, sz * in.z}, {sx * in.x, sy * h.y, sz * in.z}, {sx * in.x, sy * in.y, sz * h.z});
}

void MeshBuilder::Cylinder(const glm::vec3& base, float radius, float topRadius, float height, int sides,
                           const glm::vec4& color) {
    const glm::vec3 inside = base + glm::vec3(0.0f, height * 0.5f, 0.0f);
    auto ring = [&](int i, float r, float y) {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        return base + glm::vec3(std::cos(a) * r, y, std::sin(a) * r);
    };
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 b0 = ring(i, radius, 0), b1 = ring(i + 1, radius, 0);
        const glm::vec3 t0 = ring(i, topRadius, height), t1 = ring(i + 1, topRadius, height);
        if (topRadius > 0.0f) {
            if (PointsAway(b0, t0, t1, inside))
                Quad(b0, t0, t1, b1, color);
            else
                Quad(b0, b1, t1, t0, color);
        } else if (PointsAway(b0, t0, b1, inside)) {
            Triangle(b0, t0, b1, color);
        } else {
            Triangle(b0, b1, t0, color);
        }
        const glm::vec3 bottomCenter = base, topCenter = base + glm::vec3(0.0f, height, 0.0f);
        if (PointsAway(bottomCenter, b0, b1, inside))
            Triangle(bottomCenter, b0, b1, color);
        else
            Triangle(bottomCenter, b1, b0, color);
        if (topRadius > 0.0f) {
            if (PointsAway(topCenter, t0, t1, inside))
                Triangle(topCenter, t0, t1, color);
            else
                Triangle(topCenter, t1, t0, color);
        }
    }
}

void MeshBuilder::Sphere(const glm::vec3& center, float radius, int rings, int sides, const glm::vec4& color,
                         const glm::vec3& squash) {
    auto point = [&](int ring, int side) {
        const float polar = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
        const float a = glm::two_pi<float>() * static_cast<float>(side) / static_cast<float>(sides);
        const glm::vec3 unit(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
        return center + unit * radius * squash;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            const glm::vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // The pole rows collapse to triangles; Triangle drops the degenerate halves.
            if (PointsAway(a, b, c, center) || PointsAway(a, c, d, center))
                Quad(a, b, c, d, color);
            else
                Quad(a, d, c, b, color);
        }
}

Mesh MeshBuilder::Finish() {
    Mesh mesh = Welded(std::move(mesh_));
    mesh_ = {};
    // The fill range covers what the material tints (a bomb's body, not its fuse).
    bool any = false;
    for (const bool tintedOnly : {true, false}) {
        for (const Vertex& v : mesh.vertices) {
            if (tintedOnly && v.color.a <= 0.0f) continue;
            mesh.minY = any ? std::min(mesh.minY, v.position.y) : v.position.y;
            mesh.maxY = any ? std::max(mesh.maxY, v.position.y) : v.position.y;
            any = true;
        }
        if (any) break;
    }
    return mesh;
}

}  // namespace engine
