#include "game/ai/RouteEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/ai/EnemyController.h"
#include "game/movement/ActionController.h"
#include "game/movement/EnemyMovement.h"

namespace {
// Moving less than this (squared, per frame) is standing: 0.06 units a second.
constexpr float StillSqr = 1e-6f;
}  // namespace

void RouteEnemy::OnStart() {
    _movement = GetComponent<EnemyMovement>();
    _controller = GetComponent<EnemyController>();
    _actions = GetComponent<Orvel::Controllers::Playables::ActionController>();
    _capsule = GetComponent<engine::CharacterCapsule>();
    if (!_movement) return;
    // The controller plans on the mover's match loop and stage.
    if (!_movement->gameLoopManager) _movement->gameLoopManager = _manager;
    OnStageChange.Add([mover = _movement](CharacterBase& character) {
        if (mover) mover->stageID = character.stageID;
    });
}

void RouteEnemy::OnUpdate() {
    CharacterBase::OnUpdate();
    const glm::vec3 now = Node().Position();
    const glm::vec2 step(now.x - lastPosition.x, now.z - lastPosition.z);
    lastPosition = now;
    if (isCharacterEnabled) SetSpeed(glm::dot(step, step) > StillSqr ? 1.0f : 0.0f);
}

void RouteEnemy::EnableCharacter() {
    if (isEnd) return;
    CharacterBase::EnableCharacter();
    isCharacterEnabled = true;
    _stoppedByHit = false;
    if (_controller) _controller->SetEnabled(true);
    if (_actions) _actions->StartAction(Orvel::Core::ActionType::FreeMovement);
}

void RouteEnemy::DisableCharacter() {
    CharacterBase::DisableCharacter();
    isCharacterEnabled = false;
    _stoppedByHit = false;
    // The controller first, so none of its routines starts the mover again.
    if (_controller) _controller->SetEnabled(false);
    if (_actions) _actions->CancellAllActions();
    // The controller's own routines start and stop the mover behind the framework's back.
    if (_movement && _movement->Activated()) _movement->CancelAction();
    // Off, so gravity does not pull a stopped character (one riding a boat) through the floor.
    if (_capsule) _capsule->SetEnabled(false);
}

void RouteEnemy::OnGameEnd(bool isWin) {
    CharacterBase::OnGameEnd(isWin);
    // isWin tells whether the player won: the opponent then lost.
    Trigger(isWin ? "Failed" : "Victory");
    isEnd = true;
}
