#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The vector and rotation helpers every subsystem shares, with the game's exact thresholds.
namespace VectorMath {

// Squared length below which a vector counts as zero, and two vectors as equal
// (1e-10 in single precision).
inline constexpr float ZeroSqrLength = 9.9999994e-11f;
// Length at or below which normalising gives the zero vector.
inline constexpr float NormalizeEpsilon = 1e-5f;

bool IsZero(const glm::vec3& v);
bool Equal(const glm::vec3& a, const glm::vec3& b);
glm::vec3 Normalize(const glm::vec3& v);
float SqrMagnitude(const glm::vec3& v);

// Interpolations with t clamped to 0..1.
float Lerp(float a, float b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
// Component-wise interpolation of the quaternions (taking the shorter way), normalised.
glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);

// The rotation that turns +z to `forward` and keeps +y as close to `up` as it can;
// the identity for a zero `forward`.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
// `direction` mirrored on the plane with the given unit normal.
glm::vec3 Reflect(const glm::vec3& direction, const glm::vec3& normal);

inline float Clamp01(float t) { return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t); }

}  // namespace VectorMath
