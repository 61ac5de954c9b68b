#include "engine/core/Polygon.h"

#include <algorithm>
#include <numeric>

namespace engine {

namespace {
float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool Inside(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    // Zero counts as inside, so a point on the triangle's border also blocks an ear.
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

glm::vec2 EdgeNormal(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    const float length = glm::length(d);
    // Turning the edge right gives the outside: (0,0) to (2,0) has d = (2,0) and yields (0,-1).
    // Repeated points have no direction and yield zero.
    return length > 0.0f ? glm::vec2(d.y, -d.x) / length : glm::vec2(0.0f);
}
}  // namespace

float PolygonArea2(std::span<const glm::vec2> ring) {
    float sum = 0.0f;
    for (size_t i = 0; i < ring.size(); ++i) sum += Cross(ring[i], ring[(i + 1) % ring.size()]);
    return sum;
}

std::vector<glm::vec2> CounterClockwise(std::span<const glm::vec2> ring) {
    std::vector<glm::vec2> out(ring.begin(), ring.end());
    if (PolygonArea2(ring) < 0.0f) std::reverse(out.begin(), out.end());
    return out;
}

std::vector<int> TriangulatePolygon(std::span<const glm::vec2> ring) {
    // Ear clipping: cut off a convex corner with no other point inside, until a triangle is left.
    std::vector<int> left(ring.size());
    std::iota(left.begin(), left.end(), 0);
    std::vector<int> triangles;
    while (left.size() > 3) {
        const size_t n = left.size();
        size_t ear = n;
        for (size_t i = 0; i < n && ear == n; ++i) {
            const glm::vec2 a = ring[left[(i + n - 1) % n]], b = ring[left[i]], c = ring[left[(i + 1) % n]];
            if (Cross(b - a, c - b) <= 0.0f) continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
                const glm::vec2 p = ring[left[k]];
                // Points at the same place as a corner are let through, since Inside counts the
                // border and a repeated point would otherwise reject the ear.
                if (p != a && p != b && p != c && Inside(p, a, b, c)) empty = false;
            }
            if (empty) ear = i;
        }
        // No ear means the ring crosses itself or is degenerate: cut any corner so it ends.
        if (ear == n) ear = 0;
        triangles.insert(triangles.end(), {left[(ear + n - 1) % n], left[ear], left[(ear + 1) % n]});
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(ear));
    }
    // Each cut removes one index, so n points give n - 2 triangles; fewer than three give none.
    if (left.size() == 3) triangles.insert(triangles.end(), left.begin(), left.end());
    return triangles;
}

namespace {
// Whether no corner of the piece turns clockwise, allowing for rounding in line with its size.
bool IsConvex(std::span<const glm::vec2> ring, const std::vector<int>& piece) {
    const size_t n = piece.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = ring[piece[(i + n - 1) % n]], b = ring[piece[i]], c = ring[piece[(i + 1) % n]];
        const glm::vec2 in = b - a, out = c - b;
        if (Cross(in, out) < -1e-5f * glm::length(in) * glm::length(out)) return false;
    }
    return true;
}

// The piece `p` and `q` make across the edge a -> b of `p` (b -> a in `q`): p's corners from b
// round to a, then q's between a and b.
std::vector<int> Joined(const std::vector<int>& p, size_t edge, const std::vector<int>& q, size_t back) {
    std::vector<int> out;
    for (size_t k = 1; k <= p.size(); ++k) out.push_back(p[(edge + k) % p.size()]);
    for (size_t k = 2; k < q.size(); ++k) out.push_back(q[(back + k) % q.size()]);
    return out;
}
}  // namespace

std::vector<std::vector<int>> ConvexPieces(std::span<const glm::vec2> ring) {
    std::vector<std::vector<int>> pieces;
    const std::vector<int> triangles = TriangulatePolygon(ring);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const glm::vec2 corners[] = {ring[triangles[t]], ring[triangles[t + 1]], ring[triangles[t + 2]]};
        if (PolygonArea2(corners) > 0.0f) pieces.push_back({triangles[t], triangles[t + 1], triangles[t + 2]});
    }
    // Merge any two pieces across a shared edge when the union is convex, until none can be.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i)
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j)
                for (size_t e = 0; e < pieces[i].size() && !merged; ++e) {
                    const std::vector<int>& p = pieces[i];
                    const std::vector<int>& q = pieces[j];
                    const int a = p[e], b = p[(e + 1) % p.size()];
                    for (size_t f = 0; f < q.size() && !merged; ++f) {
                        if (q[f] != b || q[(f + 1) % q.size()] != a) continue;
                        std::vector<int> joined = Joined(p, e, q, f);
                        if (!IsConvex(ring, joined)) continue;
                        pieces[i] = std::move(joined);
                        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                        merged = true;
                    }
                }
    }
    return pieces;
}

std::vector<glm::vec2> OutwardNormals(std::span<const glm::vec2> ring) {
    const size_t n = ring.size();
    std::vector<glm::vec2> normals(n);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 sum = EdgeNormal(ring[(i + n - 1) % n], ring[i]) + EdgeNormal(ring[i], ring[(i + 1) % n]);
        const float length = glm::length(sum);
        normals[i] = length > 0.0f ? sum / length : glm::vec2(0.0f);
    }
    return normals;
}

std::vector<glm::vec2> InsetPolygon(std::span<const glm::vec2> ring, float distance) {
    const size_t n = ring.size();
    std::vector<glm::vec2> out(n);
    const std::vector<glm::vec2> normals = OutwardNormals(ring);
    for (size_t i = 0; i < n; ++i) {
        // The mitre: far enough along the mean normal to keep both edges `distance` away.
        const glm::vec2 edge = EdgeNormal(ring[i], ring[(i + 1) % n]);
        // A square corner has a dot of about 0.707, so its point moves 1.414 times the distance;
        // the floor of 0.5 caps that at 2 and prevents division by zero.
        const float along = std::max(glm::dot(normals[i], edge), 0.5f);
        out[i] = ring[i] - normals[i] * (distance / along);
    }
    return out;
}

}  // namespace engine
