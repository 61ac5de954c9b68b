#include "engine/physics/TriggerPairs.h"

#include <utility>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/physics/SlabContact.h"
#include "engine/physics/SlabShape.h"

namespace engine {

namespace {
// Bullet marks an object without contact response by a collision flag; that flag alone makes a
// trigger here, whatever the shape.
bool EitherIsTrigger(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
    return !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
}

// Overlap of two convex shapes, decided afresh each step: one point at a negative distance
// while they overlap, none otherwise. A distance search between the shapes' cores (the shapes
// shrunk by their margins) tells it: they overlap when the cores are nearer than the margins
// together, or intersect.
class ConvexOverlap : public btActivatingCollisionAlgorithm {
public:
    ConvexOverlap(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                  const btCollisionObjectWrapper* b)
        : btActivatingCollisionAlgorithm(info, a, b) {
        // Without a manifold, as when the dispatcher's filter turns the pair down,
        // processCollision leaves at once and reports nothing.
        if (m_dispatcher->needsCollision(a->getCollisionObject(), b->getCollisionObject()))
            manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
    }
    ~ConvexOverlap() override {
        if (manifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo&, btManifoldResult* result) override {
        if (!manifold_) return;
        result->setPersistentManifold(manifold_);
        manifold_->clearManifold();
        const auto* shapeA = static_cast<const btConvexShape*>(a->getCollisionShape());
        const auto* shapeB = static_cast<const btConvexShape*>(b->getCollisionShape());
        const btTransform& placeA = a->getWorldTransform();
        const btTransform& placeB = b->getWorldTransform();
        if (SphereInSlab(*shapeA, placeA, *shapeB, placeB, *result) ||
            SphereInSlab(*shapeB, placeB, *shapeA, placeA, *result))
            return;
        btVector3 guess = placeA.getOrigin() - placeB.getOrigin();
        if (guess.length2() < SIMD_EPSILON) guess = btVector3(1, 0, 0);
        btGjkEpaSolver2::sResults found;
        const btScalar margins = shapeA->getMarginNonVirtual() + shapeB->getMarginNonVirtual();
        if (btGjkEpaSolver2::Distance(shapeA, placeA, shapeB, placeB, guess, found)) {
            if (found.distance >= margins) return;
            // The point Bullet wants lies on B's surface; its normal points from B towards A.
            btVector3 normal = found.witnesses[0] - found.witnesses[1];
            normal = normal.length2() > SIMD_EPSILON ? normal.normalized() : btVector3(0, 1, 0);
            result->addContactPoint(normal, found.witnesses[1] + normal * shapeB->getMarginNonVirtual(),
                                    found.distance - margins);
        } else if (found.status == btGjkEpaSolver2::sResults::Penetrating) {
            result->addContactPoint(btVector3(0, 1, 0), placeB.getOrigin(), -margins);
        }
    }

    // A sphere against a slab needs no search: the distance is known exactly.
    static bool SphereInSlab(const btConvexShape& sphere, const btTransform& spherePlace, const btConvexShape& slab,
                             const btTransform& slabPlace, btManifoldResult& result) {
        if (sphere.getShapeType() != SPHERE_SHAPE_PROXYTYPE || slab.getShapeType() != CUSTOM_CONVEX_SHAPE_TYPE)
            return false;
        const btVector3 center = slabPlace.invXform(spherePlace.getOrigin());
        const float distance = static_cast<const SlabShape&>(slab).SphereDistance(
            center, static_cast<const btSphereShape&>(sphere).getRadius());
        if (distance < 0.0f) result.addContactPoint(btVector3(0, 1, 0), spherePlace.getOrigin(), distance);
        return true;
    }

    // A fraction of 1 lets the whole motion of the step pass, so this pair never shortens it.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (manifold_) manifolds.push_back(manifold_);
    }

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override {
            // The memory belongs to the dispatcher's pool, hence the placement new; the dispatcher
            // also takes it back.
            void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(ConvexOverlap));
            return new (memory) ConvexOverlap(info, a, b);
        }
    };

private:
    btPersistentManifold* manifold_ = nullptr;
};
// The dispatcher's pool blocks are sized for Bullet's own algorithms: one no larger than the
// sphere-box test fits.
static_assert(sizeof(ConvexOverlap) <= sizeof(btSphereBoxCollisionAlgorithm));

