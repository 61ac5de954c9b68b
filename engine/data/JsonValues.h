#pragma once
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

namespace engine {

// Numbers, vectors and rotations as data files write them. Each Read returns false when
// the value is not of that kind or does not fit.
bool ReadInt(const nlohmann::ordered_json& value, int& out);
bool ReadFloat(const nlohmann::ordered_json& value, float& out);
// An array of exactly out.size() numbers.
bool ReadFloats(const nlohmann::ordered_json& value, std::span<float> out);
// [x, y, z] Euler degrees or an [x, y, z, w] quaternion (normalised; not all zero).
bool ReadRotation(const nlohmann::ordered_json& value, glm::quat& out);
inline constexpr std::string_view kRotationExpected = "expected [x, y, z] Euler degrees or an [x, y, z, w] quaternion";

// Turns about z, then x, then y, each about the parent's axes: y is the heading.
glm::quat EulerDegrees(const glm::vec3& degrees);

// The shortest decimal that reads back as the same float, so written files stay readable.
double ShortestDouble(float value);
std::string FormatNumber(double value);

}  // namespace engine
