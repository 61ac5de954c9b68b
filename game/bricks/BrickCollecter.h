#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameColors.h"

namespace engine {
class Transform;
}
class CharacterBase;

// The brick stack on a character's back: holds the character's colour and, on its first
// frame, tints the character's body and bomb with it. The stacked bricks are the children of
// `_brickContainer`.
//
// Not here yet: picking up bricks, handing them to boats and scattering them in a blast
// (the stack is not an IExplosible yet); those come with the bricks.
class BrickCollecter : public engine::Component {
public:
    GameColors playerGameColor = GameColors::Red;
    engine::Ref<CharacterBase> _character;  // set by the character on its creation
    bool isPlayer = false;                  // set by the player's character on its first frame

    engine::Transform* BrickContainer() const { return _brickContainer.Get(); }
    int BrickCount() const;
    GameColors PlayerGameColor() const { return playerGameColor; }
    // Only the colour: the tint follows on the first frame, so call it before that.
    void SetColor(GameColors _gameColor) { playerGameColor = _gameColor; }

    void OnStart() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Transform> _brickContainer;
    float _brickOffset = 1.0f;
};
