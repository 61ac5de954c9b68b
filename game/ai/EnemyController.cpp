#include "game/ai/EnemyController.h"

#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/bombs/Bomb.h"
#include "game/bricks/Brick.h"
#include "game/bricks/BrickCollecter.h"
#include "game/bricks/BrickCrate.h"
#include "game/core/FloatText.h"
#include "game/core/VectorMath.h"
#include "game/match/GameLoopManager.h"
#include "game/movement/EnemyMovement.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"

namespace {
// More bricks than this on the back send the opponent to its boat.
constexpr int FullStack = 5;
// Seconds after the bomb's countdown before the bricks around are looked for.
constexpr float AfterBlastWait = 2.0f;
// Seconds spent on a brick that is to be skipped.
constexpr float SkipBrickWait = 0.15f;
// Squared stop distances of the walk to a boat and of a random walk.
constexpr float BoatStopSqr = 1.0f;
constexpr float RandomWalkStopSqr = 0.1f;
// Seconds a stack may stay the same at a boat before the delivery is given up: a boat takes a
// brick every 2 s. Only a delivery that cannot go on counts (the boat sailed or is owned, or
// the walk ended out of its reach); a boat busy with a brick, a rival's too, is waited for.
constexpr float DeliveryPatience = 4.0f;
// A frame that brings the character less nearer than this (in squared units) is no nearer: a
// capsule pressed against a wall creeps by a hair.
constexpr float MinApproachSqr = 1e-4f;
// Room for what a search usually finds, so searches stop allocating once the match runs.
constexpr size_t ExpectedHits = 64;
}  // namespace

void EnemyController::OnStart() {
    _movement = GetComponent<EnemyMovement>();
    if (_movement) _movement->followTarget = false;
    _brickCollecter = GetComponent<BrickCollecter>();
    _bomb = GetComponentInChildren<Bomb>();
    _hits.reserve(ExpectedHits);
}

void EnemyController::OnDisable() {
    StopAllRoutines();
    _isBusy = false;
}

void EnemyController::OnUpdate() {
    if (_movement && _movement->Activated() && !_isBusy) SeekTarget();
}

void EnemyController::OnTriggerEnter(engine::Collider& other) {
    if (Boat* boat = other.Owner().GetComponent<Boat>()) _boatsInReach.emplace_back(boat);
}

void EnemyController::OnTriggerExit(engine::Collider& other) {
    const Boat* boat = other.Owner().GetComponent<Boat>();
    std::erase_if(_boatsInReach, [&](const engine::Ref<Boat>& b) { return !b || b.Get() == boat; });
}

bool EnemyController::DeliveryUnderWay() const {
    for (const engine::Ref<Boat>& boat : _boatsInReach)
        if (boat && !boat->Owner() && boat->IsConstructing()) return true;
    return false;
}

int EnemyController::BricksOnBack() const {
    const engine::Transform* container = _brickCollecter ? _brickCollecter->BrickContainer() : nullptr;
    return container ? static_cast<int>(container->Children().size()) : 0;
}

void EnemyController::SeekTarget() {
    if (BricksOnBack() > FullStack) {
        if (engine::Transform* boat = GetTheBoat()) {
            StartRoutine(DropBricksToPort(boat->Position()));
            return;
        }
    } else if (_bomb && _bomb->CanDrop()) {
        target = GetContainer();
        if (target) {
            StartRoutine(DropBombToContainer(target->Position()));
            return;
        }
    }
    StartRoutine(RandomWalk());
}

engine::Transform* EnemyController::GetTheBoat() {
    target = nullptr;
    if (_movement && _movement->gameLoopManager && _brickCollecter)
        target = _movement->gameLoopManager->GetBoat(_movement->stageID,
                                                     static_cast<int>(_brickCollecter->PlayerGameColor()));
    return target.Get();
}

engine::Transform* EnemyController::GetContainer() {
    const glm::vec3 own = Node().Position();
    GetScene().System<engine::PhysicsWorld>().OverlapSphere(own, searchRadius, _hits);
    engine::Transform* nearest = nullptr;
    float nearestSqr = std::numeric_limits<float>::infinity();
    for (engine::Collider* collider : _hits) {
        if (!collider->Owner().GetComponent<BrickCrate>()) continue;
        const float d = VectorMath::SqrMagnitude(collider->Node().Position() - own);
        if (d < nearestSqr) {
            nearest = &collider->Node();
            nearestSqr = d;
        }
    }
    return nearest;
}

