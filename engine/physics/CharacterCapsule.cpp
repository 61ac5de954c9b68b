#include "engine/physics/CharacterCapsule.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include <btBulletDynamicsCommon.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/NodePose.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeMeshes.h"
#include "engine/physics/SlabShape.h"

namespace engine {

namespace {
constexpr int slideIterations = 4;
constexpr float minimumMove = 1e-5f;

// What stops the capsule: solids that Bullet does not move, other capsules; not triggers, not
// dynamic bodies (it passes through them) and not its own attached parts.
struct Obstacles {
    const btCollisionObject& self;
    const Collider& capsule;

    bool Include(const btBroadphaseProxy* proxy) const {
        const auto& other = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (&other == &self || !other.hasContactResponse() || !other.isStaticOrKinematicObject()) return false;
        const auto* collider = static_cast<const Collider*>(other.getUserPointer());
        return !collider || collider->AttachedBody() != &capsule;
    }
};

// A Bullet query callback that only meets obstacles.
template <class Callback>
class AmongObstacles : public Callback {
public:
    template <class... Args>
    explicit AmongObstacles(const Obstacles& obstacles, Args&&... args)
        : Callback(std::forward<Args>(args)...), obstacles_(obstacles) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Callback::needsCollision(proxy) && obstacles_.Include(proxy);
    }

protected:
    const Obstacles obstacles_;
};

using RayCallback = AmongObstacles<btCollisionWorld::ClosestRayResultCallback>;

class SweepCallback : public AmongObstacles<btCollisionWorld::ClosestConvexResultCallback> {
public:
    SweepCallback(const Obstacles& obstacles, const btVector3& from, const btVector3& to)
        : AmongObstacles(obstacles, from, to), direction_((to - from).normalized()) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal =
            normalInWorldSpace ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // A surface we move along or away from does not stop us (touching it is not a hit).
        if (normal.dot(direction_) > -1e-3f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    btVector3 direction_;
};

// Finds the deepest overlap and the way out of it.
class PenetrationCallback : public AmongObstacles<btCollisionWorld::ContactResultCallback> {
public:
    using AmongObstacles::AmongObstacles;

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() < deepest) {
            deepest = point.getDistance();
            // Bullet's normal points from the second object towards the first.
            out = a->getCollisionObject() == &obstacles_.self ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        }
        return 0;
    }

    float deepest = 0.0f;
    btVector3 out{0, 0, 0};
};

// The obstacles near one Move, gathered once from the broadphase, so that each of the move's
// sweeps tests only them instead of walking the broadphase again. The sweeps then do what
// Bullet's own sweep does for each object whose bounds the cast reaches.
class NearObstacles {
public:
    // Those whose bounds meet the box; false when there are more than it keeps.
    bool Gather(btCollisionWorld& world, const Obstacles& obstacles, const btVector3& min, const btVector3& max) {
        struct Collect : btBroadphaseAabbCallback {
            NearObstacles& near;
            const Obstacles& obstacles;
            Collect(NearObstacles& near, const Obstacles& obstacles) : near(near), obstacles(obstacles) {}
            bool process(const btBroadphaseProxy* proxy) override {
                if (!obstacles.Include(proxy)) return true;
                if (near.count_ == capacity) {
                    near.complete_ = false;
                    return false;
                }
                near.proxies_[near.count_++] = proxy;
                return true;
            }
        } collect(*this, obstacles);
        count_ = 0;
        complete_ = true;
        world.getBroadphase()->aabbTest(min, max, collect);
        return complete_;
    }

