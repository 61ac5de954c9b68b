#include "game/bricks/BrickCrate.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "game/bricks/CrateManager.h"
#include "game/bricks/RealBrick.h"
#include "game/core/GameSounds.h"

namespace {
// Seconds from a showing until the crate's bricks appear.
constexpr float SpawnDelay = 0.5f;
// Half the edge of the box cleared of loose bricks before a showing.
constexpr float ClearingHalfSize = 1.5f;
// At most this many colliders in that box are looked at.
constexpr int ClearingBufferSize = 10;
}  // namespace

bool BrickCrate::IsUsable() const { return currBrickCount == static_cast<int>(_bricks.size()); }

void BrickCrate::CheckBricksOnPlace() {
    if (!_collider) return;
    std::array<engine::Collider*, ClearingBufferSize> found{};
    const int count = GetScene().System<engine::PhysicsWorld>().OverlapBox(
        _collider->Node().Position(), glm::vec3(ClearingHalfSize), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), found);
    for (int i = 0; i < count; ++i)
        if (RealBrick* brick = found[i]->Owner().GetComponent<RealBrick>()) brick->ResetParent();
}

void BrickCrate::OnStart() {
    // Through a Ref, so a brick that outlives its crate calls nothing.
    engine::Ref<BrickCrate> self(this);
    for (const auto& brick : _bricks)
        if (brick) {
            brick->OnPlaced.Add([self] {
                if (self) self->BrickReturn();
            });
            brick->OnLostToSea.Add([self] {
                if (self && self->Manager) ++self->Manager->seaBricks;
            });
        }
    RestartSpawnEffect();
}

void BrickCrate::OnEnable() { RestartSpawnEffect(); }

void BrickCrate::RestartSpawnEffect() {
    // On the first showing the first frame starts it again: the bricks come 0.5 s after that.
    StopRoutine(_spawnEffect);
    _spawnEffect = StartRoutine(SpawnEffect());
}

engine::Routine BrickCrate::SpawnEffect() {
    ActivatePieces(false);
    co_await engine::WaitSeconds{SpawnDelay};
    ActivatePieces(true);
    isSpawned = true;
}

void BrickCrate::ActivatePieces(bool isActive) {
    for (const auto& brick : _bricks)
        if (brick) brick->Owner().SetActive(isActive);
}

void BrickCrate::Explode(glm::vec3 explosionCenter, float explosionForce, float radius, GameColors color) {
    if (!isSpawned) return;
    GameSounds::PlayAt(*this, "crate", Node().Position());
    for (auto it = _bricks.rbegin(); it != _bricks.rend(); ++it) {
        Brick* brick = it->Get();
        if (!brick) continue;
        // The push is horizontal: away from the vertical line through the blast.
        const glm::vec3 center(explosionCenter.x, brick->Node().Position().y, explosionCenter.z);
        brick->Explode(center, explosionForce, radius, color);
        // Only the bricks that can be taken count: the crate's decorations never stay out.
        if (dynamic_cast<RealBrick*>(brick)) {
            brick->MarkBurst();
            if (Manager) ++Manager->thrownBricks;
        }
        brick->Node().SetLocalScale(glm::vec3(brickScaleMultiplier));
    }
    if (burstFX) {
        if (burstFX->Node().Parent()) burstOffset_ = Node().InverseTransformPoint(burstFX->Node().Position());
        burstFX->Node().SetParent(nullptr, true);
        burstFX->Node().SetPosition(Node().TransformPoint(burstOffset_));
        burstFX->Play();
    }
    currBrickCount = 0;
    if (Manager) Manager->RemoveActiveCrate(stageID, *this);
    isSpawned = false;
}

void BrickCrate::BrickReturn() {
    ++currBrickCount;
    if (currBrickCount == static_cast<int>(_bricks.size()) && Manager) Manager->AddAvailableCrate(stageID, *this);
}

void BrickCrate::Reflect(engine::Fields& f) {
    f.Field("_bricks", _bricks);
    f.Field("brickScaleMultiplier", brickScaleMultiplier, {.min = 0});
    f.Field("_collider", _collider);
    f.Field("burstFX", burstFX);
}
