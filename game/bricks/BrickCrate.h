#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
}
class CrateManager;

// A crate on a stage, where bricks come from: hidden when built, shown by its manager, and
// half a second after each showing it counts as spawned.
//
// Not here yet: the crate holds no bricks; showing them, the clearing query before a showing
// (CheckBricksOnPlace does nothing), the burst in a blast (the crate is not an IExplosible yet)
// and counting the bricks' homecomings come with the bricks.
class BrickCrate : public engine::Component {
public:
    engine::Ref<CrateManager> Manager;  // set when the crate is built
    int currBrickCount = 0;
    bool isSpawned = false;
    int stageID = -1;  // set when the crate is built

    bool IsUsable() const;
    void CheckBricksOnPlace();

    void OnStart() override;
    void OnEnable() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine SpawnEffect();
    void ActivatePieces(bool isActive);

    float brickScaleMultiplier = 0.5f;
    engine::Ref<engine::Collider> _collider;
};
