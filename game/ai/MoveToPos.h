#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/ai/IState.h"

namespace engine {
class NavMeshAgent;
}

// Walks to a fixed point, counting the time since entry whether or not it moves.
class MoveToPos final : public IState {
public:
    MoveToPos(engine::Ref<engine::NavMeshAgent> agent, glm::vec3 pos) : _agent(std::move(agent)), _pos(pos) {}

    void Tick() override;
    void OnEnter() override;
    void OnExit() override;

    float TimeStuck = 0.0f;  // seconds since the last entry

private:
    engine::Ref<engine::NavMeshAgent> _agent;
    glm::vec3 _pos;
};
