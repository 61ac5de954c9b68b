/*
 * Sends the agent to one random stage point per entry; StandartEnemy ends the walk by the clock
 * kept here, not by arrival.
 */
#include "game/ai/MoveRandomOnStage.h"

#include "game/ai/AgentControl.h"
#include "game/ai/StandartEnemy.h"
#include "game/match/GameLoopManager.h"
#include "game/stages/Stage.h"

void MoveRandomOnStage::OnEnter() {
    TotalWalkTime = 0.0f;
    AgentControl::Switch(_agent, true);
    const GameLoopManager* manager = _enemy._manager.Get();
    const int stage = _enemy.stageID;
    // Without a valid stage there is no new destination, but the clock still runs.
    if (!manager || stage < 0 || stage >= static_cast<int>(manager->stages.size()) || !manager->stages[stage]) return;
    AgentControl::WalkTo(_agent, manager->stages[stage]->randomPointOnStage());
}

void MoveRandomOnStage::Tick() { TotalWalkTime += _enemy.Time().delta; }

void MoveRandomOnStage::OnExit() {
    TotalWalkTime = 0.0f;
    AgentControl::Switch(_agent, false);
}
