#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/ai/IState.h"

namespace engine {
class NavMeshAgent;
}
class StandartEnemy;

// Walks to the opponent's TargetCratePos, counting the ticks in which it did not move.
// Leaving stops the agent and forgets the point.
class MoveToCrate final : public IState {
public:
    MoveToCrate(StandartEnemy& enemy, engine::Ref<engine::NavMeshAgent> agent) : _enemy(enemy), _agent(std::move(agent)) {}

    void Tick() override;
    void OnEnter() override;
    void OnExit() override;

    float TimeStuck = 0.0f;  // seconds of ticks without any movement

private:
    StandartEnemy& _enemy;
    engine::Ref<engine::NavMeshAgent> _agent;
    glm::vec3 _lastPosition{0.0f};  // kept across visits
};
