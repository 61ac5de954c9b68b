#pragma once
#include <array>
#include <cstdint>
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
class Brick;
class CharacterBase;

// A boat at a stage's shore that carries its owner to the next stage. Its model
// (`boatObject`) has one child group per colour in colour order; a group's children are its
// brick slots and, last, the finishing piece. The model, not the component's node, sails.
//
// A delivered brick flies to the first free slot of its colour's group and shows that slot's
// piece; the same delivery knocks the first shown piece out of every other group. When a group
// is full the boat belongs to its deliverer: the finishing piece shows, the owner jumps on, the
// model sails to `endPoint` in `_boatTransitionTime` seconds (turning in the last quarter) and
// the owner jumps off at `endPointPlayer`, on the next stage. The match loop can also sail a
// boat with an opponent aboard and no bricks (MoveManual).
class Boat : public engine::Component {
public:
    // The character the boat belongs to. (It hides Component::Owner; the boat's scene object
    // is Node().Owner().)
    CharacterBase* Owner() const { return _owner.Get(); }
    float BrickConstructionTime() const { return brickConstructionTime; }
    bool IsConstructing() const { return isConstructing; }
    // The model that sails: one child group per colour, whose children are its pieces.
    const engine::Transform* Model() const { return boatObject.Get(); }

    // Delivers one brick, started by the deliverer's stack on its own component while the boat
    // has no owner and is not building. Everything up to the brick's flight happens at once.
    engine::Routine AddBrickToBoat(engine::Ref<Brick> brick, engine::Ref<CharacterBase> character);
    // How far the boat is built in that colour: its group's shown pieces minus the others'.
    int GetSuccessRate(int _playerColorIndex) const;
    // Brick slots per colour group: the bricks of one colour that complete the boat.
    int SlotCount() const { return _boatBricksCount + 1; }
    // The slots of a colour's group that show their piece (the finishing piece not counted).
    int PiecesPlaced(int colorIndex) const;
    // While the boat carries its owner to the next stage: how far along, 0 at the shore and
    // 1 at the end of the sail (until the owner has jumped off). Negative otherwise.
    float SailProgress() const { return _sailProgress; }
    // Sends a just-completed boat on its way.
    void ToTheEnd();
    // After 3 s, sails the boat with `character` as owner, shown complete in its colour, if
    // the trip is still valid then (see CanSailManual).
    engine::Routine MoveManual(engine::Ref<CharacterBase> character);
    // The same sail at once, when valid; false (and nothing done) otherwise.
    bool SailManual(engine::Ref<CharacterBase> character);
    // Free for a trip without bricks: no owner, no delivery under way, and `character` could
    // ride it (CanCarry).
    bool CanSailManual(const CharacterBase& character) const;
    // Whether `character` may take a trip on this boat: it is on no other trip and stands on
    // the boat's stage (when the boat knows it).
    bool CanCarry(const CharacterBase& character) const;
    // The ghost of the finished boat, shown until it is complete.
    engine::GameObject* Preview() const { return boatPreview.Get(); }
    // The stage whose shore the boat lies at; set by the match loop, -1 until then.
    void SetStageID(int stageID) { _stageID = stageID; }

    void OnStart() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine ConstructBrick(engine::Ref<Brick> brick, engine::Ref<engine::Transform> target);
    engine::Routine MoveBoat();
    // Takes the character as owner and shows the boat complete in its colour alone.
    void ShowManual(CharacterBase& character);
    // The group's last brick slot is shown: its colour has built the boat.
    bool IsComplete(const engine::Transform& group) const;
    void Complete(engine::Transform& group, engine::Ref<CharacterBase> character);
    static int ActiveChildCount(const engine::Transform& ts);
    int PlacedCount(const engine::Transform& group) const;
    // Each colour's pieces, placed and shown: the HUD and the boat choices ask many times a
    // frame, and they change only when some object's activity does.
    struct PieceCounts {
        uint64_t at = 0;
        std::array<int, 3> placed{}, shown{};
    };
    const PieceCounts& Counts() const;
    engine::Transform* Group(int colorIndex) const;
    // The group's first child, in order, that is (or is not) active in the scene.
    static engine::Transform* FirstChild(const engine::Transform& group, bool active);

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
    int _stageID = -1;
    float _sailProgress = -1.0f;
    mutable PieceCounts counts_;
};
