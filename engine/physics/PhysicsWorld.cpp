#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <btBulletDynamicsCommon.h>
#include <LinearMath/btAlignedAllocator.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CharacterCapsule.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/NodePose.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TriggerPairs.h"

namespace engine {

namespace {
// Bullet's memory: blocks kept on free lists by size (steps of 64 bytes up to 4 KiB) and handed
// out again, so colliders entering and leaving the world in play (bricks thrown, bombs dropped)
// take nothing from the heap once the lists have grown. A header before each block tells its
// size class; larger blocks go straight to malloc. Sanitized builds keep Bullet's own allocator
// so they still catch a use after free.
#if !defined(__SANITIZE_ADDRESS__)
namespace bullet_memory {
constexpr std::size_t step = 64, classes = 64, header = 16;
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* freeBlocks[classes] = {};

void* Allocate(std::size_t size) {
    std::size_t c = (size + header + step - 1) / step;
    void* block = nullptr;
    if (c >= classes) {
        block = std::malloc(size + header);
        c = 0;
    } else if (freeBlocks[c]) {
        block = freeBlocks[c];
        freeBlocks[c] = freeBlocks[c]->next;
    } else {
        block = std::malloc(c * step);
    }
    if (!block) return nullptr;
    *static_cast<std::size_t*>(block) = c;
    return static_cast<char*>(block) + header;
}

void Release(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - header;
    const std::size_t c = *static_cast<std::size_t*>(block);
    if (c == 0) {
        std::free(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    free->next = freeBlocks[c];
    freeBlocks[c] = free;
}

// Before main, so no block Bullet allocated elsewhere ever reaches Release.
[[maybe_unused]] const bool installed = [] {
    btAlignedAllocSetCustom(Allocate, Release);
    return true;
}();
}  // namespace bullet_memory
#endif

// Bullet's world, except that it leaves sleeping bodies out of the motion forecast at the start
// of each step: asleep, a body has no velocity to forecast (Bullet zeroes it), and it is
// forecast again in the step it wakes, before anything reads the forecast.
class SleepAwareWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    void predictUnconstraintMotion(btScalar timeStep) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
};
// Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, about 4 MB
// whose every page its constructor writes, at each scene load. A match keeps far fewer alive at
// once; past a pool Bullet takes its blocks from the free lists above, as for everything else.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}
}  // namespace

PhysicsWorld::PhysicsWorld(Scene&)
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<SleepAwareWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                               configuration_.get())),
      pairs_(std::make_unique<PairTracker>(*dispatcher_, *broadphase_->getOverlappingPairCache())),
      triggerPairs_(std::make_unique<TriggerPairs>(*dispatcher_, *configuration_)) {
    world_->setGravity(ToBt(gravity_));
    // A body that has stayed under Bullet's sleeping speeds for half a second sleeps (Bullet waits
    // two): a thrown brick on the sand is still long before that, and every awake brick costs
    // its contacts and its share of the solver at every step.
    gDeactivationTime = 0.5f;
    // Bullet renews the bounds of awake objects only; whatever code moves is renewed by Place.
    // Static objects then settle in the broadphase's fixed tree instead of being reinserted
    // every step.
    world_->setForceUpdateAllAabbs(false);
    // The solver stops iterating once the contacts' velocities settle (a residual of a few
    // millimetres a second) instead of always running all its rounds, which resting and
    // lightly touching bricks, most of the contacts here, do not need.
    world_->getSolverInfo().m_leastSquaresResidualThreshold = 1e-5f;
}

PhysicsWorld::~PhysicsWorld() {
    // The scene takes its objects down before its systems; this only guards the other order.
    while (!colliders_.empty()) Remove(*colliders_.back());
}

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    world_->setGravity(ToBt(gravity));
    // Bullet hands the new gravity only to awake bodies; sleeping ones must not keep the old one.
    for (Collider* c : colliders_) {
        auto* body = btRigidBody::upcast(c->object_.get());
        if (c->role_ == Collider::Role::Dynamic && !(body->getFlags() & BT_DISABLE_WORLD_GRAVITY))
            body->setGravity(ToBt(gravity));
    }
}

void PhysicsWorld::FixedStep(float dt) {
    const auto start = measuring_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    SyncTransforms();
    world_->stepSimulation(dt, 0);
    for (Collider* c : colliders_)
        if (c->role_ == Collider::Role::Dynamic) WriteBack(*c);
    pairs_->Collect();
    // The listeners are the game's code, not the step's.
    if (measuring_) measuredSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    pairs_->Dispatch();
}

bool PhysicsWorld::AsApplied(const Collider& c) {
    // Most nodes did not move since the last look: their stamps say so without working out
    // the world placement.
    return c.Node().LatestChange() <= c.appliedStamp_ && AuthoredAsApplied(c);
}

bool PhysicsWorld::AuthoredAsApplied(const Collider& c) {
    const Collider::Applied& applied = c.applied_;
    return c.center == applied.center && c.WantsTrigger() == applied.trigger && c.ShapeParams() == applied.shapeParams &&
           c.friction == applied.friction &&
           (!c.IsBody() || static_cast<const Rigidbody*>(c.body_)->SettingsApplied());
}

