#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/GameColors.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The bomb a character carries on a node below it: laid with Drop, it burns down for
// `_countdown` seconds, blows, vanishes for 0.2 s and comes back to the character, where it
// recharges for `_cooldown` seconds and then tells the character (HasBomb(1), sent upwards).
//
// Not here yet: the blast reaches nothing (no overlap query, no IExplosible calls) and the
// ring, wick, splash, gauge and material effects are not driven; those come with the bombs.
class Bomb : public engine::Component {
public:
    GameColors PlayerColor = GameColors::Red;  // given by the owner's brick stack on its first frame
    bool isPlayerBomb = false;

    bool CanDrop() const { return _canDrop; }
    float Countdown() const { return _countdown; }
    // Lays the bomb at the world point and starts the countdown; ignored while not ready.
    void Drop(glm::vec3 pos);

    void OnStart() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine Boom();
    void Explode();
    engine::Routine StartCoolDown();

    float _radius = 4.0f;
    float _bombForce = 10.0f;
    float _cooldown = 3.0f;
    float _countdown = 2.0f;
    bool _canDrop = false;
    engine::Ref<engine::GameObject> meshObject;
    engine::Ref<engine::Transform> _parent;
    glm::vec3 _startPos{0.0f};
    glm::quat _startRot{1.0f, 0.0f, 0.0f, 0.0f};
};
