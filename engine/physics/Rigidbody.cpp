/*
 * Ties a component's mass, mode, gravity and velocities to the Bullet body that a collider holds.
 * While bodyCollider_ is set, motion is read from and written to that body; otherwise the stored
 * velocities stand in, which Attach hands to the body and Detach takes back. Enabling and
 * disabling only ask the world to rebuild the colliders below the node. Changed fields reach
 * Bullet through ApplySettings, which the velocity setters and AddForce call first, so that each
 * acts under the current mass and mode.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Bullet reads mass 0 as "static"; a dynamic body always weighs something.
constexpr float minimumMass = 1e-4f;
}  // namespace

void Rigidbody::Reflect(Fields& f) {
    f.Field("mass", mass, {.min = 0});
    f.Field("isKinematic", isKinematic);
    f.Field("useGravity", useGravity);
}

void Rigidbody::OnEnable() {
    // Set before the rebuild, so whatever reads it during the rebuild sees the new state.
    live_ = true;
    GetScene().System<PhysicsWorld>().RebuildBelow(Node());
}

void Rigidbody::OnDisable() {
    live_ = false;
    // In a scene that has no physics world, disabling just clears live_.
    if (auto* world = GetScene().FindSystem<PhysicsWorld>()) world->RebuildBelow(Node());
}

// Null while no collider is attached. The cast relies on the attached collider's object being a
// btRigidBody.
btRigidBody* Rigidbody::Body() const {
    return bodyCollider_ ? static_cast<btRigidBody*>(bodyCollider_->object_.get()) : nullptr;
}

void Rigidbody::Attach(Collider& collider) {
    // Comes first because Configure and Body() both go through this pointer.
    bodyCollider_ = &collider;
    Configure();
    Body()->setLinearVelocity(ToBt(velocity_));
    Body()->setAngularVelocity(ToBt(angularVelocity_));
}

void Rigidbody::Detach() {
    // Both velocities must be read before the pointer is cleared, since Body() returns null
    // afterwards.
    velocity_ = ToGlm(Body()->getLinearVelocity());
    angularVelocity_ = ToGlm(Body()->getAngularVelocity());
    bodyCollider_ = nullptr;
}

void Rigidbody::Configure() {
    btRigidBody& body = *Body();
    // Clears both mode bits and keeps the others, so a switch between kinematic and dynamic leaves
    // nothing of the old mode.
    const int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (isKinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // setMassProps(0) marks the body static; kinematic is what it is.
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Code places a kinematic body; it keeps no velocity of its own to resume with later.
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        // Allowed to sleep while nothing moves it (the world wakes it when its node moves), so
        // the bodies resting on it can sleep too.
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    } else {
        const float m = std::max(mass, minimumMass);
        btVector3 inertia(0, 0, 0);
        // Inertia depends on both shape and mass, so it is worked out again whenever either
        // setting pass runs.
        body.getCollisionShape()->calculateLocalInertia(m, inertia);
        body.setCollisionFlags(flags);
        body.setMassProps(m, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    // Without this flag Bullet gives a dynamic body the world's gravity when it is added,
    // overriding the zero set below.
    body.setFlags(useGravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                             : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet stores gravity as a force, acceleration times mass, so the mass has to be set before
    // this.
    body.setGravity(useGravity ? ToBt(bodyCollider_->world_->Gravity()) : btVector3(0, 0, 0));
    body.updateInertiaTensor();
    bodyCollider_->role_ = isKinematic ? Collider::Role::Kinematic : Collider::Role::Dynamic;
    // Records the authored mass, not the raised one; otherwise a mass of 0 would never compare as
    // applied and would be pushed again on every call.
    appliedMass_ = mass;
    appliedKinematic_ = isKinematic;
    appliedGravity_ = useGravity;
}

void Rigidbody::ApplySettings(bool force) {
    // Nothing is lost without a body: Attach runs Configure with the values of that moment.
    if (!bodyCollider_) return;
    if (!force && SettingsApplied()) return;
    // Out and back in, so Bullet files the body again as kinematic or dynamic and re-filters its pairs.
    PhysicsWorld& world = *bodyCollider_->world_;
    world.RemoveFromBullet(*bodyCollider_);
    Configure();
    world.AddToBullet(*bodyCollider_);
}

glm::vec3 Rigidbody::Velocity() const {
    if (btRigidBody* body = Body()) return ToGlm(body->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    ApplySettings();
    btRigidBody* body = Body();
    if (!body) {
        velocity_ = velocity;
    } else if (!isKinematic) {
        body->setLinearVelocity(ToBt(velocity));
        // A sleeping body is not moved by the step, so the new velocity needs the body awake.
        body->activate(true);
    }
}

glm::vec3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* body = Body()) return ToGlm(body->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& velocity) {
    ApplySettings();
    btRigidBody* body = Body();
    if (!body) {
        angularVelocity_ = velocity;
    } else if (!isKinematic) {
        body->setAngularVelocity(ToBt(velocity));
        body->activate(true);
    }
}

glm::vec3 Rigidbody::Position() const {
    if (btRigidBody* body = Body()) return ToGlm(body->getWorldTransform().getOrigin());
    return Node().Position();
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* body = Body();
    // A body that is not simulated reports false, not asleep.
    return body && !body->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* body = Body()) body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    ApplySettings();
    btRigidBody* body = Body();
    if (!body) {
        // Not simulated now: an instant push still changes the velocity it will start with.
        if (mode == ForceMode::VelocityChange) velocity_ += force;
        // An impulse of 10 on a mass of 2 adds 5 to the stored velocity. Force and Acceleration
        // are dropped here, as there is no step for them to act over.
        if (mode == ForceMode::Impulse) velocity_ += force / std::max(mass, minimumMass);
        return;
    }
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Dividing by the inverse mass multiplies by the mass, which Bullet divides out again:
            // 3 on a mass of 2 becomes a force of 6. The inverse is not zero, since kinematic
            // bodies have returned and Configure keeps a minimum mass.
            body->applyCentralForce(ToBt(force) / body->getInvMass());
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body->setLinearVelocity(body->getLinearVelocity() + ToBt(force));
            break;
    }
    body->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& explosionCenter, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const glm::vec3 center = Position();
    const float distance = glm::length(center - explosionCenter);
    if (radius > 0.0f && distance > radius) return;
    // Fades linearly from the true centre, not the lowered one: force 100, radius 10 and distance
    // 4 give 60, and distance 10 gives 0.
    const float magnitude = radius > 0.0f ? force * (1.0f - distance / radius) : force;
    // With the blast at the origin, the body at (3, 0, 0) and a modifier of 4, this is (3, 4, 0),
    // so the direction is (0.6, 0.8, 0).
    const glm::vec3 away = center - (explosionCenter - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float length = glm::length(away);
    const glm::vec3 direction = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * magnitude, mode);
}

}  // namespace engine
