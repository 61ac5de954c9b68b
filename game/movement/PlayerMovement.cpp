/*
 * Turns the joystick reading into a MoveTo direction each frame and blends the character's turn
 * toward it. Walking and release detection read the same joystick reference, and a missing
 * joystick reads as a centred stick.
 */
#include "game/movement/PlayerMovement.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "game/core/VectorMath.h"

namespace Orvel::Actions::Movement {

void PlayerMovement::OnStart() {
    joystick = GetScene().FindComponent<engine::Joystick>(true);
    // Replaces the animator the base looked up among the children.
    _animator = GetComponent<engine::Animator>();
}

void PlayerMovement::OnUpdate() {
    CharacterControllerMovementBase::OnUpdate();
    CalculateMovement();
    SetGravity();
}

glm::vec2 PlayerMovement::ReadStick() const {
    return joystick ? glm::vec2(joystick->Horizontal(), joystick->Vertical()) : glm::vec2(0.0f);
}

void PlayerMovement::CalculateMovement() {
    const glm::vec2 input = ReadStick();
    // With input off or the action cancelled MoveTo is not called, so gravity and impact do not
    // move the capsule either.
    if (canUseInputs_ && Activated()) MoveTo(glm::vec3(input.x, 0.0f, input.y));
}

void PlayerMovement::Rotate(glm::vec3 data) {
    const glm::vec3 look(data.x, 0.0f, data.z);
    const glm::quat wanted = VectorMath::LookRotation(look);
    const glm::quat next = VectorMath::Lerp(transformInterpolater.oldQuaternion, wanted,
                                            transformInterpolater.quaternionLerpCoefficient);
    // The rotation before this change, so a steady turn advances every second frame.
    transformInterpolater.oldQuaternion = Node().Rotation();
    Node().SetRotation(next);
}

void PlayerMovement::StartAction() {
    CharacterControllerMovementBase::StartAction();
    // A push from before the start must not count as a release.
    lastInputVal = glm::vec2(0.0f);
    if (!joystick) joystick = GetScene().FindComponent<engine::Joystick>(false);
}

// Each call stores its reading for the next, so call it once per frame: (0.5, 0) followed by (0,
// 0) gives true, and a second call in that same frame gives false.
bool PlayerMovement::CheckIsReleased() {
    if (!Activated()) return false;
    const glm::vec2 input = ReadStick();
    const bool released = !VectorMath::IsZero(glm::vec3(lastInputVal, 0.0f)) && VectorMath::IsZero(glm::vec3(input, 0.0f));
    lastInputVal = input;
    return released;
}

}  // namespace Orvel::Actions::Movement
