#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/input/KeyCode.h"
#include "game/characters/CharacterBase.h"

namespace engine {
class Collider;
class NavMeshAgent;
class Transform;
}  // namespace engine
class Brick;
class CollectBricks;
class IState;
class MoveRandomOnStage;
class MoveToPos;
class SearchCrate;
class StateMachine;

// A computer opponent: a character on a navigation agent that plays the match by a state
// machine. It finds the nearest crate of its stage and walks beside it, lays its bomb there,
// walks away for the countdown, collects the bricks of its colour in reach and carries them to
// the boat the match loop names for its colour; without a crate, or while its bomb recharges,
// it walks to random points of the stage, and with no crate shown it collects after each walk. A hit sends it to collecting, a boat trip to random
// walking. Its pause key switches it off and on; the end of the match stops it for good.
class StandartEnemy : public CharacterBase {
public:
    StandartEnemy();
    ~StandartEnemy() override;

    engine::Ref<engine::Transform> targetBoat;   // authored; nothing but MoveToBoat::ShouldEnd reads it
    engine::Ref<engine::Transform> targetCrate;  // the crate SearchCrate chose last
    std::optional<glm::vec3> TargetCratePos;     // the point beside that crate, until MoveToCrate ends
    std::vector<engine::Ref<Brick>> targetBricks;  // CollectBricks' work list; cleared only by a boat trip
    float brickSearchRadius = 5.0f;  // CollectBricks searches twice this far
    float bombSearchRadius = 5.0f;
    bool isCharacterEnabled = false;
    float randomWalkTime = 0.5f;  // seconds a random walk lasts at least
    engine::Ref<engine::Transform> _enemyBomb;  // the hostile bomb in reach at the last look, or none
    bool isEnd = false;  // once set, the opponent cannot be enabled again
    engine::KeyCode pausePlayKeyCode = engine::KeyCode::None;

    void EnableCharacter() override;
    void DisableCharacter() override;
    // Also sends the machine to collecting, keeping its work list when it collects already.
    void HitReact() override;
    void OnGameEnd(bool isWin) override;
    // After the base's jump: random walking, unless the match has ended meanwhile.
    engine::Routine JumpOff(engine::Ref<engine::Transform> target) override;

    // None before the first frame.
    const IState* CurrentState() const;

    // Builds the machine and its decision table.
    void OnStart() override;
    // Replaces the character's step, so opponents have no fall check.
    void OnUpdate() override;
    void Reflect(engine::Fields& f) override;

protected:
    bool IsPlaying() const override;

private:
    template <class State, class... Args>
    State& MakeState(Args&&... args);
    // A state set from outside the decision table; a stopped opponent's agent stays off.
    void ForceState(IState& state);
    engine::Transform* CheckBomb();
    void SetAgentEnabled(bool enabled);

    bool HasTargetCrate() const;
    bool NoTargetFounded() const;
    bool HasReachedTargetCrate() const;
    bool CantDropBomb() const;
    bool CrateNotAvailable() const;
    bool HasDroppedBomb() const;
    bool WaitingAfterDropBomb() const;
    bool HasCollectedBricks() const;
    bool HasNoBrickOnFloor() const;
    bool HasNoBricksOnBack() const;
    bool IsRandomWalkCompleted() const;
    bool HasCrateOnStage() const;
    bool BombCanDrop() const;
    int BricksOnBack() const;

    engine::Ref<engine::NavMeshAgent> _agent;  // the agent on the own object, from the first frame
    std::unique_ptr<StateMachine> _stateMachine;
    // Every state, owned here; the machine and the fields below only refer to them.
    std::vector<std::unique_ptr<IState>> _states;
    MoveRandomOnStage* randomWalk = nullptr;
    SearchCrate* searchCrate = nullptr;
    CollectBricks* _collectBricks = nullptr;
    MoveToPos* moveBackFromBomb = nullptr;
};