void PhysicsWorld::SyncTransforms() {
    fresh_.clear();
    // With no node changed since the last full sync, every node is as Bullet has it, and only
    // authored values may differ (a third of the syncs in a match: opponents ask one after
    // another).
    const uint64_t now = Transform::ChangeClock();
    const bool nodesChanged = now != syncedClock_;
    // Most colliders are as they were; telling so takes a few comparisons, not a call.
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (nodesChanged ? !AsApplied(*colliders_[i]) : !AuthoredAsApplied(*colliders_[i])) Sync(*colliders_[i]);
    syncedClock_ = now;  // a node changed by the sync itself would be looked at again next time
}

void PhysicsWorld::SyncFresh() {
    for (Collider* c : fresh_) Sync(*c);
    fresh_.clear();
}

void PhysicsWorld::Add(Collider& collider) {
    collider.world_ = this;
    collider.worldIndex_ = colliders_.size();
    ++collider.registration_;
    colliders_.push_back(&collider);
    fresh_.push_back(&collider);
    Build(collider);
}

void PhysicsWorld::Remove(Collider& collider) {
    if (collider.world_ != this) return;
    auto* formerBody = collider.IsBody() ? static_cast<Rigidbody*>(collider.body_) : nullptr;
    Teardown(collider);
    Collider* last = colliders_.back();
    colliders_[collider.worldIndex_] = last;
    last->worldIndex_ = collider.worldIndex_;
    colliders_.pop_back();
    std::erase(fresh_, &collider);
    collider.world_ = nullptr;
    // The body lost its shape; another collider on its object may take over.
    if (formerBody && formerBody->live_)
        for (const auto& component : formerBody->Owner().Components()) {
            const auto* other = component->Alive() ? ComponentCast<Collider>(component.get()) : nullptr;
            if (other && other->world_ == this && other->role_ == Collider::Role::Attached) {
                RebuildBelow(formerBody->Node());
                break;
            }
        }
}

void PhysicsWorld::RebuildBelow(const Transform& root, const Collider* except) {
    std::vector<Collider*>& found = rebuilding_;
    found.clear();
    root.Owner().GetComponentsInChildren<Collider>(found, true);
    std::erase_if(found, [&](const Collider* c) { return c == except || c->world_ != this; });
    // By id, so which collider becomes a body's shape does not depend on the order of events.
    std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) { return a->Id() < b->Id(); });
    for (Collider* c : found) Teardown(*c);
    for (Collider* c : found) Build(*c);
}

void PhysicsWorld::Build(Collider& c) {
    c.role_ = Collider::Role::Static;
    c.body_ = nullptr;
    Rigidbody* ownBody = nullptr;
    if (auto* capsule = ComponentCast<CharacterCapsule>(&c)) {
        c.role_ = Collider::Role::Attached;
        c.body_ = capsule;
    } else {
        for (const Transform* t = &c.Node(); t; t = t->Parent()) {
            const GameObject& o = t->Owner();
            if (Rigidbody* rb = o.GetComponent<Rigidbody>(); rb && rb->live_) {
                c.body_ = rb;
                const bool givesShape = t == &c.Node() && !rb->bodyCollider_ && !ComponentCast<MeshCollider>(&c);
                if (givesShape) ownBody = rb;
                c.role_ = !givesShape       ? Collider::Role::Attached
                          : rb->isKinematic ? Collider::Role::Kinematic
                                            : Collider::Role::Dynamic;
                break;
            }
            if (auto* capsule = o.GetComponent<CharacterCapsule>(); capsule && capsule->InWorld()) {
                c.role_ = Collider::Role::Attached;
                c.body_ = capsule;
                break;
            }
        }
    }

    const Pose pose = WorldPose(c.Node());
    c.applied_ = {pose.position, pose.rotation, pose.scale, c.center, c.ShapeParams(), c.WantsTrigger(), c.friction};
    c.appliedStamp_ = Transform::ChangeClock();
    c.sleeping_ = false;
    c.shape_ = c.MakeShape(pose.scale);
    if (ownBody) {
        c.object_ =
            std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, c.shape_.get()));
    } else {
        c.object_ = std::make_unique<btCollisionObject>();
        c.object_->setCollisionShape(c.shape_.get());
        if (c.role_ == Collider::Role::Static) {
            c.object_->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            // Asleep like Bullet's own static bodies, so resting bodies next to it can sleep too.
            c.object_->setActivationState(ISLAND_SLEEPING);
        } else {
            c.object_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            c.object_->setActivationState(DISABLE_DEACTIVATION);
        }
    }
    c.object_->setUserPointer(&c);
    c.object_->setFriction(c.friction);
    if (c.applied_.trigger)
        c.object_->setCollisionFlags(c.object_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const btTransform transform = c.ShapeTransform(pose);
    c.object_->setWorldTransform(transform);
    c.object_->setInterpolationWorldTransform(transform);
    if (ownBody) ownBody->Attach(c);
    AddToBullet(c);
    if (c.role_ == Collider::Role::Static) WakeAround(*c.object_);
}

