/*
 * Gives Bullet a pair algorithm that computes box contacts directly while the box's centre is
 * above the slab's top plane, and hands the pair to another algorithm otherwise. The create
 * function at the end builds the algorithm object in the dispatcher's memory. Its processCollision
 * tries OnTop first and makes the fallback only when OnTop first declines. Both routes write to
 * the same manifold, so points already found stay with the pair when it changes route.
 */
#include "engine/physics/SlabContact.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include "engine/physics/SlabShape.h"

namespace engine {

namespace {
// At most the box's face (4 corners) cut by every side of a slab, each cut adding one corner.
constexpr int maxCut = 4 + 64;

class BoxSlabContact : public btActivatingCollisionAlgorithm {
public:
    // Uses the manifold passed in `info` if there is one. Otherwise it asks the dispatcher for its
    // own, but only if the two objects may collide; if not, manifold_ stays null and
    // processCollision does nothing.
    BoxSlabContact(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                   const btCollisionObjectWrapper* b, btCollisionAlgorithmCreateFunc* general, bool boxFirst)
        : btActivatingCollisionAlgorithm(info, a, b), general_(general), boxFirst_(boxFirst) {
        manifold_ = info.m_manifold;
        if (!manifold_ && m_dispatcher->needsCollision(a->getCollisionObject(), b->getCollisionObject())) {
            manifold_ = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
            ownManifold_ = true;
        }
    }
    ~BoxSlabContact() override {
        // The fallback was built in a dispatcher block, so it needs an explicit destructor call
        // and then the block's return, not delete. It goes before the manifold it was lent.
        if (fallback_) {
            fallback_->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(fallback_);
        }
        if (ownManifold_) m_dispatcher->releaseManifold(manifold_);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override {
        if (!manifold_) return;
        result->setPersistentManifold(manifold_);
        if (!OnTop(boxFirst_ ? *a : *b, boxFirst_ ? *b : *a, *result)) {
            if (!fallback_) {
                btCollisionAlgorithmConstructionInfo info;
                info.m_dispatcher1 = m_dispatcher;
                info.m_manifold = manifold_;  // one manifold for the pair, whichever test fills it
                fallback_ = general_->CreateCollisionAlgorithm(info, a, b);
            }
            fallback_->processCollision(a, b, dispatchInfo, result);
            // The fallback works on the same result object, so the shared manifold is set again
            // before the refresh below.
            result->setPersistentManifold(manifold_);
        }
        // Drops stored points that have separated or slid too far. OnTop only adds points, so
        // without this, old ones would outlive the contact. A lent manifold is left to its owner.
        if (ownManifold_) result->refreshContactPoints();
    }

    // 1 means the whole step is free: this pair does not shorten a body's motion.
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        // Only an owned manifold is listed; a lent one belongs to whoever passed it in.
        if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
    }

private:
    // With the box's centre over the slab's top, the box can only meet the top: its face that
    // looks most downwards, cut to the slab's outline, touches the top wherever it reaches it.
    // False (nothing added) with the centre lower, where the sides count too.
    bool OnTop(const btCollisionObjectWrapper& box, const btCollisionObjectWrapper& slab,
               btManifoldResult& result) const {
        const auto& boxShape = static_cast<const btBoxShape&>(*box.getCollisionShape());
        const auto& slabShape = static_cast<const SlabShape&>(*slab.getCollisionShape());
        const std::vector<glm::vec2>& outline = slabShape.Corners();
        // Under three corners enclose no area, and over 64 sides could overrun the fixed arrays
        // below, so both cases go to the fallback.
        if (outline.size() < 3 || outline.size() > maxCut - 4) return false;
        const btTransform& slabPlace = slab.getWorldTransform();
        // From here on the box is in the slab's own frame, where the top is the plane y = top
        // however the slab is tilted.
        const btTransform inSlab = slabPlace.inverseTimes(box.getWorldTransform());
        const btVector3 center = inSlab.getOrigin();
        const float top = slabShape.Top();
        if (center.y() < top) return false;

        const btVector3 half = boxShape.getHalfExtentsWithMargin();
        const btMatrix3x3& axes = inSlab.getBasis();
        // Row 1 of the basis holds the y part of each box axis, so the largest absolute value
        // picks the axis closest to the slab's vertical.
        int down = 0;
        for (int i = 1; i < 3; ++i)
            if (btFabs(axes[1][i]) > btFabs(axes[1][down])) down = i;
        const btVector3 normal = axes.getColumn(down);
        // The sign steps to the lower of the two faces on that axis. With half extent 0.5, an
        // upright axis and the centre 0.4 above the top, the face lies 0.1 below the top.
        const btVector3 faceCenter = center - normal * (half[down] * (normal.y() > 0.0f ? 1.0f : -1.0f));
        const btVector3 u = axes.getColumn((down + 1) % 3) * half[(down + 1) % 3];
        const btVector3 v = axes.getColumn((down + 2) % 3) * half[(down + 2) % 3];
        // The corners go round the face in order, since the cutting below treats neighbours in the
        // array as joined by an edge.
        btVector3 face[maxCut] = {faceCenter + u + v, faceCenter - u + v, faceCenter - u - v, faceCenter + u - v};
        btVector3 cut[maxCut];
        int count = 4;
        // Each side of the outline keeps what lies on its inner side (Sutherland-Hodgman).
        for (size_t e = 0; e < outline.size() && count > 0; ++e) {
            const glm::vec2 p = outline[e], q = outline[(e + 1) % outline.size()];
            // Positive on the inner side of p to q, provided the outline is convex and wound from
            // x towards z. With p (0,0) and q (1,0), a point at z = 0.5 gives 0.5 and is kept.
            auto inside = [&](const btVector3& x) { return (q.x - p.x) * (x.z() - p.y) - (q.y - p.y) * (x.x() - p.x); };
            int kept = 0;
            for (int i = 0; i < count; ++i) {
                const btVector3& from = face[i];
                const btVector3& to = face[(i + 1) % count];
                const float dFrom = inside(from), dTo = inside(to);
                if (dFrom >= 0.0f) cut[kept++] = from;
                // The edge crosses the side here. The signs differ, so the divisor cannot be zero;
                // distances 0.3 and -0.1 put the new corner 0.75 of the way along.
                if ((dFrom >= 0.0f) != (dTo >= 0.0f)) cut[kept++] = from + (to - from) * (dFrom / (dFrom - dTo));
            }
            count = kept;
            for (int i = 0; i < count; ++i) face[i] = cut[i];
        }
        const btVector3 up = slabPlace.getBasis().getColumn(1);
        const btScalar limit = manifold_->getContactBreakingThreshold();
        for (int i = 0; i < count; ++i) {
            // Negative when the corner is sunk into the slab, positive for a gap. Gaps below the
            // manifold's breaking threshold still count, so a box about to land already has its
            // points.
            const btScalar depth = face[i].y() - top;
            if (depth >= limit) continue;
            const btVector3 onBox = slabPlace(face[i]);
            // Bullet wants the normal from the second body towards the first, and the point on the second.
            if (boxFirst_)
                result.addContactPoint(up, onBox - up * depth, depth);
            else
                result.addContactPoint(-up, onBox, depth);
        }
        // True even when no point was added: the top was the only candidate, so the fallback has
        // nothing to find.
        return true;
    }

