#pragma once
#include <glm/glm.hpp>

#include "game/characters/CharacterBase.h"

namespace engine {
class CharacterCapsule;
}
namespace Orvel::Controllers::Playables {
class ActionController;
}
class EnemyController;
class EnemyMovement;

// A computer opponent of the race that plays by an EnemyController on an EnemyMovement, as a
// level's opponent template may choose instead of the standard opponent. The match loop
// enables and disables it like every character: enabling switches the controller on and
// starts the mover through the object's action framework (ActionController, ActionSchduler);
// disabling switches the controller off, which ends its plan, and stops mover and capsule.
// Boat trips use the character's jumps, which land on the boat's landing point; the mover's
// stage id follows the character's. Like the player it falls out of the race at height 0.
class RouteEnemy : public CharacterBase {
public:
    bool isEnd = false;  // once set, the opponent cannot be enabled again
    bool isCharacterEnabled = false;

    void EnableCharacter() override;
    void DisableCharacter() override;
    void OnGameEnd(bool isWin) override;

    void OnStart() override;
    // The fall check, and "Speed" from how the character moved since the last frame: the
    // controller's walks run after the mover has set it for the frame.
    void OnUpdate() override;

protected:
    bool IsPlaying() const override { return isCharacterEnabled; }

private:
    engine::Ref<EnemyMovement> _movement;
    engine::Ref<EnemyController> _controller;
    engine::Ref<Orvel::Controllers::Playables::ActionController> _actions;
    engine::Ref<engine::CharacterCapsule> _capsule;
    glm::vec3 lastPosition{0.0f};
};
