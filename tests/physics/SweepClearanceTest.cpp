#include <gtest/gtest.h>

#include <random>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/SweepClearance.h"

namespace physics_test {
namespace {

// Whether Bullet's own sweep of the capsule meets the box, as a capsule's move asks it.
bool BulletHits(const btCapsuleShape& capsule, const btVector3& from, const btVector3& to, btCollisionObject& box) {
    btCollisionWorld::ClosestConvexResultCallback callback(from, to);
    btCollisionWorld::objectQuerySingle(&capsule, btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &box,
                                        box.getCollisionShape(), box.getWorldTransform(), callback, 0.0f);
    return callback.hasHit();
}

// Where the shortcut says a sweep misses, Bullet's sweep must miss too: random boxes, turned or
// not, some thinner than Bullet's margin, and sweeps that pass them by a few millimetres to a
// few metres, along their faces, over their edges and corners.
TEST(SweepClearance, WhereItSaysClearBulletsSweepMisses) {
    std::mt19937 random(7);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    int clear = 0, closeAndClear = 0;
    for (int i = 0; i < 20000; ++i) {
        const btCapsuleShape capsule(uniform(0.2f, 0.5f), uniform(0.2f, 1.2f));
        const btVector3 half(uniform(0.01f, 3.0f), uniform(0.01f, 1.0f), uniform(0.01f, 3.0f));
        btBoxShape shape(half);
        btCollisionObject box;
        box.setCollisionShape(&shape);
        btQuaternion turn = btQuaternion::getIdentity();
        if (i % 3 == 1) turn = btQuaternion(btVector3(0, 1, 0), uniform(-3.2f, 3.2f));
        if (i % 3 == 2) turn = btQuaternion(btVector3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)).normalized(),
                                            uniform(-3.2f, 3.2f));
        box.setWorldTransform(btTransform(turn, btVector3(0, 0, 0)));

        // Start beside, above or below the box, the capsule's surface a chosen gap from the box's
        // face along one of its axes, and move up to a metre in any direction, often along it.
        const int axis = i % 3;
        const float side = i % 2 ? 1.0f : -1.0f;
        const float gap = i % 4 == 0 ? uniform(0.0f, 0.03f) : uniform(0.0f, 2.0f);
        const float reach = axis == 1 ? capsule.getHalfHeight() + capsule.getRadius() : capsule.getRadius();
        btVector3 local(uniform(-1.2f, 1.2f) * half.x(), uniform(-1.2f, 1.2f) * half.y(), uniform(-1.2f, 1.2f) * half.z());
        local[axis] = side * (half[axis] + gap + reach);
        const btVector3 from = box.getWorldTransform() * local;
        btVector3 motion(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
        if (i % 2 == 0) motion[axis] = 0.0f;  // along the face
        const btVector3 to = from + btTransform(turn) * motion * uniform(0.0f, 1.0f);

        if (!engine::SweepClearsBox(capsule, from, to, box)) continue;
        ++clear;
        closeAndClear += gap < 0.05f;
        ASSERT_FALSE(BulletHits(capsule, from, to, box))
            << "case " << i << ": gap " << gap << ", half " << half.x() << " " << half.y() << " " << half.z();
    }
    EXPECT_GT(clear, 5000) << "it spares a good share of the sweeps";
    EXPECT_GT(closeAndClear, 500) << "near misses among them";
}

// What it cannot judge goes to Bullet: other shapes, and a box scaled thinner than its margin.
TEST(SweepClearance, LeavesOtherShapesAndThinBoxesToBullet) {
    const btCapsuleShape capsule(0.3f, 1.0f);
    const btVector3 from(0, 10, 0), to(1, 10, 0);
    btSphereShape sphere(0.5f);
    btBoxShape thin(btVector3(1.0f, 0.5f, 1.0f));
    thin.setLocalScaling(btVector3(1.0f, 0.01f, 1.0f));
    btBoxShape slab(btVector3(1.0f, 0.5f, 1.0f));
    for (btCollisionShape* shape : {static_cast<btCollisionShape*>(&sphere), static_cast<btCollisionShape*>(&thin)}) {
        btCollisionObject object;
        object.setCollisionShape(shape);
        EXPECT_FALSE(engine::SweepClearsBox(capsule, from, to, object));
    }
    btCollisionObject object;
    object.setCollisionShape(&slab);
    EXPECT_TRUE(engine::SweepClearsBox(capsule, from, to, object)) << "a box far below";
}

}  // namespace
}  // namespace physics_test
