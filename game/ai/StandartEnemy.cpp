/*
 * Runs a computer opponent as a state machine. Startup builds the states and joins them with
 * conditions; each frame of an enabled opponent then ticks the machine, looks for a rival's bomb
 * and sets the speed from the agent's movement. A full round leads from the crate search over
 * walk, bomb, wait and brick collection to the boat and back to the search, with a random walk
 * when no crate is found or the bomb is not ready. Hits and jumps break into this order through
 * ForceState.
 */
#include "game/ai/StandartEnemy.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/ai/CollectBricks.h"
#include "game/ai/DropBomb.h"
#include "game/ai/MoveRandomOnStage.h"
#include "game/ai/MoveToBoat.h"
#include "game/ai/MoveToCrate.h"
#include "game/ai/MoveToPos.h"
#include "game/ai/SearchCrate.h"
#include "game/ai/StateMachine.h"
#include "game/bombs/Bomb.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickCollecter.h"
#include "game/core/VectorMath.h"
#include "game/match/GameLoopManager.h"

namespace {
// Room for what a search usually finds, so searches do not allocate once the match runs.
constexpr size_t ExpectedHits = 64;
}  // namespace

StandartEnemy::StandartEnemy() = default;
StandartEnemy::~StandartEnemy() = default;

// The list owns each state through a pointer, so the returned reference stays valid when later
// states make the list grow.
template <class State, class... Args>
State& StandartEnemy::MakeState(Args&&... args) {
    auto state = std::make_unique<State>(std::forward<Args>(args)...);
    State& made = *state;
    _states.push_back(std::move(state));
    return made;
}

void StandartEnemy::OnStart() {
    _agent = GetComponent<engine::NavMeshAgent>();
    _stateMachine = std::make_unique<StateMachine>(Owner().Name());
    targetBricks.reserve(ExpectedHits);

    searchCrate = &MakeState<SearchCrate>(*this);
    MoveToCrate& moveToCrate = MakeState<MoveToCrate>(*this, _agent);
    DropBomb& dropBomb = MakeState<DropBomb>(*this);
    // One unit ahead of where the opponent stands now, for the whole match.
    moveBackFromBomb = &MakeState<MoveToPos>(_agent, Node().Position() + Node().Forward());
    _collectBricks = &MakeState<CollectBricks>(*this, _agent, _collector, 2.0f * brickSearchRadius);
    MoveToBoat& moveToBoat = MakeState<MoveToBoat>(*this, _agent, targetBoat);
    randomWalk = &MakeState<MoveRandomOnStage>(*this, _agent);

    // The conditions outlive this call: they capture the opponent or a state owned by _states.
    // Several use the state pointers without a null check, so the states must be made first.
    StateMachine& m = *_stateMachine;
    m.AddTransition(*searchCrate, moveToCrate, [this] { return HasTargetCrate(); });
    m.AddTransition(*searchCrate, *randomWalk, [this] { return NoTargetFounded(); });
    m.AddTransition(moveToCrate, dropBomb, [this] { return HasReachedTargetCrate(); });
    m.AddTransition(moveToCrate, *randomWalk, [this] { return CantDropBomb(); });
    m.AddTransition(moveToCrate, *searchCrate, [this] { return CrateNotAvailable(); });
    m.AddTransition(dropBomb, *moveBackFromBomb, [this] { return HasDroppedBomb(); });
    m.AddTransition(*moveBackFromBomb, *_collectBricks, [this] { return WaitingAfterDropBomb(); });
    m.AddTransition(*_collectBricks, moveToBoat, [this] { return HasCollectedBricks(); });
    m.AddTransition(*_collectBricks, *searchCrate, [this] { return HasNoBrickOnFloor(); });
    m.AddTransition(moveToBoat, *searchCrate, [this] { return HasNoBricksOnBack(); });
    // Someone else finished the boat it walks to: back to work, and a free boat next time.
    m.AddTransition(moveToBoat, *searchCrate, [&moveToBoat] { return moveToBoat.BoatTaken(); });
    // Without a crate to bomb, the bricks already lying about are the only way on: searching
    // again would only walk again, and the match could never end.
    m.AddTransition(*randomWalk, *_collectBricks, [this] { return IsRandomWalkCompleted() && !HasCrateOnStage(); });
    m.AddTransition(*randomWalk, *searchCrate, [this] { return IsRandomWalkCompleted(); });
    m.SetState(*searchCrate);
}

