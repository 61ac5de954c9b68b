/*
 * Sends the agent once per entry to the boat named for the opponent's colour, and afterwards
 * reports whether that boat has gone to someone else.
 */
#include "game/ai/MoveToBoat.h"

#include "engine/core/GameObject.h"
#include "game/ai/AgentControl.h"
#include "game/ai/StandartEnemy.h"
#include "game/bricks/BrickCollecter.h"
#include "game/match/GameLoopManager.h"
#include "game/stages/Boat.h"

void MoveToBoat::OnEnter() {
    AgentControl::Switch(_agent, true);
    // A stage without a boat (the last) leaves the agent walking where it was going.
    engine::Transform* boat = GetTheBoat();
    // Set before the early return, so an entry without a boat also clears the choice of the visit
    // before.
    _chosen = boat ? boat->Owner().GetComponent<Boat>() : nullptr;
    if (!boat) return;
    _pos = boat->Position();
    AgentControl::WalkTo(_agent, _pos);
}

void MoveToBoat::OnExit() { AgentControl::Switch(_agent, false); }

bool MoveToBoat::ShouldEnd() const { return !_boat || !_boat->Owner().ActiveInHierarchy(); }

// A boat without an owner, or owned by this opponent, is not taken.
bool MoveToBoat::BoatTaken() const {
    const CharacterBase* owner = _chosen ? _chosen->Owner() : nullptr;
    return owner && owner != &_enemy;
}

engine::Transform* MoveToBoat::GetTheBoat() const {
    if (!_enemy._manager || !_enemy._collector) return nullptr;
    return _enemy._manager->GetBoat(_enemy.stageID, static_cast<int>(_enemy._collector->PlayerGameColor()));
}
