/*
 * Fills a polygon with roughly even triangles by edge flipping. TriangulateLawn first cuts the
 * ring alone into triangles and settles them, then lays a jittered grid over the ring's bounds and
 * inserts the points that fall far enough inside. Each insertion splits one triangle and repairs
 * the edges around it, spreading outwards while flips succeed. The flips find neighbours through a
 * map of directed edges, which has to match the triangle list whenever a flip begins.
 */
#include "engine/render/LawnMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Polygon.h"

namespace engine {

namespace {

// Twice the signed area of a, b, c: positive when counter-clockwise, so (0,0), (1,0), (0,1) gives
// 1.
float Orient(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Whether d lies inside the circle through the counter-clockwise a, b, c.
bool InCircle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const double ax = a.x - d.x, ay = a.y - d.y, bx = b.x - d.x, by = b.y - d.y, cx = c.x - d.x, cy = c.y - d.y;
    const double det = (ax * ax + ay * ay) * (bx * cy - cx * by) - (bx * bx + by * by) * (ax * cy - cx * ay) +
                       (cx * cx + cy * cy) * (ax * by - bx * ay);
    // Four corners of a square give 0, so either diagonal stays; the small threshold keeps
    // rounding from flipping such an edge back and forth.
    return det > 1e-9;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // The floor on the divisor lets a zero-length segment give t = 0, the distance to a.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t);
}

// Counts crossings of a ray towards +x. Comparing with > on both ends counts a shared corner
// consistently and skips level edges, which would divide by zero.
bool Inside(std::span<const glm::vec2> ring, glm::vec2 p) {
    bool in = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
            p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
            in = !in;
    return in;
}

class Mesh2 {
public:
    std::vector<glm::vec2> points;
    std::vector<std::array<int, 3>> tris;

    void Add(std::array<int, 3> t) {
        if (Orient(points[t[0]], points[t[1]], points[t[2]]) < 0) std::swap(t[1], t[2]);
        tris.push_back(t);
        Index(static_cast<int>(tris.size()) - 1);
    }

    // Splits the triangle holding p (if one holds it well inside) and mends the edges round it.
    void Insert(glm::vec2 p) {
        for (int t = 0; t < static_cast<int>(tris.size()); ++t) {
            // Copied, because tris[t] is overwritten below while a, b and c are still needed.
            const auto [a, b, c] = tris[t];
            const glm::vec2 pa = points[a], pb = points[b], pc = points[c];
            const float area = Orient(pa, pb, pc);
            if (area <= 0.0f) continue;
            const float u = Orient(pb, pc, p) / area, v = Orient(pc, pa, p) / area, w = Orient(pa, pb, p) / area;
            // The three weights sum to 1. A point close to an edge would leave a sliver, so it is
            // dropped when no triangle accepts it.
            if (u < 0.08f || v < 0.08f || w < 0.08f) continue;
            const int n = static_cast<int>(points.size());
            points.push_back(p);
            Unindex(t);
            tris[t] = {a, b, n};
            Index(t);
            Add({b, c, n});
            Add({c, a, n});
            Legalize(a, b, n);
            Legalize(b, c, n);
            Legalize(c, a, n);
            return;
        }
    }

    // Flips every edge whose far corner falls in its triangle's circle, until none does.
    void Settle() {
        for (int pass = 0; pass < 8; ++pass) {
            bool flipped = false;
            for (int t = 0; t < static_cast<int>(tris.size()); ++t)
                for (int e = 0; e < 3; ++e)
                    flipped |= Flip(tris[t][e], tris[t][(e + 1) % 3], tris[t][(e + 2) % 3]);
            if (!flipped) return;
        }
    }

private:
    // Direction matters: neighbours run their shared edge opposite ways, so (1, 2) and (2, 1) are
    // separate keys.
    static std::uint64_t Key(int u, int v) { return (static_cast<std::uint64_t>(u) << 32) | static_cast<std::uint32_t>(v); }
    void Index(int t) {
        for (int e = 0; e < 3; ++e) edges_[Key(tris[t][e], tris[t][(e + 1) % 3])] = t;
    }
    void Unindex(int t) {
        for (int e = 0; e < 3; ++e) edges_.erase(Key(tris[t][e], tris[t][(e + 1) % 3]));
    }