std::vector<engine::Ref<Brick>> EnemyController::GetNearestBricks() {
    std::vector<engine::Ref<Brick>> bricks;
    if (!_brickCollecter) return bricks;
    GetScene().System<engine::PhysicsWorld>().OverlapSphere(Node().Position(), searchRadius, _hits);
    for (engine::Collider* collider : _hits) {
        Brick* brick = collider->Owner().GetComponent<Brick>();
        if (brick && brick->BrickGameColor() == _brickCollecter->PlayerGameColor()) bricks.emplace_back(brick);
    }
    return bricks;
}

bool EnemyController::CheckShouldLeftBrick(const engine::Ref<Brick>& brick) const {
    // A brick that is gone can be collected no more than one that went home.
    if (!brick || !_brickCollecter) return true;
    return brick->Node().IsChildOf(Node()) || brick->BrickGameColor() != _brickCollecter->PlayerGameColor() ||
           brick->Node().Position().y < 0.0f;
}

glm::vec3 EnemyController::GetPointOnIsland(glm::vec3 position, float) const {
    if (!_movement || !_movement->gameLoopManager) return position;
    const auto& stages = _movement->gameLoopManager->stages;
    const int s = _movement->stageID;
    if (s < 0 || s >= static_cast<int>(stages.size()) || !stages[s]) return position;
    return stages[s]->GetPointOnStage(position, 0.0f);
}

float EnemyController::SqrDistance(glm::vec3 point) const { return VectorMath::SqrMagnitude(point - Node().Position()); }

float EnemyController::FlatSqrDistance(glm::vec3 point) const {
    glm::vec3 d = point - Node().Position();
    d.y = 0.0f;
    return VectorMath::SqrMagnitude(d);
}

engine::Routine EnemyController::DropBombToContainer(glm::vec3 pos) {
    _isBusy = true;
    // The walk is only started here; the bomb goes down wherever the character then stands.
    // GotoPointOnNavMesh has no wait, so it is over when started and this goes on in the same
    // frame (awaiting a finished routine does not wait).
    co_await StartRoutine(GotoPointOnNavMesh(pos, true, stopDistancetoTarget));
    if (target && target->Owner().ActiveInHierarchy() && _movement) _movement->dropAnimation();
    co_await StartRoutine(CollectBricks());
    _isBusy = false;
}

engine::Routine EnemyController::DropBricksToPort(glm::vec3 pos) {
    engine::LogLine("Drop bricks");
    _isBusy = true;
    co_await StartRoutine(GotoPointOnNavMesh(pos, true, BoatStopSqr));
    // The brick stack hands the bricks over, one per boat construction, while the character
    // stands at the boat. A stack that stops going down once the walk is over never empties
    // (the boat sailed with a rival, or the walk gave up short of it): plan again instead.
    const engine::RoutineHandle walk = _walk;
    int carried = BricksOnBack();
    float waited = 0.0f;
    while (BricksOnBack() > 0 && waited < DeliveryPatience) {
        co_await engine::NextFrame{};
        if (BricksOnBack() < carried) {
            carried = BricksOnBack();
            waited = 0.0f;
        } else if (walk.Done() && !DeliveryUnderWay()) {
            waited += Time().delta;
        }
    }
    _isBusy = false;
    SeekTarget();
}

engine::Routine EnemyController::RandomWalk() {
    engine::LogLine("Random Walk");
    _isBusy = true;
    const glm::vec2 c = Rand().InsideUnitCircle();
    const glm::vec3 offset = VectorMath::Normalize(glm::vec3(c.x, 0.0f, c.y)) * searchRadius;
    co_await StartRoutine(GotoPointOnNavMesh(Node().Position() + offset, false, RandomWalkStopSqr));
    // Until the walk ends: a plan in every frame would start a walk in every frame.
    const engine::RoutineHandle walk = _walk;
    co_await walk;
    _isBusy = false;
}

