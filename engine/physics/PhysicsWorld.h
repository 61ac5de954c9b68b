#pragma once
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneSystem.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class Collider;
class PairTracker;
class TriggerPairs;
class Scene;
class Transform;
struct Pose;

// Whether a query sees trigger volumes.
enum class QueryTriggers { Include, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// A coloured line segment of the colliders' wireframe, for a debug overlay.
struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec3 color{1.0f};
};

// The scene's physics, reached through scene.System<PhysicsWorld>(). Each fixed step of the
// scene it:
//   1. brings Bullet up to date with nodes that code moved and authored values that changed;
//   2. steps Bullet once by the scene's fixed delta;
//   3. writes the placement of every moving dynamic body back to its node;
//   4. calls the trigger and contact listeners (see TriggerListener, ContactListener): first
//      the ends of pairs whose collider left the world since the last step, then this step's
//      exits and contact ends, then its enters and contact begins, then its stays; within each
//      group by ascending ids of the pair's colliders, the lower id's side first. Listeners may
//      destroy, deactivate or disable anything.
// Queries bring Bullet up to date first (as SyncTransforms does) and answer in ascending id
// order (creation order). There are no collision layers: a query sees every collider in the
// world, triggers unless told otherwise.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void FixedStep(float dt) override;

    // Wall time spent in fixed steps while measuring is on (the listeners they call left out),
    // for benchmarks that weigh the rest of a frame against physics. Off by default; switching
    // it on starts from zero.
    void MeasureSteps(bool on) {
        measuring_ = on;
        measuredSeconds_ = 0.0;
    }
    double MeasuredSeconds() const { return measuredSeconds_; }

    glm::vec3 Gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);

    // Pushes node moves and changed authored values into Bullet now (each step does it first).
    void SyncTransforms();

    // Every collider whose shape overlaps the sphere, replacing what `results` held.
    void OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                       QueryTriggers triggers = QueryTriggers::Include);
    // Whether this one collider's shape overlaps the sphere, as OverlapSphere would find it among
    // the others; false when the collider is not in the world. For a question about a few known
    // colliders, it spares the search through everything near, and it brings only this collider
    // up to date, not the whole world.
    bool OverlapsSphere(const Collider& collider, const glm::vec3& center, float radius);
    // The first colliders (by id) that overlap the box, at most buffer.size(); returns how many
    // were stored.
    int OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                   std::span<Collider*> buffer, QueryTriggers triggers = QueryTriggers::Include);
    // The nearest hit along the ray within maxDistance.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                 QueryTriggers triggers = QueryTriggers::Include);

    // Enabled colliders that no body moves (the level's ground, walls, crates), by id.
    std::vector<Collider*> StaticColliders(bool includeTriggers = false) const;
    // Wireframes of every enabled collider: static grey, dynamic green, sleeping dark green,
    // kinematic and carried blue, triggers yellow.
    void DebugLines(std::vector<DebugLine>& lines) const;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterCapsule;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // Builds again the colliders at or below `root` after a body there appeared or went.
    void RebuildBelow(const Transform& root, const Collider* except = nullptr);
    void Build(Collider& collider);
    void Teardown(Collider& collider);
    void AddToBullet(Collider& collider);
    void RemoveFromBullet(Collider& collider);
    // Places the collider's Bullet object where its node is; a teleport.
    void Place(Collider& collider, const Pose& pose);
    void Sync(Collider& collider);
    // Whether Bullet holds what the collider's node and authored values say now.
    static bool AsApplied(const Collider& collider);
    // The same for the collider's authored values alone.
    static bool AuthoredAsApplied(const Collider& collider);
    // Syncs the colliders added since the last full sync: code often sets a new collider's
    // fields right after adding it.
    void SyncFresh();
    void WriteBack(Collider& collider);
    // Wakes sleeping bodies around a static or kinematic collider that appeared or moved.
    void WakeAround(const btCollisionObject& object);
    btDiscreteDynamicsWorld& Bullet() const { return *world_; }

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<PairTracker> pairs_;
    std::unique_ptr<TriggerPairs> triggerPairs_;
    std::vector<Collider*> colliders_;  // in the world, in no particular order
    std::vector<Collider*> fresh_;      // added since the last full sync
    uint64_t syncedClock_ = 0;          // the nodes' change clock when the last full sync began
    bool measuring_ = false;
    double measuredSeconds_ = 0.0;
    std::vector<Collider*> queryHits_;   // reused, so a bounded query allocates nothing once warm
    std::vector<Collider*> rebuilding_;  // RebuildBelow's, reused
};

}  // namespace engine
