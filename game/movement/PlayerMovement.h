#pragma once
#include <glm/glm.hpp>

#include "game/movement/CharacterControllerMovementBase.h"
#include "game/movement/IInputReceiver.h"

namespace engine {
class Joystick;
}

namespace Orvel::Actions::Movement {

// The player's mover: walks the capsule along the on-screen stick (horizontal to world x,
// vertical to world z, unnormalised, so half a push walks half as fast), turns the character
// toward its way, and tells the character when the stick has just been let go.
class PlayerMovement : public CharacterControllerMovementBase, public IInputReceiver {
public:
    void OnStart() override;
    void OnUpdate() override;
    void CalculateMovement() override;
    void StartAction() override;

    // True exactly in the frame the stick comes back to rest after being pushed.
    bool CheckIsReleased();

    bool canUseInputs() const override { return canUseInputs_; }
    void setCanUseInputs(bool value) override { canUseInputs_ = value; }

protected:
    void Rotate(glm::vec3 data) override;

private:
    glm::vec2 ReadStick() const;

    engine::Ref<engine::Joystick> joystick;
    bool canUseInputs_ = true;
    glm::vec2 lastInputVal{0.0f};
};

}  // namespace Orvel::Actions::Movement
