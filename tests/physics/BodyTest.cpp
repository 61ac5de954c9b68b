/*
 * Steps small scenes and checks how rigid bodies and colliders move, take forces and fall asleep.
 * State passes both ways between nodes and the physics world: a dynamic body carries its node
 * along, and a node moved by code carries its collider at the next step. Forces given as velocity
 * changes can be read back at once, without a step. Tests that loop over cases destroy their
 * objects at the end of each round, since the next round puts new ones in the same places.
 */
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, BodyFallsLandsAndRests) {
    Floor();
    GameObject& brick = Object("brick", {0.0f, 3.0f, 0.0f});
    Box(brick, {0.5f, 0.5f, 0.5f});
    Rigidbody& rb = Body(brick);

    Step(20);
    EXPECT_LT(brick.Node().Position().y, 3.0f);  // the node follows the body while it falls
    EXPECT_LT(rb.Velocity().y, -1.0f);

    Step(300);
    // The floor's top is at y = 0, so a brick 0.5 high rests with its centre at 0.25.
    EXPECT_NEAR(brick.Node().Position().y, 0.25f, 0.02f);
    EXPECT_NEAR(glm::length(rb.Velocity()), 0.0f, 0.05f);
    EXPECT_TRUE(rb.IsSleeping());
}

TEST_F(PhysicsTest, StepsByTheScenesFixedDeltaUnderTheWorldsGravity) {
    world.SetGravity({0.0f, -2.0f, 0.0f});
    GameObject& ball = Object("ball", glm::vec3(0.0f));
    ball.AddComponent<SphereCollider>();
    Rigidbody& rb = Body(ball);
    for (float fixed : {1.0f / 60.0f, 1.0f / 30.0f}) {
        scene.SetFixedDelta(fixed);
        // Clearing the speed leaves only this frame's gain to measure.
        rb.SetVelocity(glm::vec3(0.0f));
        // A frame as long as the fixed delta makes one step: at 1/60 the ball gains -2/60, about
        // -0.033, and at 1/30 twice that.
        scene.Frame(fixed);
        EXPECT_NEAR(rb.Velocity().y, -2.0f * fixed, 1e-5f) << fixed;
    }
}

