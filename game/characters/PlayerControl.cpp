/*
 * Ties the shared character logic to the capsule and the joystick mover, switching both together.
 * The mover's own activation is the only record of being in play, so a hit must ask IsPlaying
 * before it disables anything.
 */
#include "game/characters/PlayerControl.h"

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/bombs/Bomb.h"
#include "game/bricks/BrickCollecter.h"
#include "game/movement/PlayerMovement.h"

void PlayerControl::OnStart() {
    _movement = GetComponent<Orvel::Actions::Movement::PlayerMovement>();
    _controller = GetComponent<engine::CharacterCapsule>();
    if (_bomb) _bomb->isPlayerBomb = true;
    if (_collector) _collector->isPlayer = true;
}

void PlayerControl::OnUpdate() {
    CharacterBase::OnUpdate();
    // In this order, so the release test (which records the stick) is skipped near a boat.
    if (!isNearBoat && _movement && _movement->CheckIsReleased() && _bomb && _bomb->CanDrop()) DropAnimation();
}

bool PlayerControl::IsPlaying() const { return _movement && _movement->Activated(); }

void PlayerControl::EnableCharacter() {
    // Any enable or disable cancels a pending return from a hit; HitReact sets the flag again
    // after its own disable.
    _stoppedByHit = false;
    if (_controller) _controller->SetEnabled(true);
    if (_movement) _movement->StartAction();
}

void PlayerControl::DisableCharacter() {
    _stoppedByHit = false;
    if (_controller) _controller->SetEnabled(false);
    if (_movement) _movement->CancelAction();
}

void PlayerControl::OnGameEnd(bool isWin) {
    // The base call then stops the character through the override above.
    Trigger(isWin ? "Victory" : "Failed");
    CharacterBase::OnGameEnd(isWin);
}
