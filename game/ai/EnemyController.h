#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/TriggerListener.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class Boat;
class Bomb;
class Brick;
class BrickCollecter;
class EnemyMovement;

// A computer opponent driven by frame routines instead of a state machine. While its mover is
// active and it has no plan, it picks one: more than five bricks on the back, carry them to the
// boat the match loop names for its colour; else, with the bomb ready and a crate within
// `searchRadius`, lay the bomb toward it and collect the bricks of its colour around after the
// blast; else walk `searchRadius` in a random direction. Walks follow navigation-mesh paths
// corner by corner through the mover's MoveTo, with the mover's own following off; one walk
// runs at a time, and a walk (or the chase of a brick) moves on once it gets no nearer.
//
// It sits with its mover (EnemyMovement), a brick stack and, on the object or below it, a bomb;
// the mover's match loop and stage id say where it plays. Disabling it stops every routine and
// drops the plan. Nothing here activates the mover from outside a plan: the character that
// owns the controller starts it (see RouteEnemy).
class EnemyController : public engine::Component, public engine::TriggerListener {
public:
    engine::Ref<engine::Transform> target;  // the boat or crate of the current plan

    bool IsBusy() const { return _isBusy; }

    void OnStart() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void Reflect(engine::Fields& f) override;

private:
    friend struct EnemyControllerProbe;  // tests run the routines one at a time

    void SeekTarget();
    engine::Transform* GetTheBoat();
    engine::Transform* GetContainer();
    std::vector<engine::Ref<Brick>> GetNearestBricks();
    bool CheckShouldLeftBrick(const engine::Ref<Brick>& brick) const;
    glm::vec3 GetPointOnIsland(glm::vec3 position, float r) const;
    float SqrDistance(glm::vec3 point) const;
    float FlatSqrDistance(glm::vec3 point) const;
    int BricksOnBack() const;
    // A boat it stands at is taking a brick (its own or a rival's): the stack may go down yet.
    bool DeliveryUnderWay() const;

    engine::Routine DropBombToContainer(glm::vec3 pos);
    engine::Routine DropBricksToPort(glm::vec3 pos);
    engine::Routine RandomWalk();
    engine::Routine CollectBricks();
    engine::Routine GotoPointOnNavMesh(glm::vec3 pos, bool isTarget, float _stopDst);
    engine::Routine moveTargetWithPath(std::vector<glm::vec3> corners, float _stopDst);
    engine::Routine movePosWithPath(std::vector<glm::vec3> corners, float _stopDst);

    engine::Ref<BrickCollecter> _brickCollecter;
    engine::Ref<Bomb> _bomb;
    float searchRadius = 0.0f;
    float stopDistancetoTarget = 5.0f;  // compared with a squared distance
    float avoidBombDistance = 5.0f;     // authored, read by nothing yet
    engine::Ref<EnemyMovement> _movement;
    glm::vec3 _randomWalkPos{0.0f};  // authored, read by nothing yet
    bool _isBusy = false;
    bool _isAvoding = false;  // authored, changed by nothing yet

    std::vector<engine::Collider*> _hits;  // reused by every search, so searches stop allocating
    engine::NavMeshPath _path;             // reused by every path query
    engine::RoutineHandle _walk;           // the route walk under way, at most one
    std::vector<engine::Ref<Boat>> _boatsInReach;  // the boats whose dock it stands in
};
