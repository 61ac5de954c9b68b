#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/ai/IState.h"

namespace engine {
class Collider;
class NavMeshAgent;
}  // namespace engine
class BrickCollecter;
class StandartEnemy;

// Lists the loose bricks in reach that the opponent may pick up, into its targetBricks, and
// walks to them newest first, one list entry per tick, until the list is empty. Picking up is
// the brick stack's doing as the opponent runs into a brick. The list outlives the visit.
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

    engine::Ref<BrickCollecter> _collecter;
    engine::Ref<engine::NavMeshAgent> _agent;
    StandartEnemy& _enemy;
    float _searchRadius;
    std::vector<engine::Collider*> _found;  // reused by every search
};
