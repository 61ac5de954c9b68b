#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

class CapsuleTest : public PhysicsTest {
protected:
    GameObject& walker = Object("walker", {0.0f, 0.5f, 0.0f});
    CharacterCapsule* capsule = nullptr;

    void SetUp() override {
        Floor();
        capsule = &walker.AddComponent<CharacterCapsule>();
        capsule->center = {0.0f, 1.0f, 0.0f};  // the node stands at the capsule's feet
        Settle();
    }
    // Lets the capsule come to rest on whatever is below it.
    void Settle() {
        for (int i = 0; i < 30; ++i) capsule->Move({0.0f, -0.1f, 0.0f});
    }
    glm::vec3 Feet() const { return walker.Node().Position(); }
};

TEST_F(CapsuleTest, WalksOnAFloorAndStaysGrounded) {
    EXPECT_TRUE(capsule->IsGrounded());
    EXPECT_NEAR(Feet().y, capsule->skinWidth, 0.01f);
    for (int i = 0; i < 30; ++i) capsule->Move({0.1f, -0.001f, 0.0f});
    EXPECT_NEAR(Feet().x, 3.0f, 1e-3f);
    EXPECT_NEAR(Feet().y, capsule->skinWidth, 0.01f);
    EXPECT_TRUE(capsule->IsGrounded());
}

TEST_F(CapsuleTest, SlidesAlongAWall) {
    GameObject& wall = Object("wall", {2.0f, 1.0f, 0.0f});
    Box(wall, {0.2f, 2.0f, 20.0f});
    for (int i = 0; i < 40; ++i) capsule->Move({0.1f, -0.01f, 0.1f});
    EXPECT_LT(Feet().x, 2.0f - 0.1f - capsule->radius + 1e-3f);  // never into the wall
    EXPECT_GT(Feet().x, 1.2f);
    EXPECT_NEAR(Feet().z, 4.0f, 0.05f);  // the part along the wall is kept
}

TEST_F(CapsuleTest, FallsOffAnEdge) {
    scene.Find("floor")->Node().SetLocalScale({0.1f, 1.0f, 0.1f});  // now a 4 x 4 slab
    Step();
    Settle();
    ASSERT_TRUE(capsule->IsGrounded());
    for (int i = 0; i < 30; ++i) capsule->Move({0.1f, -0.01f, 0.0f});
    EXPECT_FALSE(capsule->IsGrounded());
    for (int i = 0; i < 30; ++i) capsule->Move({0.0f, -0.2f, 0.0f});
    EXPECT_LT(Feet().y, -3.0f);
}

TEST_F(CapsuleTest, DoesNotTunnelThroughAThinWall) {
    GameObject& wall = Object("wall", {3.0f, 1.0f, 0.0f});
    Box(wall, {0.2f, 4.0f, 4.0f});
    capsule->Move({10.0f, 0.0f, 0.0f});
    EXPECT_LT(Feet().x, 3.0f - 0.1f - capsule->radius + 1e-3f);
    capsule->Move({10.0f, 0.0f, 0.0f});
    EXPECT_LT(Feet().x, 3.0f - 0.1f - capsule->radius + 1e-3f);
}

TEST_F(CapsuleTest, ClimbsStepsUpToItsStepOffset) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (const Case c : {Case{0.3f, true}, Case{0.15f, true}, Case{0.6f, false}}) {
        walker.Node().SetPosition({0.0f, 0.5f, 0.0f});
        Settle();
        GameObject& step = Object("step", {4.0f, c.stepHeight * 0.5f, 0.0f});
        Box(step, {4.0f, c.stepHeight, 4.0f});
        for (int i = 0; i < 40; ++i) capsule->Move({0.1f, -0.01f, 0.0f});
        if (c.climbs) {
            EXPECT_GT(Feet().x, 3.0f) << c.stepHeight;
            EXPECT_NEAR(Feet().y, c.stepHeight + capsule->skinWidth, 0.02f) << c.stepHeight;
        } else {
            EXPECT_LT(Feet().x, 2.0f - capsule->radius + 1e-3f) << c.stepHeight;
        }
        EXPECT_TRUE(capsule->IsGrounded()) << c.stepHeight;
        scene.Destroy(step);
        Step();
    }
}

TEST_F(CapsuleTest, DisabledCapsuleLeavesTheWorldAndDoesNotMove) {
    capsule->SetEnabled(false);
    capsule->Move({1.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(Feet().x, 0.0f);
    std::vector<Collider*> hits;
    world.OverlapSphere(Feet() + glm::vec3(0.0f, 1.0f, 0.0f), 0.3f, hits);
    EXPECT_TRUE(hits.empty());
}

// A move looks for obstacles once, around where it can reach: a wall that code moved into its
// way stops it, and so does a wall beyond more obstacles than that look keeps.
TEST_F(CapsuleTest, StopsAtMovedWallsAndAmongManyObstacles) {
    GameObject& wall = Object("wall", {-6.0f, 1.0f, 0.0f});
    Box(wall, {0.2f, 4.0f, 4.0f});
    Step();
    wall.Node().SetPosition({3.0f, 1.0f, 0.0f});
    Step();
    capsule->Move({10.0f, -0.01f, 0.0f});
    EXPECT_LT(Feet().x, 3.0f - 0.1f - capsule->radius + 1e-3f) << "the wall where code moved it";

    Box(Object("far wall", {-6.0f, 1.0f, 0.0f}), {0.2f, 4.0f, 4.0f});
    for (int i = 0; i < 200; ++i)
        Box(Object("post", {-1.0f - 0.03f * static_cast<float>(i), 0.5f, 1.0f}), glm::vec3(0.02f));
    capsule->Move({-10.0f, -0.01f, 0.0f});
    EXPECT_GT(Feet().x, -6.0f + 0.1f + capsule->radius - 1e-3f) << "the wall beyond the posts";
    EXPECT_LT(Feet().x, -5.0f);
}

TEST_F(CapsuleTest, TriggerVolumesSeeIt) {
    GameObject& zone = Object("zone", {3.0f, 1.0f, 0.0f});
    Box(zone, glm::vec3(2.0f), true);
    Record(zone);
    for (int i = 0; i < 20; ++i) {
        capsule->Move({0.1f, -0.01f, 0.0f});
        Step();
    }
    const std::vector<std::string> seen = TakeLog();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "zone enter walker");
    // Nothing solid stopped it: a trigger is not an obstacle.
    EXPECT_NEAR(Feet().x, 2.0f, 1e-3f);
}

// A capsule and a loose body pass through each other: the body lies where it lay, the capsule
// walks on as if it were not there, and neither hears of the other.
TEST_F(CapsuleTest, PassesThroughLooseBodies) {
    GameObject& brick = Object("brick", {1.5f, 0.25f, 0.0f});
    Box(brick, glm::vec3(0.5f));
    Body(brick);
    Step(30);
    const glm::vec3 lying = brick.Node().Position();
    Record(brick);
    Record(walker);
    for (int i = 0; i < 30; ++i) {
        capsule->Move({0.1f, -0.01f, 0.0f});
        Step();
    }
    EXPECT_NEAR(Feet().x, 3.0f, 1e-3f);
    EXPECT_LT(glm::distance(brick.Node().Position(), lying), 1e-3f) << "not shoved";
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});
}

}  // namespace
}  // namespace physics_test
