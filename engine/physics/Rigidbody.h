#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

class btRigidBody;

namespace engine {

class Collider;

enum class ForceMode {
    Force,           // continuous, over the next step, divided by mass
    Acceleration,    // continuous, over the next step, mass ignored
    Impulse,         // at once, divided by mass
    VelocityChange,  // at once, mass ignored
};

// A body simulated by the world. Its shape is the first collider on its own object (see
// Collider); without an enabled collider it is not simulated and only keeps its velocity.
// A kinematic body is moved by its node alone (a move is a teleport) and pushes dynamic ones.
// The authored fields may change at run time: the body's own operations and the next step
// apply them.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;  // radians per second about each world axis
    void SetAngularVelocity(const glm::vec3& velocity);
    // The world position of the body's centre (its shape's centre).
    glm::vec3 Position() const;
    bool IsSleeping() const;
    void WakeUp();

    // Pushes through the body's centre. Ignored on a kinematic body.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // A blast at `explosionCenter`. With d the distance from the centre to the body's centre:
    //   nothing when radius > 0 and d > radius;
    //   magnitude  = force * (1 - d / radius), or force when radius <= 0;
    //   direction  = normalise(body centre - (explosionCenter - (0, upwardsModifier, 0))),
    //                straight up when that is the zero vector;
    //   AddForce(direction * magnitude, mode).
    // Lowering the centre by upwardsModifier tilts the push upwards, so bodies beside the blast
    // are lifted as well as thrown outwards.
    void AddExplosionForce(float force, const glm::vec3& explosionCenter, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

private:
    friend class PhysicsWorld;
    friend class Collider;

    btRigidBody* Body() const;
    // Pushes authored values that changed (or all of them) into the body.
    void ApplySettings(bool force = false);
    bool SettingsApplied() const {
        return mass == appliedMass_ && isKinematic == appliedKinematic_ && useGravity == appliedGravity_;
    }
    // Sets mass, flags and gravity on the body while it is out of the Bullet world.
    void Configure();
    // `collider`'s Bullet object becomes this body, or stops being it.
    void Attach(Collider& collider);
    void Detach();

    bool live_ = false;                 // between OnEnable and OnDisable
    Collider* bodyCollider_ = nullptr;  // the collider whose Bullet object is this body
    glm::vec3 velocity_{0.0f};          // kept while there is no body
    glm::vec3 angularVelocity_{0.0f};
    float appliedMass_ = -1.0f;
    bool appliedKinematic_ = false;
    bool appliedGravity_ = true;
};

}  // namespace engine
