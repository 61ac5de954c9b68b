/*
 * Turns JSON values into ints, floats, vectors and rotations, refusing those that do not fit, and
 * turns floats back into short decimals. The range test for floats sits in ReadFloat alone;
 * ReadFloats applies it per element, and ReadRotation reads through ReadFloats. A refusal is just
 * false, and the caller words the error.
 */
#include "engine/data/JsonValues.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

using Json = nlohmann::ordered_json;

bool ReadInt(const Json& value, int& out) {
    constexpr int64_t lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    // nlohmann counts an unsigned value as an integer too, so this test has to come first:
    // 18446744073709551615 read as int64_t would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > static_cast<uint64_t>(highest)) return false;
    } else if (value.is_number_integer()) {
        if (value.get<int64_t>() < lowest || value.get<int64_t>() > highest) return false;
    } else {
        return false;
    }
    out = value.get<int>();
    return true;
}

bool ReadFloat(const Json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // Converting a double beyond the float range is undefined, not infinite.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadFloats(const Json& value, std::span<float> out) {
    if (!value.is_array() || value.size() != out.size()) return false;
    // Elements are stored as they are read, so [1, 2, "a"] returns false with 1 and 2 already in
    // `out`.
    for (size_t i = 0; i < out.size(); ++i)
        if (!ReadFloat(value[i], out[i])) return false;
    return true;
}

bool ReadRotation(const Json& value, glm::quat& out) {
    glm::vec4 v;
    if (ReadFloats(value, std::span(&v.x, 3))) {
        out = EulerDegrees(glm::vec3(v));
        return true;
    }
    if (!ReadFloats(value, std::span(&v.x, 4))) return false;
    // Squares of large floats overflow a float but not a double. [0, 0, 0, 2] has length 2 and
    // becomes the identity.
    const double length = std::sqrt(double(v.x) * v.x + double(v.y) * v.y + double(v.z) * v.z + double(v.w) * v.w);
    if (!(length > 1e-6)) return false;
    out = glm::quat(float(v.w / length), float(v.x / length), float(v.y / length), float(v.z / length));
    return true;
}

glm::quat EulerDegrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

double ShortestDouble(float value) {
    char text[32];
    // 0.1f already reads back from "0.1", so the result is the double 0.1 and not 0.10000000149.
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        // Nine digits always read back (and NaN never compares equal).
        if (digits == 9 || std::strtof(text, nullptr) == value) return std::strtod(text, nullptr);
    }
}

std::string FormatNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

}  // namespace engine
