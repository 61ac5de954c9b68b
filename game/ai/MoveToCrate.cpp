/*
 * Reads the opponent's crate point at entry only, and times standing still by comparing positions
 * between ticks.
 */
#include "game/ai/MoveToCrate.h"

#include "game/ai/AgentControl.h"
#include "game/ai/StandartEnemy.h"

void MoveToCrate::OnEnter() {
    if (!_enemy.TargetCratePos) return;
    TimeStuck = 0.0f;
    AgentControl::Switch(_agent, true);
    AgentControl::WalkTo(_agent, *_enemy.TargetCratePos);
}

void MoveToCrate::Tick() {
    const glm::vec3 position = _enemy.Node().Position();
    // The negated test also counts a NaN distance as standing still.
    if (!(glm::distance(position, _lastPosition) > 0.0f)) TimeStuck += _enemy.Time().delta;
    _lastPosition = position;
}

void MoveToCrate::OnExit() {
    AgentControl::Switch(_agent, false);
    _enemy.TargetCratePos.reset();
}