    void Sweep(const btConvexShape& shape, const btVector3& shapeMin, const btVector3& shapeMax,
               const btTransform& from, const btTransform& to, btCollisionWorld::ConvexResultCallback& callback) const {
        for (int i = 0; i < count_ && callback.m_closestHitFraction > 0.0f; ++i) {
            auto* proxy = const_cast<btBroadphaseProxy*>(proxies_[i]);
            if (!callback.needsCollision(proxy)) continue;
            btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
            AabbExpand(min, max, shapeMin, shapeMax);
            btScalar lambda = 1.0f;
            btVector3 normal;
            if (!btRayAabb(from.getOrigin(), to.getOrigin(), min, max, lambda, normal)) continue;
            auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
            const btCollisionShape* obstacle = object->getCollisionShape();
            if (obstacle->getShapeType() == CUSTOM_CONVEX_SHAPE_TYPE) {
                SweepSlab(shape, from, to, *object, static_cast<const SlabShape&>(*obstacle), object->getWorldTransform(),
                          callback);
                continue;
            }
            if (obstacle->isCompound()) {
                const auto& compound = static_cast<const btCompoundShape&>(*obstacle);
                bool slabs = compound.getNumChildShapes() > 0;
                for (int c = 0; c < compound.getNumChildShapes() && slabs; ++c)
                    slabs = compound.getChildShape(c)->getShapeType() == CUSTOM_CONVEX_SHAPE_TYPE;
                if (slabs) {
                    for (int c = 0; c < compound.getNumChildShapes() && callback.m_closestHitFraction > 0.0f; ++c) {
                        const auto& slab = static_cast<const SlabShape&>(*compound.getChildShape(c));
                        const btTransform place = object->getWorldTransform() * compound.getChildTransform(c);
                        slab.getAabb(place, min, max);
                        AabbExpand(min, max, shapeMin, shapeMax);
                        lambda = 1.0f;
                        if (btRayAabb(from.getOrigin(), to.getOrigin(), min, max, lambda, normal))
                            SweepSlab(shape, from, to, *object, slab, place, callback);
                    }
                    continue;
                }
            }
            btCollisionWorld::objectQuerySingle(&shape, from, to, object, obstacle, object->getWorldTransform(),
                                                callback, 0.0f);
        }
    }

private:
    // An upright capsule against an island's slab, mostly without Bullet's iterative search:
    // staying above the top it meets nothing, and dropping straight down with its bottom over the
    // outline it lands on the top right below. Anything else (beside the slab's sides) is
    // Bullet's search.
    static void SweepSlab(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                          const btCollisionObject& object, const SlabShape& slab, const btTransform& place,
                          btCollisionWorld::ConvexResultCallback& callback) {
        const btVector3 up = place.getBasis().getColumn(1);
        if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE && up.y() > 1.0f - 1e-6f) {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            const float reach = capsule.getHalfHeight() + capsule.getRadius();  // centre to the bottom
            const btVector3 start = place.invXform(from.getOrigin()), end = place.invXform(to.getOrigin());
            const float top = slab.Top();
            const float startBottom = start.y() - reach, endBottom = end.y() - reach;
            if (startBottom > top && endBottom > top) return;
            const btVector3 motion = end - start;
            if (startBottom >= top && motion.x() == 0.0f && motion.z() == 0.0f &&
                slab.Covers(start.x(), start.z())) {
                const float fraction = (startBottom - top) / (startBottom - endBottom);
                if (fraction >= callback.m_closestHitFraction) return;
                btCollisionWorld::LocalConvexResult hit(&object, nullptr, up, place(btVector3(start.x(), top, start.z())),
                                                        fraction);
                callback.addSingleResult(hit, true);
                return;
            }
        }
        btCollisionWorld::objectQuerySingle(&shape, from, to, const_cast<btCollisionObject*>(&object), &slab, place,
                                            callback, 0.0f);
    }

    static constexpr int capacity = 32;
    const btBroadphaseProxy* proxies_[capacity];
    int count_ = 0;
    bool complete_ = false;
};

// The collide-and-slide passes of one Move.
class Slider {
public:
    enum class Pass { Side, Down };

    Slider(btCollisionWorld& world, btCollisionObject& self, const Collider& capsule, float skin, float slopeLimit)
        : world_(world),
          self_(self),
          obstacles_{self, capsule},
          shape_(static_cast<const btCapsuleShape&>(*self.getCollisionShape())),
          skin_(skin),
          minGroundY_(std::cos(glm::radians(slopeLimit))) {
        shape_.getAabb(btTransform::getIdentity(), shapeMin_, shapeMax_);
    }

    // Gathers what the sweeps of a move from `position` can meet when none of them goes
    // further than `reach` along any axis.
    void GatherNear(const glm::vec3& position, float reach) {
        const btVector3 around(reach, reach, reach);
        const btVector3 at = ToBt(position);
        gathered_ = near_.Gather(world_, obstacles_, at + shapeMin_ - around, at + shapeMax_ + around);
    }

    struct Hit {
        bool hit = false;
        float distance = 0.0f;
        glm::vec3 normal{0.0f};
        glm::vec3 point{0.0f};
    };

    bool Walkable(const glm::vec3& normal) const { return normal.y >= minGroundY_ - 1e-4f; }

