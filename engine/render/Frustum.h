#pragma once
#include <array>

#include <glm/glm.hpp>

namespace engine {

// The volume a view-projection matrix sees, as six planes, for skipping what lies outside.
class Frustum {
public:
    explicit Frustum(const glm::mat4& viewProjection);

    // Whether a sphere may be seen (true also for some near misses at the corners).
    bool Sees(const glm::vec3& center, float radius) const;

private:
    std::array<glm::vec4, 6> planes_;  // xyz inward normal, w offset
};

}  // namespace engine