TEST_F(PhysicsTest, VelocityChangeIgnoresMassAndImpulseDoesNot) {
    world.SetGravity(glm::vec3(0.0f));
    for (float mass : {1.0f, 4.0f}) {
        GameObject& a = Object("a", {0.0f, 0.0f, 0.0f});
        Box(a, glm::vec3(1.0f));
        Body(a, mass).AddForce({2.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
        // Ten units away from the first box, so the two never touch and alter each other's speed.
        GameObject& b = Object("b", {0.0f, 0.0f, 10.0f});
        Box(b, glm::vec3(1.0f));
        Body(b, mass).AddForce({2.0f, 0.0f, 0.0f}, ForceMode::Impulse);
        Step();
        EXPECT_FLOAT_EQ(a.GetComponent<Rigidbody>()->Velocity().x, 2.0f) << "mass " << mass;
        // With mass 4 the impulse of 2 gives a speed of 0.5, while the velocity change above stays
        // 2.
        EXPECT_FLOAT_EQ(b.GetComponent<Rigidbody>()->Velocity().x, 2.0f / mass) << "mass " << mass;
        scene.Destroy(a);
        scene.Destroy(b);
    }
}

TEST_F(PhysicsTest, ExplosionFallsOffWithDistanceAndLifts) {
    world.SetGravity(glm::vec3(0.0f));
    struct Case {
        glm::vec3 body;
        float upwards;
        glm::vec3 expected;  // velocity change for force 10, radius 4
    };
    // Strength falls off linearly: at distance 2 of 4 it is 10 * (1 - 2/4) = 5. In the last row
    // the centre drops to y = -2, which turns the push to 45 degrees, but its strength is still 5,
    // so the falloff uses the centre as given, not the lowered one.
    const Case cases[] = {
        {{2.0f, 0.0f, 0.0f}, 0.0f, {5.0f, 0.0f, 0.0f}},                              // half way: half the force
        {{5.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},                              // outside the radius
        {{0.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 10.0f, 0.0f}},                             // at the centre: straight up
        {{2.0f, 0.0f, 0.0f}, 2.0f, {5.0f * 0.70710677f, 5.0f * 0.70710677f, 0.0f}},  // lowered centre lifts
    };
    for (const Case& c : cases) {
        GameObject& o = Object("o", c.body);
        SphereCollider& sphere = o.AddComponent<SphereCollider>();
        // The expected 5 counts the distance to the sphere's centre; measured to its surface, 1.9
        // away, it would be 5.25.
        sphere.radius = 0.1f;
        Rigidbody& rb = Body(o, 3.0f);
        rb.AddExplosionForce(10.0f, glm::vec3(0.0f), 4.0f, c.upwards, ForceMode::VelocityChange);
        const glm::vec3 v = rb.Velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.body.x << " up " << c.upwards;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.body.x << " up " << c.upwards;
        scene.Destroy(o);
    }
}

// Game code makes a resting body dynamic and throws it in the same breath.
TEST_F(PhysicsTest, KinematicBodyMadeDynamicTakesAPushAtOnce) {
    Floor();
    GameObject& brick = Object("brick", {0.0f, 2.0f, 0.0f});
    Box(brick, glm::vec3(0.5f));
    Rigidbody& rb = Body(brick, 1.0f, true);
    Step(10);
    EXPECT_FLOAT_EQ(brick.Node().Position().y, 2.0f);  // kinematic: gravity does not move it

    // No step comes between clearing the flag and the push, so the change must take effect by the
    // time AddForce runs.
    rb.isKinematic = false;
    rb.AddForce({0.0f, 0.0f, 3.0f}, ForceMode::VelocityChange);
    EXPECT_FLOAT_EQ(rb.Velocity().z, 3.0f);
    Step(10);
    EXPECT_GT(brick.Node().Position().z, 0.3f);
    EXPECT_LT(brick.Node().Position().y, 2.0f);

    // Held again and let go: it does not fly off with the speed it had before.
    rb.isKinematic = true;
    // The throw left a speed of 3 along z; zero set while kinematic must still hold once the body
    // is released.
    rb.SetVelocity(glm::vec3(0.0f));
    rb.isKinematic = false;
    EXPECT_EQ(rb.Velocity(), glm::vec3(0.0f));
}

TEST_F(PhysicsTest, NodesMovedByCodeMoveTheirColliders) {
    GameObject& crate = Object("crate", {0.0f, 0.0f, 0.0f});
    Box(crate, glm::vec3(1.0f));
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, hit));
    EXPECT_NEAR(hit.point.z, -0.5f, 1e-4f);

    crate.Node().SetPosition({0.0f, 0.0f, 3.0f});
    crate.Node().SetLocalScale(glm::vec3(2.0f));
    // The step brings the node's new position and scale into the world before the next ray. The
    // near face is then at 3 - 1 = 2, half of the doubled size in front of the centre.
    Step();
    ASSERT_TRUE(world.Raycast({0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, 20.0f, hit));
    EXPECT_NEAR(hit.point.z, 2.0f, 1e-4f);
    EXPECT_EQ(hit.collider, crate.GetComponent<Collider>());
}

// A floor moved away from under a sleeping body lets it fall, whether static or kinematic.
TEST_F(PhysicsTest, MovingAFloorWakesWhatRestsOnIt) {
    for (bool kinematic : {false, true}) {
        GameObject& floor = Floor({4.0f, 1.0f, 4.0f});
        if (kinematic) Body(floor, 1.0f, true);
        GameObject& brick = Object("brick", {0.0f, 0.25f, 0.0f});
        Box(brick, glm::vec3(0.5f));
        Rigidbody& rb = Body(brick);
        Step(300);
        // Without a sleeping brick the rest would prove nothing about waking, so the test stops
        // here if it is still awake.
        ASSERT_TRUE(rb.IsSleeping()) << kinematic;

        // Same height, but the floor now spans x from 8 to 12, leaving nothing under the brick at
        // x = 0.
        floor.Node().SetPosition({10.0f, -0.5f, 0.0f});
        Step(30);
        EXPECT_LT(brick.Node().Position().y, -0.5f) << kinematic;
        scene.Destroy(floor);
        scene.Destroy(brick);
    }
}

}  // namespace
}  // namespace physics_test