    // Whether a hit holds the capsule up. A sweep meeting the edge of a ledge reports the
    // direction from the edge to the capsule, which looks steep; the surface just beyond the
    // edge, under the bottom cap, is what decides.
    bool Supports(const Hit& hit, const glm::vec3& position) const {
        if (Walkable(hit.normal)) return true;
        if (hit.point.y > position.y - shape_.getHalfHeight()) return false;  // not under the bottom cap
        glm::vec3 beyond(hit.point.x - position.x, 0.0f, hit.point.z - position.z);
        const float length = glm::length(beyond);
        if (length < 1e-5f) return false;
        const glm::vec3 from = hit.point + beyond / length * 0.01f + glm::vec3(0.0f, 0.02f, 0.0f);
        const glm::vec3 to = from - glm::vec3(0.0f, 0.04f, 0.0f);
        RayCallback ray(obstacles_, ToBt(from), ToBt(to));
        world_.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        return ray.hasHit() && Walkable(glm::normalize(ToGlm(ray.m_hitNormalWorld)));
    }

    Hit Sweep(const glm::vec3& from, const glm::vec3& motion) const {
        const float length = glm::length(motion);
        if (length < minimumMove) return {};
        const btTransform start(btQuaternion::getIdentity(), ToBt(from)),
            end(btQuaternion::getIdentity(), ToBt(from + motion));
        SweepCallback callback(obstacles_, start.getOrigin(), end.getOrigin());
        if (gathered_)
            near_.Sweep(shape_, shapeMin_, shapeMax_, start, end, callback);
        else
            world_.convexSweepTest(&shape_, start, end, callback);
        if (!callback.hasHit()) return {};
        return {true, callback.m_closestHitFraction * length, glm::normalize(ToGlm(callback.m_hitNormalWorld)),
                ToGlm(callback.m_hitPointWorld)};
    }

    // Moves `position` by `motion`, sliding along what it meets; true when a Down pass landed on
    // something that holds the capsule up. Each sweep looks a skin further than the move, so the
    // capsule never ends closer than a skin to what is ahead of it. A Down pass looks one more
    // skin ahead: after a step up over flat ground the ground lies exactly a skin below where
    // the pass ends, and it must count as landing there, within the two skins IsGrounded allows.
    bool Slide(glm::vec3& position, glm::vec3 motion, Pass pass) const {
        const float lookAhead = pass == Pass::Down ? 2.0f * skin_ : skin_;
        glm::vec3 planes[slideIterations];
        int planeCount = 0;
        for (int i = 0; i < slideIterations; ++i) {
            const float length = glm::length(motion);
            if (length < minimumMove) return false;
            const glm::vec3 direction = motion / length;
            const Hit hit = Sweep(position, direction * (length + lookAhead));
            if (!hit.hit) {
                position += motion;
                return false;
            }
            const float travel = std::clamp(hit.distance - skin_, 0.0f, length);
            position += direction * travel;
            if (pass == Pass::Down && Supports(hit, position)) return true;
            glm::vec3 normal = hit.normal;
            if (pass == Pass::Side && !Supports(hit, position)) {
                // Too steep to climb: a wall, so sliding along it must not lift us.
                const glm::vec3 flat(normal.x, 0.0f, normal.z);
                if (glm::dot(flat, flat) > 1e-8f) normal = glm::normalize(flat);
            }
            motion = direction * (length - travel);
            motion -= normal * glm::dot(motion, normal);
            // In a crease between two planes, follow the crease instead of bouncing between them.
            for (int p = 0; p < planeCount; ++p)
                if (glm::dot(motion, planes[p]) < 0.0f) {
                    const glm::vec3 crease = glm::cross(planes[p], normal);
                    const float creaseLength = glm::length(crease);
                    motion = creaseLength > 1e-4f ? crease / creaseLength * glm::dot(motion, crease / creaseLength)
                                                  : glm::vec3(0.0f);
                }
            planes[planeCount++] = normal;
        }
        return false;
    }

    // Straight up by at most `height`; returns how far it went.
    float SweepUp(glm::vec3& position, float height) const {
        const Hit hit = Sweep(position, {0.0f, height + skin_, 0.0f});
        const float moved = hit.hit ? std::clamp(hit.distance - skin_, 0.0f, height) : height;
        position.y += moved;
        return moved;
    }

