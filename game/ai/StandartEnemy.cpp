#include "game/ai/StandartEnemy.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/VectorMath.h"

void StandartEnemy::OnStart() { _agent = GetComponent<engine::NavMeshAgent>(); }

void StandartEnemy::SetAgentEnabled(bool enabled) {
    if (_agent) _agent->SetEnabled(enabled);
}

void StandartEnemy::EnableCharacter() {
    if (isEnd) return;
    CharacterBase::EnableCharacter();
    isCharacterEnabled = true;
    SetAgentEnabled(true);
}

void StandartEnemy::DisableCharacter() {
    CharacterBase::DisableCharacter();
    engine::LogLine("disabled");
    isCharacterEnabled = false;
    SetAgentEnabled(false);
}

void StandartEnemy::OnGameEnd(bool isWin) {
    CharacterBase::OnGameEnd(isWin);
    // isWin tells whether the player won: the opponent then lost.
    Trigger(isWin ? "Failed" : "Victory");
    isEnd = true;
}

void StandartEnemy::OnUpdate() {
    if (engine::Input::KeyDown(GetScene(), pausePlayKeyCode)) {
        if (isCharacterEnabled)
            DisableCharacter();
        else
            EnableCharacter();
    }
    if (!isCharacterEnabled) return;
    const bool moving = _agent && !VectorMath::IsZero(_agent->Velocity());
    SetSpeed(moving ? 1.0f : 0.0f);
}

void StandartEnemy::Reflect(engine::Fields& f) {
    CharacterBase::Reflect(f);
    f.Field("pausePlayKeyCode", pausePlayKeyCode);
}
