#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/movement/GravityHolder.h"
#include "game/movement/IAction.h"
#include "game/movement/IGravityHolder.h"
#include "game/movement/MovementBase.h"
#include "game/movement/MoverRoles.h"

namespace engine {
class Animator;
class CharacterCapsule;
class Transform;
}  // namespace engine
class GameLoopManager;

namespace Orvel::Actions::Movement {

// The movement law shared by the movers that walk a character capsule: each frame a direction
// becomes a displacement, plus the vertical speed gravity builds up in the air, plus a decaying
// impact; the capsule carries out the sum and the subclass turns the character. Also the
// mover's on/off switch (an action of kind FreeMovement), its animation cues and two jumps.
//
// Subclasses supply CalculateMovement (which calls MoveTo) and Rotate, and run their frame as
// base per-frame step, CalculateMovement, SetGravity.
class CharacterControllerMovementBase : public MovementBase,
                                        public IComplexMover,
                                        public IMover<glm::vec3, engine::CharacterCapsule>,
                                        public Orvel::Core::IAction,
                                        public IForcable,
                                        public IGravityHolder {
public:
    engine::Ref<GameLoopManager> gameLoopManager;  // read by the route-following opponent
    int stageID = 0;                               // grows by one with every jump off

    engine::CharacterCapsule* MovementComponent() const override { return movementComponent_.Get(); }
    Orvel::Core::ActionType Type() const override { return type_; }
    bool Activated() const override { return activated_; }

    void OnCreate() override;
    void OnUpdate() override;

    void CalculateMovement() override = 0;
    void MoveTo(glm::vec3 data) override;
    void StartAction() override;
    void CancelAction() override;
    virtual engine::Routine JumpOn(engine::Ref<engine::Transform> boat);
    virtual engine::Routine JumpOff();

    void AddImpact(glm::vec3 dir, float force) override;
    void SetGravityToZero() override { _gravityHolder.gravityCoefficient = 0.0f; }
    void JumpForward(float forwardStrength, float upStrength, float force);
    void dropAnimation();
    void Stumble();

    // The vertical speed and impact speed now, in units per second.
    float GravityCoefficient() const { return _gravityHolder.gravityCoefficient; }
    glm::vec3 Impact() const { return impact; }

    void Reflect(engine::Fields& f) override;

protected:
    virtual void Rotate(glm::vec3 data) = 0;
    virtual void EnableMovementComponent();
    // One frame's update of the vertical speed; after CalculateMovement.
    void SetGravity();

    glm::vec3 impact{0.0f};
    engine::Ref<engine::Animator> _animator;
    Orvel::Core::ActionType type_ = Orvel::Core::ActionType::FreeMovement;

private:
    Orvel::DataHolders::GravityHolder _gravityHolder;
    engine::Ref<engine::CharacterCapsule> movementComponent_;
    bool activated_ = false;
};

}  // namespace Orvel::Actions::Movement
