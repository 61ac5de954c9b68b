/*
 * Turns the closest crate into a walking goal beside it, measured on x and z only; every tick
 * repeats the choice, so the goal follows the opponent.
 */
#include "game/ai/SearchCrate.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "game/ai/StandartEnemy.h"
#include "game/match/GameLoopManager.h"

void SearchCrate::OnEnter() { _enemy.TargetCratePos = ChoseClosestCrate(); }

void SearchCrate::Tick() { _enemy.TargetCratePos = ChoseClosestCrate(); }

std::optional<glm::vec3> SearchCrate::ChoseClosestCrate() {
    if (!_enemy._manager) return std::nullopt;
    const glm::vec3 p = _enemy.Node().Position();
    engine::Transform* crate = _enemy._manager->GetClosestCrate(_enemy.stageID, p);
    if (!crate) return std::nullopt;
    const glm::vec3 c = crate->Position();
    const float dx = p.x - c.x;
    const float dz = p.z - c.z;
    // Without an obstacle r is 0 and the goal is the crate's centre.
    const auto* obstacle = crate->Owner().GetComponent<engine::NavMeshObstacle>();
    const float r = obstacle ? obstacle->radius : 0.0f;
    float ox = r;  // straight above the centre there is no side: take +x
    float oz = 0.0f;
    if (dx != 0.0f || dz != 0.0f) {
        // atan covers only the +x half, so dx < 0 flips both parts: from (-3, 4) relative to the
        // crate with r = 1, (0.6, -0.8) becomes (-0.6, 0.8).
        const float theta = std::atan(dz / dx);
        ox = r * std::cos(theta);
        oz = r * std::sin(theta);
        if (dx < 0.0f) {
            ox = -ox;
            oz = -oz;
        }
    }
    _enemy.targetCrate = crate;
    return glm::vec3(c.x + 1.5f * ox, c.y, c.z + 1.5f * oz);
}
