#pragma once
#include "game/ai/IState.h"

class StandartEnemy;

// Starts the put-down animation, whose drop moment lays the bomb; then waits, with the agent
// as the state before left it.
class DropBomb final : public IState {
public:
    explicit DropBomb(StandartEnemy& enemy) : _enemy(enemy) {}

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override {}

private:
    StandartEnemy& _enemy;
};
