#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/GameColors.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine
class CharacterBase;

// A boat at a stage's shore that carries its owner to the next stage. Its model
// (`boatObject`) has one child group per colour in colour order; a group's children are its
// brick slots and, last, the finishing piece. The model, not the component's node, sails.
//
// Here: ownership, the score per colour, the sail (owner jumps on, the model moves to
// `endPoint` in `_boatTransitionTime` seconds turning in the last quarter, the owner jumps off
// at `endPointPlayer`) and the match loop's sail without bricks (MoveManual).
// Not here yet: delivering bricks (AddBrickToBoat, ConstructBrick), which comes with the bricks.
class Boat : public engine::Component {
public:
    // The character the boat belongs to. (It hides Component::Owner; the boat's scene object
    // is Node().Owner().)
    CharacterBase* Owner() const { return _owner.Get(); }
    float BrickConstructionTime() const { return brickConstructionTime; }
    bool IsConstructing() const { return isConstructing; }

    // How far the boat is built in that colour: its group's shown pieces minus the others'.
    int GetSuccessRate(int _playerColorIndex) const;
    // Sends a just-completed boat on its way.
    void ToTheEnd();
    // After 3 s, sails the boat with `character` as owner, shown complete in its colour.
    engine::Routine MoveManual(engine::Ref<CharacterBase> character);

    void OnStart() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine MoveBoat();
    static int ActiveChildCount(const engine::Transform& ts);
    engine::Transform* Group(int colorIndex) const;

    int _boatBricksCount = 0;
    GameColors _ownerColor = GameColors::Gray;
    engine::Ref<engine::Transform> boatObject;
    float _boatTransitionTime = 5.0f;
    engine::Ref<engine::ParticleSystem> _constructParticle;
    engine::Ref<engine::Transform> endPoint;
    engine::Ref<engine::Transform> endPointPlayer;
    engine::Ref<engine::GameObject> boatPreview;
    engine::Ref<engine::GameObject> dock;
    engine::Ref<CharacterBase> _owner;
    bool isConstructing = false;
    std::vector<engine::Ref<engine::GameObject>> fx;
    float brickConstructionTime = 2.0f;
    std::vector<engine::Ref<engine::Collider>> borders;
};