// Exactly one of this and NoTargetFounded holds at a time, so the search has a way on with or
// without a crate.
bool StandartEnemy::HasTargetCrate() const { return TargetCratePos.has_value(); }
bool StandartEnemy::NoTargetFounded() const { return !TargetCratePos.has_value(); }
// Half a unit of slack on the agent's own stop distance: with a stoppingDistance of 1, anything
// below 1.5 counts as arrived.
bool StandartEnemy::HasReachedTargetCrate() const {
    return _agent && _agent->RemainingDistance() < _agent->stoppingDistance + 0.5f;
}
bool StandartEnemy::CantDropBomb() const { return !BombCanDrop(); }
bool StandartEnemy::CrateNotAvailable() const { return !targetCrate || !targetCrate->Owner().ActiveInHierarchy(); }
// The same test as CantDropBomb, but asked after the put-down has started, where a bomb that is no
// longer ready means it was laid.
bool StandartEnemy::HasDroppedBomb() const { return !BombCanDrop(); }
// TimeStuck runs from entry even while walking, so this is a plain timer: a countdown of 3 s ends
// the wait once 3.5 s have passed.
bool StandartEnemy::WaitingAfterDropBomb() const {
    return moveBackFromBomb->TimeStuck > (_bomb ? _bomb->Countdown() : 0.0f) + 0.5f;
}
bool StandartEnemy::HasCollectedBricks() const { return _collectBricks->Completed && BricksOnBack() >= 1; }
// Also true with bricks on the back, so the delivery depends on the transition for
// HasCollectedBricks, added earlier, being preferred.
bool StandartEnemy::HasNoBrickOnFloor() const { return _collectBricks->Completed; }
bool StandartEnemy::HasNoBricksOnBack() const { return BricksOnBack() == 0; }
// Both parts must hold: with a randomWalkTime of 2 and a bomb ready only after 5 s, the walk lasts
// 5 s.
bool StandartEnemy::IsRandomWalkCompleted() const {
    return BombCanDrop() && randomWalk->TotalWalkTime >= randomWalkTime;
}
bool StandartEnemy::HasCrateOnStage() const {
    return _manager && _manager->GetClosestCrate(stageID, Node().Position()) != nullptr;
}
bool StandartEnemy::BombCanDrop() const { return _bomb && _bomb->CanDrop(); }
int StandartEnemy::BricksOnBack() const { return _collector ? _collector->BrickCount() : 0; }

const IState* StandartEnemy::CurrentState() const { return _stateMachine ? _stateMachine->CurrentState() : nullptr; }

void StandartEnemy::SetAgentEnabled(bool enabled) {
    if (_agent) _agent->SetEnabled(enabled);
}

// Changes state without asking the transitions. Before OnStart there is no machine and the call
// does nothing.
void StandartEnemy::ForceState(IState& state) {
    if (!_stateMachine) return;
    _stateMachine->SetState(state);
    // Entering a walking state switches the agent on; a stopped opponent must not walk.
    if (!isCharacterEnabled) SetAgentEnabled(false);
}

void StandartEnemy::EnableCharacter() {
    if (isEnd) return;
    CharacterBase::EnableCharacter();
    isCharacterEnabled = true;
    _stoppedByHit = false;
    SetAgentEnabled(true);
}

// The machine is left as it is and merely gets no more ticks from OnUpdate, so enabling resumes
// from the current state instead of starting a new round.
void StandartEnemy::DisableCharacter() {
    CharacterBase::DisableCharacter();
    engine::LogLine("disabled");
    isCharacterEnabled = false;
    _stoppedByHit = false;
    SetAgentEnabled(false);
}

