/*
 * Supplies a sphere's radius field, Bullet shape and triangle mesh, with shape and mesh sized by
 * the same scaled radius so that they agree.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ShapeMeshes.h"

namespace engine {

namespace {
float ScaledRadius(float radius, const glm::vec3& scale) {
    // Mirrored nodes have negative scales; radius 0.5 under (1, -3, 2) gives 1.5.
    const glm::vec3 s = glm::abs(scale);
    return radius * std::max({s.x, s.y, s.z});
}
}  // namespace

void SphereCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Field("radius", radius, {.min = 0, .max = kMaxColliderExtent});
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(radius, scale));
}

void SphereCollider::ShapeTriangles(const glm::vec3& scale, std::vector<glm::vec3>& vertices,
                                    std::vector<int>& indices) const {
    // A capsule without a cylinder is a sphere.
    AppendCapsuleTriangles(ScaledRadius(radius, scale), 0.0f, vertices, indices);
}

}  // namespace engine
