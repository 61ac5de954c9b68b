#pragma once
#include "game/characters/CharacterBase.h"

namespace engine {
class CharacterCapsule;
}
namespace Orvel::Actions::Movement {
class PlayerMovement;
}

// The player's character: couples the character to the joystick mover and drops the bomb
// when the stick is let go.
class PlayerControl : public CharacterBase {
public:
    void OnStart() override;
    void OnUpdate() override;
    void EnableCharacter() override;
    void DisableCharacter() override;
    void OnGameEnd(bool isWin) override;

protected:
    bool IsPlaying() const override;

private:
    engine::Ref<Orvel::Actions::Movement::PlayerMovement> _movement;
    engine::Ref<engine::CharacterCapsule> _controller;
};