bool StandartEnemy::IsPlaying() const { return isCharacterEnabled; }

// A hit drops the current plan in favour of collecting bricks. The check covers a hit before
// OnStart has made that state.
void StandartEnemy::HitReact() {
    CharacterBase::HitReact();
    if (_collectBricks) ForceState(*_collectBricks);
}

void StandartEnemy::OnGameEnd(bool isWin) {
    CharacterBase::OnGameEnd(isWin);
    // isWin tells whether the player won: the opponent then lost.
    Trigger(isWin ? "Failed" : "Victory");
    // From here on EnableCharacter refuses, for the pause key too, and a JumpOff still waiting
    // ends without forcing a walk.
    isEnd = true;
}

engine::Routine StandartEnemy::JumpOff(engine::Ref<engine::Transform> target) {
    targetBricks.clear();
    co_await StartRoutine(CharacterBase::JumpOff(target));
    co_await engine::WaitSeconds{0.1f};
    // Checked after the waits, since the match may have ended during the jump or the pause.
    if (isEnd) co_return;
    if (randomWalk) ForceState(*randomWalk);
    co_await engine::NextFrame{};
}

engine::Transform* StandartEnemy::CheckBomb() {
    if (!_collector) return nullptr;
    // Only the bombs' own colliders can answer, so each is tested directly, and only each one is
    // brought up to date (the rest of the world waits for the next step); the lowest id wins,
    // as in a search of everything within reach.
    engine::PhysicsWorld& physics = GetScene().System<engine::PhysicsWorld>();
    const glm::vec3 from = Node().Position();
    engine::Collider* nearest = nullptr;
    for (Bomb* bomb : GetScene().AllComponents<Bomb>()) {
        // Bombs of its own colour are no threat to look for. Only the first Bomb on an object
        // counts, so an object with two does not have its colliders tested twice.
        if (bomb->PlayerColor == _collector->PlayerGameColor() || bomb->GetComponent<Bomb>() != bomb) continue;
        for (const auto& component : bomb->Owner().Components()) {
            auto* collider = engine::ComponentCast<engine::Collider>(component.get());
            // Here nearest means the lowest id so far, not the shortest distance. After a hit with
            // id 12, a collider with id 20 skips the overlap test, while one with id 7 still gets
            // it.
            if (!collider || !collider->InWorld() || (nearest && nearest->Id() < collider->Id())) continue;
            if (physics.OverlapsSphere(*collider, from, bombSearchRadius)) nearest = collider;
        }
    }
    return nearest ? &nearest->Node() : nullptr;
}

void StandartEnemy::OnUpdate() {
    // Read before the enabled check, or the key could stop the opponent but not start it again.
    if (engine::Input::KeyDown(GetScene(), pausePlayKeyCode)) {
        if (isCharacterEnabled)
            DisableCharacter();
        else
            EnableCharacter();
    }
    if (!isCharacterEnabled) return;
    if (_stateMachine) _stateMachine->Tick();
    // Runs after the tick, so during a tick the states can only see the bomb found in an earlier
    // frame.
    _enemyBomb = CheckBomb();
    const bool moving = _agent && !VectorMath::IsZero(_agent->Velocity());
    SetSpeed(moving ? 1.0f : 0.0f);
}

// OnStart hands targetBoat and the doubled brickSearchRadius to the states, so later changes to
// these two do not reach them; bombSearchRadius and randomWalkTime are read at each use.
void StandartEnemy::Reflect(engine::Fields& f) {
    CharacterBase::Reflect(f);
    f.Field("targetBoat", targetBoat);
    f.Field("brickSearchRadius", brickSearchRadius, {.min = 0});
    f.Field("bombSearchRadius", bombSearchRadius, {.min = 0});
    f.Field("randomWalkTime", randomWalkTime, {.min = 0});
    f.Field("pausePlayKeyCode", pausePlayKeyCode);
}
