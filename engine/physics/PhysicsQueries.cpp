/*
 * Answers overlap and ray questions about the physics world and lists its colliders and debug
 * lines. The spatial queries first bring Bullet up to date with the nodes, so a move made since
 * the last step counts. They then test a temporary shape or ray that is never added to the world,
 * and map Bullet's objects back to Colliders through the user pointer. StaticColliders and
 * DebugLines do no such sync. Lists come out in id order, whatever order Bullet or colliders_ has.
 */
#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
Collider* ColliderOf(const btCollisionObject* object) { return static_cast<Collider*>(object->getUserPointer()); }

// Triggers are recognised by their missing contact response, the flag PhysicsWorld sets from the
// applied trigger state. Objects with no Collider are refused here, so the callbacks need no null
// check on what they report.
bool Wanted(const btBroadphaseProxy* proxy, QueryTriggers triggers) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return ColliderOf(object) && (triggers == QueryTriggers::Include || object->hasContactResponse());
}

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const btCollisionObject& probe, QueryTriggers triggers, std::vector<Collider*>& hits)
        : probe_(probe), triggers_(triggers), hits_(hits) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) && Wanted(proxy, triggers_);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet can also report points where the shapes are still apart; only a distance of zero
        // or less is an overlap.
        if (point.getDistance() > 0.0f) return 0;
        // The probe may arrive as either of the two objects, so the hit is whichever one it is
        // not.
        const btCollisionObject* other =
            a->getCollisionObject() == &probe_ ? b->getCollisionObject() : a->getCollisionObject();
        hits_.push_back(ColliderOf(other));
        return 0;
    }

private:
    const btCollisionObject& probe_;
    QueryTriggers triggers_;
    std::vector<Collider*>& hits_;
};

// Adds to hits and then sorts the whole vector, so callers clear it first.
void Overlap(btCollisionWorld& world, const btCollisionShape& shape, const btTransform& placement,
             QueryTriggers triggers, std::vector<Collider*>& hits) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(placement);
    OverlapCallback callback(probe, triggers, hits);
    world.contactTest(&probe, callback);
    // A shape touching several triangles or points shows up once, and in id order.
    std::sort(hits.begin(), hits.end(), [](const Collider* x, const Collider* y) { return x->Id() < y->Id(); });
    // Equal pointers have equal ids and lie side by side after the sort, which is what unique
    // needs.
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
}
}  // namespace

void PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, std::vector<Collider*>& results,
                                 QueryTriggers triggers) {
    // Cleared before the radius is checked, so a bad radius gives an empty result and not the last
    // caller's hits.
    results.clear();
    SyncTransforms();
    // Written as a negation so that NaN is turned away along with zero and negative values.
    if (!(radius > 0.0f)) return;
    const btSphereShape sphere(radius);
    Overlap(*world_, sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), triggers, results);
}

// There is no trigger filter here: a trigger collider is tested like a solid one. A collider
// outside this world gives false.
bool PhysicsWorld::OverlapsSphere(const Collider& collider, const glm::vec3& center, float radius) {
    if (collider.world_ != this || !(radius > 0.0f)) return false;
    // The answer hangs on this collider alone, so only it needs to be up to date.
    Sync(const_cast<Collider&>(collider));
    struct Touch : btCollisionWorld::ContactResultCallback {
        bool touched = false;
        btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            // Shapes that just meet, at distance 0, count as touching, as they do in
            // OverlapCallback.
            if (point.getDistance() <= 0.0f) touched = true;
            return 0;
        }
    } touch;
    const btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btSphereShape*>(&sphere));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    world_->contactPairTest(&probe, collider.object_.get(), touch);
    return touch.touched;
}

// Fills no more than the buffer holds and returns the number written, not the number found. With
// five hits and room for three, the three lowest ids are written and 3 is returned.
int PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                             std::span<Collider*> buffer, QueryTriggers triggers) {
    SyncTransforms();
    queryHits_.clear();
    // A negative half extent gives the same box as its positive value.
    const btBoxShape box(ToBt(glm::abs(halfExtents)));
    Overlap(*world_, box, ToBt(center, glm::normalize(rotation)), triggers, queryHits_);
    const size_t count = std::min(queryHits_.size(), buffer.size());
    std::copy_n(queryHits_.begin(), count, buffer.begin());
    return static_cast<int>(count);
}

