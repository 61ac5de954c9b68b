#include "engine/physics/SweepClearance.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

namespace engine {

// Judged on the box's own axes, against its size with the margin: Bullet's box is its core
// grown by the margin, rounded at the edges, so nothing of it lies beyond that. A box scaled
// thinner than its margin has a core turned inside out, and is left to Bullet.
bool SweepClearsBox(const btCapsuleShape& capsule, const btVector3& from, const btVector3& to,
                    const btCollisionObject& object) {
    constexpr btScalar clearance = 0.01f;
    if (object.getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto& box = static_cast<const btBoxShape&>(*object.getCollisionShape());
    const btVector3 core = box.getHalfExtentsWithoutMargin();
    if (core.x() < 0.0f || core.y() < 0.0f || core.z() < 0.0f) return false;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btVector3 alongAxis(0.0f, 0.0f, 0.0f);
    alongAxis[capsule.getUpAxis()] = capsule.getHalfHeight();
    const btVector3 ends[4] = {from + alongAxis, from - alongAxis, to + alongAxis, to - alongAxis};
    const btScalar reach = capsule.getRadius() + clearance;
    const btTransform& placed = object.getWorldTransform();
    for (int a = 0; a < 3; ++a) {
        const btVector3 axis = placed.getBasis().getColumn(a);
        const btScalar centre = axis.dot(placed.getOrigin());
        btScalar low = axis.dot(ends[0]), high = low;
        for (const btVector3& end : ends) {
            low = std::min(low, axis.dot(end));
            high = std::max(high, axis.dot(end));
        }
        if (low - reach > centre + half[a] || high + reach < centre - half[a]) return true;
    }
    return false;
}

}  // namespace engine
