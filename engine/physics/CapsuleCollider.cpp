/*
 * Passes the authored radius and height through CapsuleSize for both the Bullet shape and the
 * triangles, so the two agree at any scale.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/CapsuleShape.h"
#include "engine/physics/ShapeMeshes.h"

namespace engine {

void CapsuleCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Field("radius", radius, {.min = 0, .max = kMaxColliderExtent});
    f.Field("height", height, {.min = 0, .max = kMaxColliderExtent});
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) const {
    return CapsuleSize(radius, height, scale).MakeShape();
}

void CapsuleCollider::ShapeTriangles(const glm::vec3& scale, std::vector<glm::vec3>& vertices,
                                     std::vector<int>& indices) const {
    // Radius 0.5 and height 2 at scale (1, 2, 3) give radius 1.5 and halfCylinder 0.5.
    const CapsuleSize size(radius, height, scale);
    AppendCapsuleTriangles(size.radius, size.halfCylinder, vertices, indices);
}

}  // namespace engine