// The direction may have any length above zero. On a miss hit is left as it was, so read it only
// after true.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, RaycastHit& hit,
                           QueryTriggers triggers) {
    const float length = glm::length(direction);
    if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
    SyncTransforms();
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        Callback(const btVector3& from, const btVector3& to, QueryTriggers triggers)
            : ClosestRayResultCallback(from, to), triggers(triggers) {}
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return ClosestRayResultCallback::needsCollision(proxy) && Wanted(proxy, triggers);
        }
        QueryTriggers triggers;
    };
    // Dividing by the length makes maxDistance a true distance: direction (0, 0, 2) with
    // maxDistance 10 from the origin ends at (0, 0, 10).
    const btVector3 from = ToBt(origin), to = ToBt(origin + direction / length * maxDistance);
    Callback callback(from, to, triggers);
    world_->rayTest(from, to, callback);
    if (!callback.hasHit()) return false;
    hit.collider = ColliderOf(callback.m_collisionObject);
    hit.point = ToGlm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(callback.m_hitNormalWorld));
    // The fraction runs from 0 at the origin to 1 at the far end, so 0.25 of a ray of 10 is a
    // distance of 2.5.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return true;
}

std::vector<Collider*> PhysicsWorld::StaticColliders(bool includeTriggers) const {
    std::vector<Collider*> found;
    for (Collider* c : colliders_)
        if (c->IsStatic() && (includeTriggers || !c->isTrigger)) found.push_back(c);
    // Remove fills a gap with the last collider, so the order of colliders_ depends on who left;
    // sorting hides that.
    std::sort(found.begin(), found.end(), [](const Collider* x, const Collider* y) { return x->Id() < y->Id(); });
    return found;
}

// Appends to lines without clearing it. Shapes are drawn where Bullet last had them, so a node
// moved since then shows at its old place.
void PhysicsWorld::DebugLines(std::vector<DebugLine>& lines) const {
    class Collector : public btIDebugDraw {
    public:
        explicit Collector(std::vector<DebugLine>& lines) : lines_(lines) {}
        void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override {
            lines_.push_back({ToGlm(from), ToGlm(to), ToGlm(color)});
        }
        void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
        void reportErrorWarning(const char*) override {}
        void draw3dText(const btVector3&, const char*) override {}
        void setDebugMode(int) override {}
        int getDebugMode() const override { return DBG_DrawWireframe; }

    private:
        std::vector<DebugLine>& lines_;
    } collector(lines);

    std::vector<Collider*> ordered = colliders_;
    std::sort(ordered.begin(), ordered.end(), [](const Collider* x, const Collider* y) { return x->Id() < y->Id(); });
    // The collector lives on this stack frame, so the world must get its former drawer back before
    // returning.
    btIDebugDraw* previous = world_->getDebugDrawer();
    world_->setDebugDrawer(&collector);
    for (const Collider* c : ordered) {
        const btCollisionObject& o = *c->object_;
        // Grey is the fallback for static colliders. Triggers are yellow whatever their role,
        // dynamic bodies bright green awake and dark green asleep, and kinematic or attached ones
        // blue.
        btVector3 color(0.6f, 0.6f, 0.6f);
        if (c->applied_.trigger)
            color = {1.0f, 0.9f, 0.2f};
        else if (c->role_ == Collider::Role::Dynamic)
            color = o.isActive() ? btVector3(0.2f, 0.9f, 0.3f) : btVector3(0.1f, 0.45f, 0.15f);
        else if (c->role_ != Collider::Role::Static)
            color = {0.3f, 0.5f, 1.0f};
        world_->debugDrawObject(o.getWorldTransform(), o.getCollisionShape(), color);
    }
    world_->setDebugDrawer(previous);
}

}  // namespace engine