    // The triangle (u, v, p) against its neighbour (v, u, q): when q lies in the circle of the
    // first and the quad is convex, the shared edge turns into p-q.
    bool Flip(int u, int v, int p) {
        const auto found = edges_.find(Key(v, u));
        const auto mine = edges_.find(Key(u, v));
        // An outline edge has no reverse entry, so it never turns.
        if (found == edges_.end() || mine == edges_.end()) return false;
        const int t1 = mine->second, t2 = found->second;
        int q = -1;
        for (int k : tris[t2])
            if (k != u && k != v) q = k;
        if (q < 0 || !InCircle(points[u], points[v], points[p], points[q])) return false;
        if (Orient(points[u], points[q], points[p]) <= 0.0f || Orient(points[q], points[v], points[p]) <= 0.0f) return false;
        // Both old triangles leave the map before either new one enters: u-q belongs to old t2 and
        // new t1, so a later Unindex(t2) would erase the fresh entry.
        Unindex(t1);
        Unindex(t2);
        tris[t1] = {u, q, p};
        tris[t2] = {q, v, p};
        Index(t1);
        Index(t2);
        return true;
    }

    void Legalize(int u, int v, int p) {
        const auto found = edges_.find(Key(v, u));
        if (found == edges_.end()) return;
        int q = -1;
        for (int k : tris[found->second])
            if (k != u && k != v) q = k;
        if (q < 0 || !Flip(u, v, p)) return;
        // The flip put u-q and q-v opposite p, so they need the same test.
        Legalize(u, q, p);
        Legalize(q, v, p);
    }

    std::unordered_map<std::uint64_t, int> edges_;
};

// A repeatable shift of a grid point, so no four of them sit on one circle.
glm::vec2 Jitter(int i, int j) {
    std::uint32_t n = static_cast<std::uint32_t>(i * 73856093) ^ static_cast<std::uint32_t>(j * 19349663);
    n = (n ^ (n >> 13)) * 0x5bd1e995u;
    return {static_cast<float>(n & 0xffu) / 255.0f - 0.5f, static_cast<float>((n >> 8) & 0xffu) / 255.0f - 0.5f};
}

}  // namespace

// Spacing must be above zero, or the grid loops never advance.
LawnTriangles TriangulateLawn(std::span<const glm::vec2> ring, float spacing) {
    Mesh2 mesh;
    // The ring goes in first and in order, so the indices in cap also fit mesh.points.
    mesh.points.assign(ring.begin(), ring.end());
    const std::vector<int> cap = TriangulatePolygon(ring);
    for (size_t t = 0; t + 2 < cap.size(); t += 3) mesh.Add({cap[t], cap[t + 1], cap[t + 2]});
    mesh.Settle();
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (const glm::vec2 p : ring) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const float row = spacing * 0.866f;  // rows of a triangular grid
    for (int j = 0; lo.y + row * (static_cast<float>(j) + 0.5f) < hi.y; ++j)
        for (int i = 0; lo.x + spacing * static_cast<float>(i) < hi.x + spacing; ++i) {
            // Odd rows shift by half a spacing, and jitter adds at most an eighth per axis: with
            // spacing 2, 1 and 0.25.
            const glm::vec2 p = lo + glm::vec2(spacing * (static_cast<float>(i) + (j % 2 ? 0.5f : 0.0f)), row * (static_cast<float>(j) + 0.5f)) +
                                Jitter(i, j) * spacing * 0.25f;
            if (!Inside(ring, p)) continue;
            float nearest = 1e30f;
            for (size_t k = 0; k < ring.size(); ++k) nearest = std::min(nearest, SegmentDistance(p, ring[k], ring[(k + 1) % ring.size()]));
            if (nearest > spacing * 0.45f) mesh.Insert(p);
        }
    LawnTriangles out{std::move(mesh.points), {}};
    for (const auto& t : mesh.tris) out.triangles.insert(out.triangles.end(), t.begin(), t.end());
    return out;
}

}  // namespace engine
