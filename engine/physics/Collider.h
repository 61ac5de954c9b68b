#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace engine {

// The largest size or offset scene data may give a collider, in world units: far beyond any
// island, and small enough that the navigation grid over it stays countable.
inline constexpr double kMaxColliderExtent = 100000.0;

class PhysicsWorld;
class Rigidbody;
struct Pose;

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Size() const { return max - min; }
};

// Base of every collider. While enabled and active it is in its scene's PhysicsWorld.
//
// The body a collider moves with is the nearest Rigidbody or CharacterCapsule on its object or
// an ancestor, found when the collider enters the world (and again when such a body above it is
// enabled or disabled). Without one the collider is static: it still follows its node when
// code moves it. One collider on a Rigidbody's own object gives the body its shape (the first
// by creation when the body appears, never a MeshCollider); any other collider of the body (a
// second one on the object, or one on a child) is carried along with it, reports to it, but
// adds nothing to its mass or shape. The node's scale scales the shape.
//
// Contacts and trigger overlaps are reported to the components of the collider's object and,
// when it moves with a body on another object, to the components of the body's object too.
// Authored fields and node placement may change at run time; the world picks the change up
// before its next step or query.
class Collider : public Component {
public:
    glm::vec3 center{0.0f};  // offset of the shape in the node's space
    bool isTrigger = false;
    // How much the surface grips what slides on it; a contact grips by the product of its two
    // sides' values. Bullet's own default.
    float friction = 0.5f;

    Collider();
    ~Collider() override;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Stable identity for deterministic ordering: the order in which components were created.
    uint64_t Id() const { return CreationIndex(); }
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

    bool InWorld() const { return world_ != nullptr; }
    // In the world and moved by no body.
    bool IsStatic() const;
    // The Rigidbody or CharacterCapsule this collider moves with, if any.
    Component* AttachedBody() const { return world_ ? body_ : nullptr; }
    Rigidbody* AttachedRigidbody() const;

    // The shape as world-space triangles, appended after what the vectors already hold
    // (indices count from the vertices already there). Boxes give 12 triangles, meshes their
    // own, spheres and capsules a coarse closed mesh.
    void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;
    // The world-space box around AppendTriangles' vertices.
    Bounds WorldBounds() const;

protected:
    // The Bullet shape for the authored values at the given world scale.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const glm::vec3& scale) const = 0;
    // The authored values the shape is built from, so the world notices when they change.
    virtual glm::vec4 ShapeParams() const = 0;
    // Triangles of the shape around its centre, at the given world scale.
    virtual void ShapeTriangles(const glm::vec3& scale, std::vector<glm::vec3>& vertices,
                                std::vector<int>& indices) const = 0;
    // A character capsule stays upright whatever its node's rotation.
    virtual bool KeepsUpright() const { return false; }

private:
    friend class PhysicsWorld;
    friend class PairTracker;
    friend class Rigidbody;
    friend class CharacterCapsule;

    enum class Role : uint8_t { Static, Dynamic, Kinematic, Attached };

    // A character capsule is its own body; no other collider is.
    bool IsCapsule() const { return body_ == this; }
    // Its Bullet object is a Rigidbody's body.
    bool IsBody() const { return role_ == Role::Dynamic || role_ == Role::Kinematic; }
    bool WantsTrigger() const { return isTrigger && !IsCapsule(); }
    // Where Bullet places the shape for a node at `pose`.
    btTransform ShapeTransform(const Pose& pose) const;

    // What the world last pushed into Bullet, to notice changes.
    struct Applied {
        glm::vec3 position{0.0f};  // the node's world placement and scale
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::vec3 center{0.0f};
        glm::vec4 shapeParams{0.0f};
        bool trigger = false;
        float friction = 0.5f;
    };

    PhysicsWorld* world_ = nullptr;
    size_t worldIndex_ = 0;      // place in the world's list
    uint32_t registration_ = 0;  // grows with every entry into a world, so stale events are dropped
    Role role_ = Role::Static;
    Component* body_ = nullptr;  // the Rigidbody or CharacterCapsule it moves with
    bool sleeping_ = false;      // a dynamic body that was asleep at its last write-back
    Applied applied_;
    uint64_t appliedStamp_ = 0;  // the node's change stamp when applied_ was last brought up to date
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
};

}  // namespace engine