// For one pair of shape types: the trigger test when either side is a trigger, else Bullet's.
struct Choice : btCollisionAlgorithmCreateFunc {
    // Owns the trigger function but only borrows the general one, which belongs to the
    // configuration and must outlive this.
    Choice(std::unique_ptr<btCollisionAlgorithmCreateFunc> trigger, btCollisionAlgorithmCreateFunc* general)
        : trigger(std::move(trigger)), general(general) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        // Decided when a pair's algorithm is created, not at each step: an algorithm that already
        // exists keeps its kind even if an object's trigger flag changes.
        return (EitherIsTrigger(a, b) ? trigger.get() : general)->CreateCollisionAlgorithm(info, a, b);
    }
    std::unique_ptr<btCollisionAlgorithmCreateFunc> trigger;
    btCollisionAlgorithmCreateFunc* general;
};

// Bullet looks functions up by ordered type pair; the swapped flag tells the algorithm that the
// box comes first.
std::unique_ptr<btCollisionAlgorithmCreateFunc> SphereBox(bool swapped) {
    auto direct = std::make_unique<btSphereBoxCollisionAlgorithm::CreateFunc>();
    direct->m_swapped = swapped;
    return direct;
}
}  // namespace

TriggerPairs::TriggerPairs(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration) {
    // A box on a slab has a solid test of its own, which falls back on Bullet's.
    for (const bool boxFirst : {true, false}) {
        const int a = boxFirst ? BOX_SHAPE_PROXYTYPE : CUSTOM_CONVEX_SHAPE_TYPE;
        const int b = boxFirst ? CUSTOM_CONVEX_SHAPE_TYPE : BOX_SHAPE_PROXYTYPE;
        solids_.push_back(MakeBoxSlabContact(configuration.getCollisionAlgorithmCreateFunc(a, b), boxFirst));
    }
    auto general = [&](int a, int b) -> btCollisionAlgorithmCreateFunc* {
        if (a == BOX_SHAPE_PROXYTYPE && b == CUSTOM_CONVEX_SHAPE_TYPE) return solids_[0].get();
        if (a == CUSTOM_CONVEX_SHAPE_TYPE && b == BOX_SHAPE_PROXYTYPE) return solids_[1].get();
        return configuration.getCollisionAlgorithmCreateFunc(a, b);
    };
    auto choose = [&](int a, int b, std::unique_ptr<btCollisionAlgorithmCreateFunc> trigger) {
        choices_.push_back(std::make_unique<Choice>(std::move(trigger), general(a, b)));
        dispatcher.registerCollisionCreateFunc(a, b, choices_.back().get());
    };
    choose(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, SphereBox(false));
    choose(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, SphereBox(true));
    for (const int other : {BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}) {
        choose(CAPSULE_SHAPE_PROXYTYPE, other, std::make_unique<ConvexOverlap::CreateFunc>());
        if (other != CAPSULE_SHAPE_PROXYTYPE)
            choose(other, CAPSULE_SHAPE_PROXYTYPE, std::make_unique<ConvexOverlap::CreateFunc>());
        // An island's slabs: a character's reach sits in the ground all the time, and Bullet's
        // own test would measure how deep at every step.
        choose(CUSTOM_CONVEX_SHAPE_TYPE, other, std::make_unique<ConvexOverlap::CreateFunc>());
        choose(other, CUSTOM_CONVEX_SHAPE_TYPE, std::make_unique<ConvexOverlap::CreateFunc>());
    }
}

// Defined here because the header only forward-declares the create function type, which must be
// complete to be deleted.
TriggerPairs::~TriggerPairs() = default;

}  // namespace engine
