/*
 * A convex prism for Bullet: an outline in local x and z, extended along y from bottom to top. The
 * support and bounds methods serve Bullet's general convex code, while Covers and SphereDistance
 * answer exact questions in the shape's local frame. Those two need the corners in order, convex
 * and wound from x towards z; the support search takes them in any order.
 */
#include "engine/physics/SlabShape.h"

#include <algorithm>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>

namespace engine {

SlabShape::SlabShape(std::vector<glm::vec2> corners, float bottom, float top)
    : corners_(std::move(corners)), bottom_(std::min(bottom, top)), top_(std::max(bottom, top)) {
    // The custom type makes Bullet call the virtual support function below. With zero margin the
    // corners are the real surface, with no padding.
    m_shapeType = CUSTOM_CONVEX_SHAPE_TYPE;
    m_collisionMargin = 0.0f;
    glm::vec2 low(0.0f), high(0.0f);
    if (!corners_.empty()) low = high = corners_[0];
    for (const glm::vec2& p : corners_) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    min_ = btVector3(low.x, bottom_, low.y);
    max_ = btVector3(high.x, top_, high.y);
}

// Outline and height are independent, so the farthest point is the best corner joined with top or
// bottom. On a tie the first corner wins: straight up gives corner 0 at the top.
btVector3 SlabShape::localGetSupportingVertexWithoutMargin(const btVector3& direction) const {
    const float dx = direction.x(), dz = direction.z();
    size_t best = 0;
    float bestDot = -SIMD_INFINITY;
    for (size_t i = 0; i < corners_.size(); ++i) {
        const float dot = corners_[i].x * dx + corners_[i].y * dz;
        if (dot > bestDot) {
            bestDot = dot;
            best = i;
        }
    }
    const glm::vec2 p = corners_.empty() ? glm::vec2(0.0f) : corners_[best];
    return {p.x, direction.y() >= 0.0f ? top_ : bottom_, p.y};
}

void SlabShape::batchedUnitVectorGetSupportingVertexWithoutMargin(const btVector3* directions, btVector3* out,
                                                                  int count) const {
    for (int i = 0; i < count; ++i) out[i] = localGetSupportingVertexWithoutMargin(directions[i]);
}

void SlabShape::getAabb(const btTransform& t, btVector3& min, btVector3& max) const {
    btTransformAabb(min_, max_, getMargin(), t, min, max);
}

// Looks at x and z only, whatever the height. A point exactly on a side gives 0 and counts as
// covered.
bool SlabShape::Covers(float x, float z) const {
    const size_t n = corners_.size();
    if (n < 3) return false;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = corners_[i], b = corners_[(i + 1) % n];
        if ((b.x - a.x) * (z - a.y) - (b.y - a.y) * (x - a.x) < 0.0f) return false;
    }
    return true;
}

// Negative means overlap, but a centre inside the prism gives just -radius, however deep it is. A
// centre 3 outside the outline and 4 above the top, with radius 2, gives sqrt(9 + 16) - 2 = 3.
float SlabShape::SphereDistance(const btVector3& center, float radius) const {
    // A prism is a polygon times an interval, so the squared distances across and up add.
    const glm::vec2 q(center.x(), center.z());
    const size_t n = corners_.size();
    bool inside = n >= 3;
    float across = SIMD_INFINITY;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = corners_[i], b = corners_[(i + 1) % n];
        const glm::vec2 edge = b - a, toQ = q - a;
        if (edge.x * toQ.y - edge.y * toQ.x < 0.0f) inside = false;
        const float length2 = glm::dot(edge, edge);
        // Clamping keeps the nearest point on the side itself; a repeated corner has zero length
        // and is treated as a point.
        const float t = length2 > 0.0f ? std::clamp(glm::dot(toQ, edge) / length2, 0.0f, 1.0f) : 0.0f;
        const glm::vec2 d = toQ - edge * t;
        across = std::min(across, glm::dot(d, d));
    }
    if (inside) across = 0.0f;
    const float up = std::max({bottom_ - center.y(), center.y() - top_, 0.0f});
    return std::sqrt(across + up * up) - radius;
}

}  // namespace engine
