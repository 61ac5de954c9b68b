#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A node scaled unevenly gives the sphere its largest scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    void Reflect(Fields& f) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    glm::vec4 ShapeParams() const override { return {radius, 0.0f, 0.0f, 0.0f}; }
    void ShapeTriangles(const glm::vec3& scale, std::vector<glm::vec3>& vertices,
                        std::vector<int>& indices) const override;
};

}  // namespace engine
