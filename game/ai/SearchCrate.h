#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "game/ai/IState.h"

class StandartEnemy;

// Chooses the point beside the nearest shown crate of the opponent's stage to walk to, on
// entry and every tick, into the opponent's TargetCratePos (none without a crate).
class SearchCrate final : public IState {
public:
    explicit SearchCrate(StandartEnemy& enemy) : _enemy(enemy) {}

    void Tick() override;
    void OnEnter() override;
    void OnExit() override {}

private:
    // 1.5 obstacle radii from the crate's centre, on the opponent's side, at the crate's
    // height; also makes the crate the opponent's targetCrate.
    std::optional<glm::vec3> ChoseClosestCrate();

    StandartEnemy& _enemy;
};