    // Not owned; it must outlive this algorithm, which may first call it many steps after
    // construction.
    btCollisionAlgorithmCreateFunc* general_;
    btCollisionAlgorithm* fallback_ = nullptr;
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    bool boxFirst_;
};
// The dispatcher's pool blocks are sized for Bullet's own algorithms, the convex test among them.
static_assert(sizeof(BoxSlabContact) <= sizeof(btConvexConvexAlgorithm));

struct BoxSlabCreate : btCollisionAlgorithmCreateFunc {
    BoxSlabCreate(btCollisionAlgorithmCreateFunc* general, bool boxFirst) : general(general), boxFirst(boxFirst) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        // The block comes from the dispatcher, so the algorithm must be ended by a destructor call
        // and freeCollisionAlgorithm, as the fallback is above.
        void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BoxSlabContact));
        return new (memory) BoxSlabContact(info, a, b, general, boxFirst);
    }
    btCollisionAlgorithmCreateFunc* general;
    bool boxFirst;
};
}  // namespace

std::unique_ptr<btCollisionAlgorithmCreateFunc> MakeBoxSlabContact(btCollisionAlgorithmCreateFunc* general,
                                                                    bool boxFirst) {
    return std::make_unique<BoxSlabCreate>(general, boxFirst);
}

}  // namespace engine
