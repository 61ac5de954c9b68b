#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"

namespace engine {

// A node's world placement and scale, gathered in one walk up its parents (the step compares
// it with what Bullet last saw for every collider, so it must be cheap).
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

inline Pose WorldPose(const Transform& node) {
    Pose pose{node.LocalPosition(), node.LocalRotation(), node.LocalScale()};
    for (const Transform* t = node.Parent(); t; t = t->Parent()) {
        pose.position = t->LocalPosition() + t->LocalRotation() * (t->LocalScale() * pose.position);
        pose.rotation = t->LocalRotation() * pose.rotation;
        pose.scale = t->LocalScale() * pose.scale;
    }
    return pose;
}

}  // namespace engine
