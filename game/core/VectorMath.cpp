/*
 * Implements small stateless vector and rotation helpers that give a defined result for
 * zero-length or parallel input where plain division would give NaN.
 */
#include "game/core/VectorMath.h"

#include <cmath>

namespace VectorMath {

float SqrMagnitude(const glm::vec3& v) { return glm::dot(v, v); }

bool IsZero(const glm::vec3& v) { return SqrMagnitude(v) < ZeroSqrLength; }

bool Equal(const glm::vec3& a, const glm::vec3& b) { return SqrMagnitude(a - b) < ZeroSqrLength; }

glm::vec3 Normalize(const glm::vec3& v) {
    float length = std::sqrt(SqrMagnitude(v));
    return length > NormalizeEpsilon ? v / length : glm::vec3(0.0f);
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * Clamp01(t); }

glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation; flipping the end when the dot product is negative keeps the
    // blend on the shorter arc.
    glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
    glm::quat q(a.w + (end.w - a.w) * t, a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t);
    return glm::normalize(q);
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    glm::vec3 f = Normalize(forward);
    if (IsZero(f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 r = glm::cross(up, f);
    // With forward and up both (0, 1, 0) the first cross product is zero; this one gives (-1, 0,
    // 0).
    if (SqrMagnitude(r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);  // forward along up
    // Reached when up and forward both lie along z, where the second cross product vanishes too.
    if (SqrMagnitude(r) < 1e-12f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::vec3 Reflect(const glm::vec3& direction, const glm::vec3& normal) {
    return direction - 2.0f * glm::dot(direction, normal) * normal;
}

}  // namespace VectorMath
