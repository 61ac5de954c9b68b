#pragma once
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/ai/IState.h"

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine
class Boat;
class StandartEnemy;

// Walks to the boat of the opponent's stage that the match loop names for its colour, and
// stands there; unloading is the brick stack's and the boat's doing.
class MoveToBoat final : public IState {
public:
    MoveToBoat(StandartEnemy& enemy, engine::Ref<engine::NavMeshAgent> agent, engine::Ref<engine::Transform> boat)
        : _enemy(enemy), _agent(std::move(agent)), _boat(std::move(boat)) {}

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override;

    // Whether the boat given at construction is gone or hidden.
    bool ShouldEnd() const;
    // Whether the boat chosen on entry now belongs to someone else, so it takes no more bricks.
    bool BoatTaken() const;

private:
    engine::Transform* GetTheBoat() const;

    StandartEnemy& _enemy;
    engine::Ref<engine::NavMeshAgent> _agent;
    glm::vec3 _pos{0.0f};  // the boat chosen on the last entry
    engine::Ref<Boat> _chosen;
    engine::Ref<engine::Transform> _boat;
};
