/*
 * Ties a collider to its scene's PhysicsWorld and places its shape in world space. Enabling adds
 * it to the world, disabling removes it, and the queries on its body answer null or false outside
 * one. Bullet's transform and the triangles behind the bounds share one origin rule.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/NodePose.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// Defined here because the unique_ptr members need Bullet's complete types, which the header only
// forward-declares.
Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::Reflect(Fields& f) {
    f.Field("center", center, {.min = -kMaxColliderExtent, .max = kMaxColliderExtent});
    f.Field("isTrigger", isTrigger);
    f.Field("friction", friction, {.min = 0, .max = 10});
}

void Collider::OnEnable() { GetScene().System<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

const std::string& Collider::Tag() const { return Owner().Tag(); }
bool Collider::CompareTag(std::string_view tag) const { return Owner().CompareTag(tag); }

bool Collider::IsStatic() const { return world_ && role_ == Role::Static; }

// Also null when the body is a CharacterCapsule.
Rigidbody* Collider::AttachedRigidbody() const { return world_ ? dynamic_cast<Rigidbody*>(body_) : nullptr; }

btTransform Collider::ShapeTransform(const Pose& pose) const {
    // Scale applies before rotation: center (0, 1, 0) at scale 2 lies 2 units along the node's own
    // y axis.
    const glm::vec3 origin = pose.position + pose.rotation * (center * pose.scale);
    return ToBt(origin, IsCapsule() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : pose.rotation);
}

void Collider::AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    const Pose pose = WorldPose(Node());
    const glm::vec3 origin = pose.position + pose.rotation * (center * pose.scale);
    // Unlike IsCapsule, KeepsUpright does not depend on body_, so this works outside a world too.
    const glm::quat rotation = KeepsUpright() ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f) : pose.rotation;
    // Vertices before this index are the caller's and must stay unmoved.
    const size_t first = vertices.size();
    ShapeTriangles(pose.scale, vertices, indices);
    for (size_t i = first; i < vertices.size(); ++i) vertices[i] = origin + rotation * vertices[i];
}

Bounds Collider::WorldBounds() const {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    AppendTriangles(vertices, indices);
    if (vertices.empty()) return {Node().Position(), Node().Position()};
    // Starting from a zero box would stretch the bounds to the world origin.
    Bounds bounds{vertices[0], vertices[0]};
    for (const glm::vec3& v : vertices) {
        bounds.min = glm::min(bounds.min, v);
        bounds.max = glm::max(bounds.max, v);
    }
    return bounds;
}

}  // namespace engine
