#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/GameColors.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Transform;
class UIImage;
}  // namespace engine
class Boat;
class BrickCrate;
class CharacterBase;
class GameLoopManager;
class Stage;

// Shows the player the way, over the game screen: an arrow from the player to its boat while
// it carries bricks, markers at the screen's edge for that boat and for the nearest crate or
// loose bricks of its colour while they are off the screen, a glow in the player's colour
// under its boat's ghost, and while the stick is held with a crate within the bomb's reach, a ring on the
// ground as wide as the blast.
//
// Its boat is the free boat of its stage it has started (the most of its pieces), else the
// best free boat. It only looks: it sits on an object of the game panel, builds its parts when
// it first runs, in every run alike, and updates them only in a scene that is drawn.
class Guidance : public engine::Component {
public:
    // The boat the player should build on `stage`, or none.
    static Boat* PlayerBoat(const Stage& stage, GameColors color);

    // The player and its boat as this frame sees them; the tutorial points with them too.
    CharacterBase* Player() const { return player_.Get(); }
    Boat* TargetBoat() const { return boat_.Get(); }
    // The nearest crate shown on the player's stage, or the nearest loose brick of its
    // colour when one is nearer; none when there is neither.
    engine::Transform* NearestBricks() const { return bricks_.Get(); }
    // The nearest loose brick of the player's colour on its stage, or none.
    engine::Transform* NearestLooseBrick() const { return looseBrick_.Get(); }
    // Whether a bomb dropped now would reach a crate.
    bool CrateInReach() const { return inReach_; }

    void OnLateUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    void Build();
    void FindTargets();
    void UpdateGhost();
    void UpdateReach();

    engine::Ref<GameLoopManager> _loop;
    float arrowLead = 80.0f;  // points from the player to the arrow, toward its boat

    bool built_ = false;
    engine::Ref<CharacterBase> player_;
    engine::Ref<Boat> boat_;
    engine::Ref<engine::Transform> bricks_;
    engine::Ref<engine::Transform> looseBrick_;
    bool inReach_ = false;
    std::vector<engine::Ref<BrickCrate>> crates_;
    engine::Ref<engine::UIImage> arrow_;
    engine::Ref<engine::UIImage> boatMarker_;
    engine::Ref<engine::UIImage> bricksMarker_;
    engine::Ref<engine::MeshRenderer> reach_;
    engine::Ref<engine::MeshRenderer> glow_;  // under the ghost of the player's boat
};
