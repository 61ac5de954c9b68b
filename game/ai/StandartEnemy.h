#pragma once
#include "engine/input/KeyCode.h"
#include "game/characters/CharacterBase.h"

namespace engine {
class NavMeshAgent;
}

// A computer opponent: a character on a navigation agent. Its pause key switches it off and
// on; the end of the match stops it for good.
//
// Not here yet: the state machine that walks it between crates, bomb, bricks and boat, the
// hostile-bomb check, the hit reaction's switch to collecting and the state set after a boat
// trip. Until they come the opponent stands where it was put, and only the match loop's sail
// moves it on.
class StandartEnemy : public CharacterBase {
public:
    bool isCharacterEnabled = false;
    bool isEnd = false;  // once set, the opponent cannot be enabled again
    engine::KeyCode pausePlayKeyCode = engine::KeyCode::None;

    void EnableCharacter() override;
    void DisableCharacter() override;
    void OnGameEnd(bool isWin) override;

    void OnStart() override;
    // Replaces the character's step, so opponents have no fall check.
    void OnUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    void SetAgentEnabled(bool enabled);

    engine::Ref<engine::NavMeshAgent> _agent;
};
