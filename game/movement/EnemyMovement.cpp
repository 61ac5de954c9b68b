#include "game/movement/EnemyMovement.h"

#include "engine/core/GameObject.h"
#include "game/ai/EnemyController.h"
#include "game/core/VectorMath.h"

void EnemyMovement::OnUpdate() {
    CharacterControllerMovementBase::OnUpdate();
    CalculateMovement();
    SetGravity();
}

void EnemyMovement::CalculateMovement() {
    // Following without a target stands still, as with following off: there is nowhere to go.
    if (!Activated() || !followTarget || !targetTr) {
        MoveTo(glm::vec3(0.0f));
        return;
    }
    MoveTo(targetTr->Position() - Node().Position());
    if (glm::distance(targetTr->Position(), Node().Position()) < reachDistance && OnTargetReached.Count() > 0)
        OnTargetReached.Raise(*targetTr, *this);
}

void EnemyMovement::Rotate(glm::vec3 data) {
    if (!Activated()) return;
    const glm::vec3 look(data.x, 0.0f, data.z);
    // Straight up or down has no heading to turn to.
    if (VectorMath::IsZero(look)) return;
    Node().SetRotation(VectorMath::LookRotation(look));
}

engine::Routine EnemyMovement::JumpOn(engine::Ref<engine::Transform> boat) {
    if (auto* controller = GetComponent<EnemyController>()) controller->SetEnabled(false);
    return CharacterControllerMovementBase::JumpOn(boat);
}

engine::Routine EnemyMovement::JumpOff() {
    // At once, while the jump has not begun: the controller waits for the mover to be active.
    if (auto* controller = GetComponent<EnemyController>()) controller->SetEnabled(true);
    return CharacterControllerMovementBase::JumpOff();
}

void EnemyMovement::Reflect(engine::Fields& f) {
    CharacterControllerMovementBase::Reflect(f);
    f.Field("followTarget", followTarget);
    f.Field("reachDistance", reachDistance, {.min = 0});
}
