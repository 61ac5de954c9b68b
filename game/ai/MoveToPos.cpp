/*
 * Runs a clock beside the walk, restarted at each entry; without an agent it stands still.
 */
#include "game/ai/MoveToPos.h"

#include "game/ai/AgentControl.h"

void MoveToPos::OnEnter() {
    TimeStuck = 0.0f;
    AgentControl::Switch(_agent, true);
    AgentControl::WalkTo(_agent, _pos);
}

void MoveToPos::Tick() {
    if (_agent) TimeStuck += _agent->Time().delta;
}

void MoveToPos::OnExit() { AgentControl::Switch(_agent, false); }