engine::Routine EnemyController::CollectBricks() {
    engine::LogLine("Collect Bricks");
    if (_movement) _movement->CancelAction();
    target = nullptr;
    co_await engine::WaitSeconds{(_bomb ? _bomb->Countdown() : 0.0f) + AfterBlastWait};
    const std::vector<engine::Ref<Brick>> bricks = GetNearestBricks();
    if (_movement) _movement->StartAction();
    for (size_t i = 0; i < bricks.size();) {
        if (!CheckShouldLeftBrick(bricks[i])) {
            const float before = FlatSqrDistance(bricks[i]->Node().Position());
            // Level with the character: the capsule walks on the ground and gravity keeps it there.
            glm::vec3 v = bricks[i]->Node().Position() - Node().Position();
            v.y = 0.0f;
            if (_movement) _movement->MoveTo(v);
            co_await engine::EndOfFrame{};
            // Nearer, or just picked up: the same brick again. No nearer (a wall or a crate in
            // the way): skipped like the others, or the routine would stay on it for good.
            if (!bricks[i] || CheckShouldLeftBrick(bricks[i]) ||
                FlatSqrDistance(bricks[i]->Node().Position()) < before - MinApproachSqr)
                continue;
        }
        co_await engine::WaitSeconds{SkipBrickWait};
        ++i;
    }
    engine::LogLine(Owner().Name() + "Collect Bricks Ended");
}

engine::Routine EnemyController::GotoPointOnNavMesh(glm::vec3 pos, bool isTarget, float _stopDst) {
    if (!_movement) co_return;
    // A new route replaces the one before: the character can only go one way.
    StopRoutine(_walk);
    _movement->CancelAction();
    const glm::vec3 goal = GetPointOnIsland(pos, 0.0f);
    const engine::NavMesh* nav = GetScene().FindSystem<engine::NavMesh>();
    if (nav && nav->CalculatePath(Node().Position(), goal, engine::NavMesh::AllAreas, _path)) {
        engine::LogLine("Path Completed");
        _movement->StartAction();
        _walk = isTarget ? StartRoutine(moveTargetWithPath(_path.corners, _stopDst))
                         : StartRoutine(movePosWithPath(_path.corners, _stopDst));
    } else {
        engine::LogLine("No path");
        _isBusy = false;
        _movement->StartAction();
    }
}

engine::Routine EnemyController::moveTargetWithPath(std::vector<glm::vec3> corners, float _stopDst) {
    for (size_t i = 1; i < corners.size(); ++i) {
        const glm::vec3 d = corners[i] - Node().Position();
        float s = SqrDistance(corners[i]);
        while (s > _stopDst) {
            if (!target || !target->Owner().ActiveInHierarchy() || !_movement) co_return;
            _movement->MoveTo(d);
            const float before = s;
            s = SqrDistance(corners[i]);
            co_await engine::EndOfFrame{};
            // No nearer than a frame before: blocked, or past the corner. Going on along d would
            // walk the character straight off its island.
            if (s > before - MinApproachSqr) break;
        }
    }
}

engine::Routine EnemyController::movePosWithPath(std::vector<glm::vec3> corners, float _stopDst) {
    engine::LogLine(std::to_string(corners.size()));
    for (const glm::vec3& corner : corners) {
        const glm::vec3 d = corner - Node().Position();
        float s = SqrDistance(corner);
        char line[48];
        engine::LogLine(FloatLine(line, "distSqr:", s));  // the shortest text that reads back as s
        while (s > _stopDst) {
            if (!_movement) co_return;
            _movement->MoveTo(d);
            const float before = s;
            s = SqrDistance(corner);
            co_await engine::EndOfFrame{};
            if (s > before - MinApproachSqr) break;  // as in moveTargetWithPath
        }
    }
}

void EnemyController::Reflect(engine::Fields& f) {
    f.Field("target", target);
    f.Field("searchRadius", searchRadius, {.min = 0});
    f.Field("stopDistancetoTarget", stopDistancetoTarget, {.min = 0});
    f.Field("avoidBombDistance", avoidBombDistance, {.min = 0});
    f.Field("_randomWalkPos", _randomWalkPos);
    f.Field("_isBusy", _isBusy);
    f.Field("_isAvoding", _isAvoding);
}
