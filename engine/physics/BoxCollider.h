/*
 * Describes a box by its edge lengths, handing Bullet a shape and other callers its triangles.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // full edge lengths in the node's space

    void Reflect(Fields& f) override;

protected:
    std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const override;
    // Padded to four components, so a change to any edge shows up here.
    glm::vec4 ShapeParams() const override { return {size, 0.0f}; }
    void ShapeTriangles(const glm::vec3& scale, std::vector<glm::vec3>& vertices,
                        std::vector<int>& indices) const override;
};

}  // namespace engine
