#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/IExplosible.h"

namespace engine {
class Collider;
class ParticleSystem;
}
class Brick;
class CrateManager;

// A crate on a stage, where bricks come from. It holds a fixed set of bricks that rest in it
// as their home. Hidden when built; shown by its manager, it reveals its bricks half a second
// later and can then be burst by a blast, which throws them out in the bomb's colour and hides
// the crate. It is available for showing again once it has counted as many homecomings of
// its bricks as it has bricks.
class BrickCrate : public engine::Component, public IExplosible {
public:
    engine::Ref<CrateManager> Manager;  // set when the crate is built
    int currBrickCount = 0;             // homecomings since it was built or last burst
    bool isSpawned = false;             // its bricks are shown and it can be burst
    int stageID = -1;                   // set when the crate is built

    bool IsUsable() const;
    // Sends home the loose real bricks lying where the crate is about to appear.
    void CheckBricksOnPlace();
    // The burst, once the bricks are shown; a spawning or hidden crate ignores blasts.
    void Explode(glm::vec3 explosionCenter, float explosionForce, float radius, GameColors color) override;

    const std::vector<engine::Ref<Brick>>& Bricks() const { return _bricks; }

    void OnStart() override;
    void OnEnable() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Routine SpawnEffect();
    void RestartSpawnEffect();
    void ActivatePieces(bool isActive);
    void BrickReturn();

    std::vector<engine::Ref<Brick>> _bricks;
    float brickScaleMultiplier = 0.5f;
    engine::Ref<engine::Collider> _collider;
    engine::RoutineHandle _spawnEffect;  // the one running, so a second start replaces it
    // The boards of the crate flying apart. It leaves the crate at the first burst, so hiding
    // the crate does not clear it, and plays wherever the crate bursts.
    engine::Ref<engine::ParticleSystem> burstFX;
    glm::vec3 burstOffset_{0.0f};  // where in the crate the boards fly from
};
