#pragma once
#include "engine/core/Ref.h"
#include "game/ai/IState.h"

namespace engine {
class NavMeshAgent;
}
class StandartEnemy;

// Walks to a random point of the opponent's stage, chosen once per entry, and counts the time.
class MoveRandomOnStage final : public IState {
public:
    MoveRandomOnStage(StandartEnemy& enemy, engine::Ref<engine::NavMeshAgent> agent)
        : _enemy(enemy), _agent(std::move(agent)) {}

    void Tick() override;
    void OnEnter() override;
    void OnExit() override;

    float TotalWalkTime = 0.0f;  // seconds since entry

private:
    StandartEnemy& _enemy;
    engine::Ref<engine::NavMeshAgent> _agent;
};
