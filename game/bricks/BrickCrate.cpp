#include "game/bricks/BrickCrate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/bricks/CrateManager.h"

namespace {
// Seconds from a showing until the crate's bricks appear.
constexpr float SpawnDelay = 0.5f;
// Bricks the crate holds; none until the bricks are in.
constexpr int BrickTotal = 0;
}  // namespace

bool BrickCrate::IsUsable() const { return currBrickCount == BrickTotal; }

void BrickCrate::CheckBricksOnPlace() {}

void BrickCrate::OnStart() { StartRoutine(SpawnEffect()); }

void BrickCrate::OnEnable() { StartRoutine(SpawnEffect()); }

engine::Routine BrickCrate::SpawnEffect() {
    ActivatePieces(false);
    co_await engine::WaitSeconds{SpawnDelay};
    ActivatePieces(true);
    isSpawned = true;
}

void BrickCrate::ActivatePieces(bool isActive) {}

void BrickCrate::Reflect(engine::Fields& f) {
    f.Field("brickScaleMultiplier", brickScaleMultiplier, {.min = 0});
    f.Field("_collider", _collider);
}
