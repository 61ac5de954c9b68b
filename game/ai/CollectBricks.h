#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/ai/IState.h"

namespace engine {
class Collider;
class NavMeshAgent;
}  // namespace engine
class Brick;
class BrickCollecter;
class StandartEnemy;

// Lists the loose bricks in reach that the opponent may pick up, into its targetBricks, and
// walks to them newest first, one list entry per tick, until the list is empty. Picking up is
// the brick stack's doing as the opponent runs into a brick. The list outlives the visit.
//
// A brick the opponent has stood still at for a second without picking it up lies where it
// cannot be reached (over the island's edge, up on something): it is given up, or the
// opponent would stand there for good.
class CollectBricks final : public IState {
public:
    CollectBricks(StandartEnemy& enemy, engine::Ref<engine::NavMeshAgent> agent, engine::Ref<BrickCollecter> collecter,
                  float searchRadius);

    void Tick() override;
    void OnEnter() override;
    void OnExit() override;

    int BrickCount() const;

    bool Completed = false;  // nothing left to collect

private:
    void GetNearestBricks();
    // Whether the opponent has stood still at `brick`, its current entry, for too long.
    bool CannotReach(Brick& brick);

    engine::Ref<BrickCollecter> _collecter;
    engine::Ref<engine::NavMeshAgent> _agent;
    StandartEnemy& _enemy;
    float _searchRadius;
    std::vector<engine::Collider*> _found;  // reused by every search
    engine::Ref<Brick> _worked;             // the entry walked to at the last tick
    glm::vec3 _lastPosition{0.0f};
    float _standing = 0.0f;  // seconds stood still while working on `_worked`
};
