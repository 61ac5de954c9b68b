#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the node's y axis. `height` is the full height, end caps included; a height
// below twice the radius gives a sphere. The radius takes the larger of the x and z scales.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;

    void Reflect(Fields& f) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec4 ShapeParams() const override { return {radius, height, 0.0f, 0.0f}; }
    void ShapeTriangles(const glm::vec3& scale, std::vector<glm::vec3>& vertices,
                        std::vector<int>& indices) const override;
};

}  // namespace engine
