/*
 * Gives the brick one bounce and then a timed way home. The first ground contact reflects the
 * velocity and makes the collider a trigger, so the next entry into ground or boat arrives in
 * OnTriggerEnter, which schedules the return.
 */
#include "game/bricks/FakeBrick.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Tags.h"
#include "game/core/VectorMath.h"

namespace {
// Seconds from entering the ground (or a boat) until the brick is home.
constexpr float ReturnDelay = 0.25f;
// The one bounce leaves a little faster than the brick came in.
constexpr float BounceGain = 1.1f;
}  // namespace

void FakeBrick::OnCreate() {
    // The base call comes first because it finds the collider used below.
    Brick::OnCreate();
    _isCollectible = false;
    if (_collider) _collider->isTrigger = false;
}

void FakeBrick::OnTriggerEnter(engine::Collider& other) {
    Brick::OnTriggerEnter(other);
    if (!other.CompareTag(Tags::Ground) && !other.CompareTag(Tags::Boat)) return;
    Invoke("ResetParent", ReturnDelay);
    if (fx) fx->Play();
}

void FakeBrick::OnContactBegin(const engine::Contact& contact) {
    if (!contact.otherCollider->CompareTag(Tags::Ground) || isJumped || contact.points.empty()) return;
    engine::LogLine("jumped");
    if (_rigidbody) {
        const glm::vec3 v = _rigidbody->Velocity();
        // With a normal of (0, 1, 0), a velocity of (2, -5, 0) leaves as (2.2, 5.5, 0).
        _rigidbody->SetVelocity(VectorMath::Reflect(v, contact.points[0].normal) * BounceGain);
    }
    if (_collider) _collider->isTrigger = true;
}

void FakeBrick::OnContactEnd(const engine::Contact& contact) {
    if (contact.otherCollider->CompareTag(Tags::Ground)) isJumped = true;
}

void FakeBrick::Reflect(engine::Fields& f) {
    Brick::Reflect(f);
    f.Field("fx", fx);
}