void PhysicsWorld::Teardown(Collider& c) {
    if (!c.object_) return;
    pairs_->Forget(c);
    RemoveFromBullet(c);
    if (c.IsBody()) static_cast<Rigidbody*>(c.body_)->Detach();
    c.object_.reset();
    c.shape_.reset();
    c.body_ = nullptr;
    c.role_ = Collider::Role::Static;
}

void PhysicsWorld::AddToBullet(Collider& c) {
    // Every object meets every other as far as groups go; PairTracker::Matters decides.
    if (c.IsBody())
        world_->addRigidBody(static_cast<btRigidBody*>(c.object_.get()), btBroadphaseProxy::DefaultFilter,
                             btBroadphaseProxy::AllFilter);
    else
        world_->addCollisionObject(c.object_.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::RemoveFromBullet(Collider& c) {
    if (c.IsBody())
        world_->removeRigidBody(static_cast<btRigidBody*>(c.object_.get()));
    else
        world_->removeCollisionObject(c.object_.get());
}

void PhysicsWorld::Sync(Collider& c) {
    Collider::Applied& applied = c.applied_;
    if (AsApplied(c)) return;
    const glm::vec4 params = c.ShapeParams();
    const Pose pose = WorldPose(c.Node());
    const bool reshaped = pose.scale != applied.scale || params != applied.shapeParams;
    const bool moved =
        pose.position != applied.position || pose.rotation != applied.rotation || c.center != applied.center;
    if (reshaped) {
        // Bullet caches per-pair algorithms by shape type, so the object's pairs start afresh.
        auto shape = c.MakeShape(pose.scale);
        c.object_->setCollisionShape(shape.get());
        broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(c.object_->getBroadphaseHandle(),
                                                                    dispatcher_.get());
        c.shape_ = std::move(shape);
        applied.shapeParams = params;
        if (c.IsBody()) static_cast<Rigidbody*>(c.body_)->ApplySettings(true);  // inertia follows the shape
    }
    if (moved || reshaped) Place(c, pose);
    if (c.WantsTrigger() != applied.trigger) {
        // Which pairs matter depends on the flag, so Bullet meets the object anew.
        RemoveFromBullet(c);
        applied.trigger = !applied.trigger;
        const int flags = c.object_->getCollisionFlags();
        c.object_->setCollisionFlags(applied.trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                                                     : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
        AddToBullet(c);
    }
    if (c.friction != applied.friction) {
        c.object_->setFriction(c.friction);
        applied.friction = c.friction;
    }
    if (c.IsBody()) static_cast<Rigidbody*>(c.body_)->ApplySettings(false);
    c.appliedStamp_ = Transform::ChangeClock();
}

void PhysicsWorld::Place(Collider& c, const Pose& pose) {
    const bool dynamic = c.role_ == Collider::Role::Dynamic;
    // Bodies asleep on it where it was would otherwise hang in the air. One that never sleeps (a
    // character's capsule and what it carries) needs no help: Bullet meets its pairs every step
    // and wakes what it touches.
    if (!dynamic && c.object_->getActivationState() != DISABLE_DEACTIVATION) WakeAround(*c.object_);
    const btTransform transform = c.ShapeTransform(pose);
    // A move by code is a teleport: no velocity comes of it, a dynamic body keeps its own.
    c.object_->setWorldTransform(transform);
    c.object_->setInterpolationWorldTransform(transform);
    if (c.IsBody()) c.object_->activate(true);
    if (dynamic) c.sleeping_ = false;
    world_->updateSingleAabb(c.object_.get());
    // A static object sleeps, so Bullet would not notice sleeping bodies where it arrives.
    if (c.role_ == Collider::Role::Static) WakeAround(*c.object_);
    c.applied_.position = pose.position;
    c.applied_.rotation = pose.rotation;
    c.applied_.scale = pose.scale;
    c.applied_.center = c.center;
    c.appliedStamp_ = Transform::ChangeClock();
}

void PhysicsWorld::WriteBack(Collider& c) {
    const bool asleep = !c.object_->isActive();
    if (asleep && c.sleeping_) return;  // has not moved since its last write
    c.sleeping_ = asleep;
    const btTransform& t = c.object_->getWorldTransform();
    const glm::quat rotation = ToGlm(t.getRotation());
    const glm::vec3 origin = ToGlm(t.getOrigin()) - rotation * (c.center * c.applied_.scale);
    c.Node().SetPositionAndRotation(origin, rotation);
    // Read back what the node holds, so the next step's comparison sees no move by code.
    const Pose pose = WorldPose(c.Node());
    c.applied_.position = pose.position;
    c.applied_.rotation = pose.rotation;
    c.appliedStamp_ = Transform::ChangeClock();
}

void PhysicsWorld::WakeAround(const btCollisionObject& object) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            // Sleeping kinematic bodies too: they must notice a trigger that arrived on them.
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (!o->isActive() && !o->isStaticObject()) o->activate(true);
            return true;
        }
    } waker;
    btVector3 min, max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    broadphase_->aabbTest(min, max, waker);
}

}  // namespace engine
