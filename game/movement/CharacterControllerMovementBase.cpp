/*
 * Moves a character capsule by the sum of three parts: the blended input displacement, the gravity
 * speed and the impact. OnUpdate fades the impact, MoveTo applies it, and SetGravity prepares the
 * vertical speed that the next MoveTo uses. Within MoveTo, a cancelled action loses only the input
 * part. The jumps bypass the capsule and write the node's position for about one second; JumpOn
 * cancels the action first and JumpOff starts it again at the end.
 */
#include "game/movement/CharacterControllerMovementBase.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/core/VectorMath.h"
#include "game/match/GameLoopManager.h"

namespace Orvel::Actions::Movement {

namespace {
// An impact slower than this (squared, units per second) is dropped: about 3.46 units/s.
constexpr float MinImpactSqr = 12.0f;
}  // namespace

void CharacterControllerMovementBase::OnCreate() {
    MovementBase::OnCreate();
    type_ = Orvel::Core::ActionType::FreeMovement;
    movementComponent_ = GetComponent<engine::CharacterCapsule>();
    _animator = GetComponentInChildren<engine::Animator>();
}

// Takes off a fraction of the impact equal to the frame time: at 0.02 s an impact of 10 drops to
// 9.8. The clamp makes a frame longer than a second end at zero instead of overshooting.
void CharacterControllerMovementBase::OnUpdate() {
    impact += (glm::vec3(0.0f) - impact) * VectorMath::Clamp01(Time().delta);
}

void CharacterControllerMovementBase::MoveTo(glm::vec3 data) {
    const float dt = Time().delta;
    const float mult = speedMultiplier * maxSpeed * dt * 60.0f;
    const glm::vec3 target = data * mult;
    glm::vec3 disp(0.0f);
    if (activated_) {
        const glm::vec3& old = transformInterpolater.oldVector;
        // OnCreate sets oldVector to zero; from there a weight of 0.25 passes on a quarter of the
        // target, and a weight of 0 gives no walking at all.
        disp = old + (target - old) * VectorMath::Clamp01(transformInterpolater.vectorLerpCoefficient);
    }
    const bool moving = !VectorMath::IsZero(disp);
    if (_animator) _animator->SetFloat("Speed", moving ? 1.0f : 0.0f);
    if (!VectorMath::IsZero(impact) && VectorMath::SqrMagnitude(impact) < MinImpactSqr) impact = glm::vec3(0.0f);
    engine::CharacterCapsule* capsule = movementComponent_.Get();
    if (capsule && capsule->Enabled())
        capsule->Move(disp + glm::vec3(0.0f, _gravityHolder.gravityCoefficient * dt, 0.0f) + impact * dt);
    if (moving) Rotate(target);
}

void CharacterControllerMovementBase::SetGravity() {
    const float dt = Time().delta;
    float& g = _gravityHolder.gravityCoefficient;
    engine::CharacterCapsule* capsule = movementComponent_.Get();
    // At dt = 0.02 a grounded speed of -5 eases to -4, while in the air each such frame subtracts
    // 0.5.
    if (capsule && capsule->IsGrounded())
        g += (0.0f - g) * VectorMath::Clamp01(dt * 10.0f);
    else
        g += dt * Orvel::DataHolders::GravityHolder::Gravity;
}

void CharacterControllerMovementBase::AddImpact(glm::vec3 dir, float force) {
    dir = VectorMath::Normalize(dir);
    // A downward push is mirrored upward: (0, -1, 0) with force 5 adds (0, 5, 0).
    if (dir.y < 0.0f) dir.y = -dir.y;
    impact += VectorMath::Normalize(dir) * force;
}

// AddImpact normalises the sum, so the strengths set only the direction: 3 forward and 4 up with
// force 10 give 6 and 8 on an upright character.
void CharacterControllerMovementBase::JumpForward(float forwardStrength, float upStrength, float force) {
    AddImpact(Node().Forward() * forwardStrength + Node().Up() * upStrength, force);
}

void CharacterControllerMovementBase::StartAction() {
    activated_ = true;
    EnableMovementComponent();
}

void CharacterControllerMovementBase::EnableMovementComponent() {
    if (engine::CharacterCapsule* capsule = movementComponent_.Get()) capsule->SetEnabled(true);
    impact = glm::vec3(0.0f);
    _gravityHolder.gravityCoefficient = 0.0f;
}

void CharacterControllerMovementBase::CancelAction() {
    activated_ = false;
    if (_animator) _animator->SetFloat("Speed", 0.0f);
}

void CharacterControllerMovementBase::dropAnimation() {
    if (!_animator) return;
    _animator->SetTrigger("PutDown");
    _animator->SetBool("HasBomb", false);
}

void CharacterControllerMovementBase::Stumble() {
    if (_animator) _animator->SetTrigger("Fall Dawn");
    CancelAction();
}

engine::Routine CharacterControllerMovementBase::JumpOn(engine::Ref<engine::Transform> boat) {
    CancelAction();
    engine::LogLine("jumpOn");
    if (_animator) _animator->SetTrigger("JumpTo");
    if (!boat) co_return;
    float animTime = 0.0f;
    // Taken once, so a boat that moves during the jump is only caught up with by the final snap to
    // its origin.
    const glm::vec3 targetPos = boat->Position() + boat->Up() * 0.5f;
    const glm::vec3 currentPos = Node().Position();
    const glm::vec3 dir = targetPos - currentPos;
    while (animTime < 1.0f) {
        Rotate(dir);
        Node().SetPosition(VectorMath::Lerp(currentPos, targetPos, animTime));
        animTime += Time().delta;
        co_await engine::EndOfFrame{};
    }
    // The boat may have been destroyed during the waits; the character then stays where the jump
    // left it.
    if (!boat) co_return;
    Node().SetParent(boat.Get());
    Node().SetLocalPosition(glm::vec3(0.0f));
}

engine::Routine CharacterControllerMovementBase::JumpOff() {
    if (_animator) _animator->SetTrigger("JumpTo");
    // Detached before the start and end points are read, so the boat's further motion does not
    // carry the character along.
    Node().SetParent(nullptr);
    float animTime = 0.0f;
    const glm::vec3 currentPos = Node().Position();
    const glm::vec3 targetPos = currentPos + Node().Forward() * 5.0f;
    while (animTime < 1.0f) {
        Node().SetPosition(VectorMath::Lerp(currentPos, targetPos, animTime));
        animTime += Time().delta;
        co_await engine::EndOfFrame{};
    }
    StartAction();
    ++stageID;
}

void CharacterControllerMovementBase::Reflect(engine::Fields& f) {
    MovementBase::Reflect(f);
    f.Field("gameLoopManager", gameLoopManager);
    f.Operation("dropAnimation", [this] { dropAnimation(); });
    f.Operation("Stumble", [this] { Stumble(); });
}

}  // namespace Orvel::Actions::Movement
