/*
 * Makes a box collider's Bullet shape and its triangles from the same scaled half extents, so the
 * two agree.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeMeshes.h"

namespace engine {

void BoxCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f.Field("size", size, {.min = 0, .max = kMaxColliderExtent});
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) const {
    // Bullet takes half extents, and abs keeps them positive under a mirroring scale: size 2 at
    // scale -3 gives 3.
    return std::make_unique<btBoxShape>(ToBt(glm::abs(size * scale) * 0.5f));
}

void BoxCollider::ShapeTriangles(const glm::vec3& scale, std::vector<glm::vec3>& vertices,
                                 std::vector<int>& indices) const {
    AppendBoxTriangles(glm::abs(size * scale) * 0.5f, vertices, indices);
}

}  // namespace engine
