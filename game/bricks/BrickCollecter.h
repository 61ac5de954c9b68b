#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/TriggerListener.h"
#include "game/core/GameColors.h"
#include "game/core/IExplosible.h"

namespace engine {
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine
class Brick;
class CharacterBase;

// The brick stack on a character's back. It holds the character's colour and, on its first
// frame, tints the character's body and bomb with it; it picks up the loose bricks of that
// colour (and landed grey ones) that the character runs into, hands the top brick to an
// unowned, idle boat the character stands at, and throws every brick off, grey, when another
// colour's bomb goes off nearby. The stacked bricks are the children of `_brickContainer`,
// in order of arrival; the stack keeps no list of its own.
class BrickCollecter : public engine::Component, public IExplosible, public engine::TriggerListener {
public:
    GameColors playerGameColor = GameColors::Red;
    engine::Ref<CharacterBase> _character;  // set by the character on its creation
    engine::Ref<engine::SkinnedMeshRenderer> characterSkin;
    bool isPlayer = false;  // set by the player's character on its first frame

    engine::Transform* BrickContainer() const { return _brickContainer.Get(); }
    int BrickCount() const;
    GameColors PlayerGameColor() const { return playerGameColor; }
    // Only the colour: the tint follows on the first frame, so call it before that.
    void SetColor(GameColors _gameColor) { playerGameColor = _gameColor; }

    // Another colour's blast scatters the whole stack grey around the character and hits it.
    void Explode(glm::vec3 explosionCenter, float explosionForce, float radius, GameColors bombColor) override;

    void OnStart() override;
    // The pickup: a collectible loose brick of the stack's colour, or grey.
    void OnTriggerEnter(engine::Collider& other) override;
    // The delivery: the top brick to a boat that has no owner and is not building.
    void OnTriggerStay(engine::Collider& other) override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine AddBrickToPlayer(engine::Ref<Brick> newBrick);

    engine::Ref<engine::Transform> _brickContainer;
    float _brickOffset = 1.0f;
};