    // Pushes the capsule out of solids that moved into it (or it was placed in).
    void Depenetrate(glm::vec3& position) const {
        for (int i = 0; i < 4; ++i) {
            self_.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(position)));
            PenetrationCallback callback(obstacles_);
            world_.contactTest(&self_, callback);
            if (callback.deepest > -1e-4f) return;
            position += ToGlm(callback.out) * -callback.deepest;
        }
    }

    bool GroundBelow(const glm::vec3& position) const {
        const Hit hit = Sweep(position, {0.0f, -(2.0f * skin_ + 0.02f), 0.0f});
        return hit.hit && Supports(hit, position);
    }

private:
    btCollisionWorld& world_;
    btCollisionObject& self_;
    const Obstacles obstacles_;
    const btCapsuleShape& shape_;
    btVector3 shapeMin_, shapeMax_;  // the capsule's bounds around its centre
    float skin_;
    float minGroundY_;
    NearObstacles near_;
    bool gathered_ = false;
};
}  // namespace

void CharacterCapsule::Reflect(Fields& f) {
    f.Field("center", center);
    f.Field("radius", radius, {.min = 0});
    f.Field("height", height, {.min = 0});
    f.Field("slopeLimit", slopeLimit, {.min = 0, .max = 90});
    f.Field("stepOffset", stepOffset, {.min = 0});
    f.Field("skinWidth", skinWidth, {.min = 0});
}

void CharacterCapsule::OnEnable() {
    Collider::OnEnable();
    world_->RebuildBelow(Node(), this);  // colliders below now move with the capsule
}

void CharacterCapsule::OnDisable() {
    PhysicsWorld* world = world_;
    Collider::OnDisable();
    if (world) world->RebuildBelow(Node(), this);
    grounded_ = false;
}

std::unique_ptr<btCollisionShape> CharacterCapsule::MakeShape(const glm::vec3& scale) const {
    return CapsuleSize(radius, height, scale).MakeShape();
}

void CharacterCapsule::ShapeTriangles(const glm::vec3& scale, std::vector<glm::vec3>& vertices,
                                      std::vector<int>& indices) const {
    const CapsuleSize size(radius, height, scale);
    AppendCapsuleTriangles(size.radius, size.halfCylinder, vertices, indices);
}

void CharacterCapsule::Move(const glm::vec3& displacement) {
    if (!world_) return;
    // Code may have moved or resized it, or made new obstacles, since the last step.
    world_->SyncFresh();
    world_->Sync(*this);
    Slider slider(world_->Bullet(), *object_, *this, skinWidth, slopeLimit);
    const glm::vec3 start = ToGlm(object_->getWorldTransform().getOrigin());
    glm::vec3 position = start;
    slider.Depenetrate(position);
    // No pass below goes further than the displacement and a step, nor looks more than a few
    // skins beyond where it ends.
    slider.GatherNear(position, glm::length(displacement) + stepOffset + 4.0f * skinWidth + 0.1f);

    // Up (a jump and the step height), across, then down again (the fall and the step height),
    // so a ledge lower than the step is climbed on the way. A step that lands on nothing (a wall
    // taller than the step, an edge walked off) is undone and the move made without it.
    const glm::vec3 across(displacement.x, 0.0f, displacement.z);
    const float rise = std::max(displacement.y, 0.0f);
    const float fall = std::max(-displacement.y, 0.0f);
    auto moveFrom = [&](glm::vec3 from, float step) {
        const float stepped = std::max(slider.SweepUp(from, rise + step) - rise, 0.0f);
        slider.Slide(from, across, Slider::Pass::Side);
        const bool landed = slider.Slide(from, {0.0f, -(stepped + fall), 0.0f}, Slider::Pass::Down);
        return std::pair{from, landed};
    };
    const bool stepping = grounded_ && stepOffset > 0.0f && glm::dot(across, across) > minimumMove * minimumMove;
    auto [moved, landed] = moveFrom(position, stepping ? stepOffset : 0.0f);
    if (stepping && !landed) std::tie(moved, landed) = moveFrom(position, 0.0f);
    position = moved;
    // A landing leaves the capsule within two skins of what holds it up; only a move that
    // landed on nothing needs to look below again.
    grounded_ = landed || slider.GroundBelow(position);

    Node().SetPosition(Node().Position() + (position - start));
    world_->Place(*this, WorldPose(Node()));
}

}  // namespace engine
