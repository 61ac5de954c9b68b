#pragma once
#include <algorithm>
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

namespace engine {

// The y-axis capsule shared by CapsuleCollider and CharacterCapsule, at a node's world scale.
struct CapsuleSize {
    float radius;
    float halfCylinder;  // half the straight part between the caps

    CapsuleSize(float authoredRadius, float authoredHeight, const glm::vec3& scale) {
        const glm::vec3 s = glm::abs(scale);
        radius = authoredRadius * std::max(s.x, s.z);
        halfCylinder = std::max(authoredHeight * s.y * 0.5f - radius, 0.0f);
    }
    std::unique_ptr<btCollisionShape> MakeShape() const {
        return std::make_unique<btCapsuleShape>(radius, 2.0f * halfCylinder);
    }
};

}  // namespace engine
