#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Islands.h"
#include "engine/navigation/NavMeshObstacle.h"

namespace engine::test {
namespace {

struct Agents : ::testing::Test {
    Scene scene;
    // Every test gets a new fixture and so a new scene, with no agents left from another test.
    void SetUp() override { scene.Load(BuildIslands); }
};

TEST_F(Agents, ReachesTheDestinationAndStopsWithinTheStoppingDistance) {
    NavMeshAgent& agent = SpawnAgent(scene, {-8.0f, kGround, -8.0f});
    agent.stoppingDistance = 1.5f;
    ASSERT_TRUE(agent.IsOnNavMesh());
    const glm::vec3 goal{7.0f, kGround, 6.0f};
    ASSERT_TRUE(agent.SetDestination(goal));
    // Until the path is known its length is too: nobody may take the agent for arrived.
    EXPECT_TRUE(agent.PathPending());
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));

    // One frame is enough to turn the pending request into a path.
    scene.Frame(kFrame);
    EXPECT_FALSE(agent.PathPending());
    EXPECT_TRUE(agent.HasPath());
    float last = agent.RemainingDistance();
    // The ground is flat and open, so the path is nearly as long as the straight line, here about
    // 20.5.
    EXPECT_NEAR(last, glm::distance(agent.Node().Position(), goal), 0.3f);
    for (int second = 0; second < 8; ++second) {
        RunFor(scene, 1.0f);
        // Equality is allowed because the distance no longer changes once the agent has stopped.
        EXPECT_LE(agent.RemainingDistance(), last);
        last = agent.RemainingDistance();
    }
    const glm::vec3 at = agent.Node().Position();
    // Measured to the goal itself. The agent halts up to 1.5 short of it, with a little room for
    // the last step.
    EXPECT_LE(glm::distance(at, goal), agent.stoppingDistance + 0.1f);
    EXPECT_LE(agent.RemainingDistance(), agent.stoppingDistance);
    EXPECT_LT(glm::length(agent.Velocity()), 1e-3f);
    EXPECT_NEAR(at.y, kGround, 0.15f);
    // It faces the way it came.
    EXPECT_GT(glm::dot(agent.Node().Forward(), glm::normalize(goal - glm::vec3(-8.0f, kGround, -8.0f))), 0.9f);
}

TEST_F(Agents, DisabledStandsStillAndReenabledWalksOnFromWhereItWasPut) {
    NavMeshAgent& agent = SpawnAgent(scene, {-8.0f, kGround, 0.0f});
    agent.SetDestination({8.0f, kGround, 0.0f});
    RunFor(scene, 1.0f);
    EXPECT_GT(glm::length(agent.Velocity()), 1.0f);

    agent.SetEnabled(false);
    const glm::vec3 stopped = agent.Node().Position();
    RunFor(scene, 1.0f);
    // Compared exactly: a disabled agent must not touch its node at all.
    EXPECT_EQ(agent.Node().Position(), stopped);
    EXPECT_EQ(agent.Velocity(), glm::vec3(0.0f));
    // A disabled agent counts as off the mesh even though its node still stands on the island.
    EXPECT_FALSE(agent.IsOnNavMesh());

    // A boat trip: the node lands on the next island, where the old destination cannot be
    // reached; the agent walks to the nearest point of its new island instead.
    agent.Node().SetPosition({8.0f, kGround + 0.3f, 36.0f});
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.IsOnNavMesh());
    RunFor(scene, 4.0f);
    const glm::vec3 at = agent.Node().Position();
    // The second island begins at z = 30 and the old goal lies at z = 0, so the nearest walkable
    // point is just inside that edge, at about 30.7.
    EXPECT_NEAR(at.z, 30.7f, 0.3f);
    EXPECT_NEAR(at.x, 8.0f, 0.5f);
    EXPECT_LT(agent.RemainingDistance(), 0.2f);
}

TEST_F(Agents, ANodePutElsewhereIsPickedUpThere) {
    NavMeshAgent& agent = SpawnAgent(scene, {-8.0f, kGround, 0.0f});
    const glm::vec3 goal{8.0f, kGround, 0.0f};
    agent.SetDestination(goal);
    RunFor(scene, 0.5f);
    agent.Node().SetPosition({0.0f, kGround, -8.0f});  // placed by game code, as on a grid point
    scene.Frame(kFrame);
    // After one frame the agent must still be near the new place. Had it kept its own idea of its
    // position, the node would have jumped back.
    EXPECT_LT(Flat(agent.Node().Position(), {0.0f, 0.0f, -8.0f}), 0.2f);
    RunFor(scene, 6.0f);
    EXPECT_LT(Flat(agent.Node().Position(), goal), 0.3f);

    // The first island ends at z = 10 and the next begins at z = 30, so z = 20 is far from both.
    EXPECT_FALSE(agent.Warp({0.0f, kGround, 20.0f}));  // the sea
    EXPECT_FALSE(agent.IsOnNavMesh());
    RunFor(scene, 0.5f);
    // A failed warp still moves the node there, and the agent then leaves it alone until a later
    // warp finds the mesh.
    EXPECT_EQ(agent.Node().Position(), glm::vec3(0.0f, kGround, 20.0f));
    EXPECT_TRUE(agent.Warp({0.0f, kGround, 80.0f}));
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(Agents, DestinationsOffTheMeshLeadToTheNearestReachablePoint) {
    struct Case {
        glm::vec3 destination;
        glm::vec3 reached;
    };
    // The first two goals end at z = 9.3, the island's edge at 10 less the 0.7 margin. The third
    // keeps its x and z and only drops to the ground.
    const Case cases[] = {
        {{0.0f, kGround, 14.0f}, {0.0f, kGround, 9.3f}},    // in the sea
        {{-3.0f, kGround, 45.0f}, {-3.0f, kGround, 9.3f}},  // on the next island
        {{2.0f, 6.0f, -3.0f}, {2.0f, kGround, -3.0f}},      // in the air above the island
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "destination z " << c.destination.z);
        NavMeshAgent& agent = SpawnAgent(scene, {0.0f, kGround, 0.0f});
        EXPECT_TRUE(agent.SetDestination(c.destination));
        RunFor(scene, 5.0f);
        EXPECT_LT(Flat(agent.Node().Position(), c.reached), 0.3f);
        EXPECT_LT(agent.RemainingDistance(), 0.2f);
        // The next case spawns at the same point, so the agent must be gone or the two would get
        // in each other's way.
        scene.Destroy(agent.Owner());
    }
    NavMeshAgent& agent = SpawnAgent(scene, {0.0f, kGround, 0.0f});
    // A destination that is not a number is refused and leaves no destination set, unlike one that
    // is merely off the mesh.
    EXPECT_FALSE(agent.SetDestination({0.0f, kGround, NAN}));
    EXPECT_FALSE(agent.Destination().has_value());
}

TEST_F(Agents, AvoidEachOtherAndObstacles) {
    // Head on along one line, neither gets past the other without stepping aside; a third
    // agent's straight way runs through a crate.
    NavMeshAgent& a = SpawnAgent(scene, {-7.0f, kGround, 0.0f}, "a");
    NavMeshAgent& b = SpawnAgent(scene, {7.0f, kGround, 0.0f}, "b");
    NavMeshAgent& c = SpawnAgent(scene, {0.0f, kGround, 9.0f}, "c");
    GameObject& crate = scene.CreateObject("crate");
    crate.Node().SetPosition({0.0f, kGround + 0.5f, 5.0f});
    // Sets the obstacle's radius and keeps the same value for the clearance check below.
    const float crateRadius = crate.AddComponent<NavMeshObstacle>().radius = 1.0f;
    const glm::vec3 goalA{7.0f, kGround, 0.0f}, goalB{-7.0f, kGround, 0.0f}, goalC{0.0f, kGround, 1.5f};
    a.SetDestination(goalA);
    b.SetDestination(goalB);
    c.SetDestination(goalC);
    // Starts above any distance expected on a 20-unit island, so that the first frame already
    // replaces it.
    float closest = 100.0f, closestToCrate = 100.0f;
    for (int i = 0; i < 8 * 60; ++i) {
        scene.Frame(kFrame);
        closest = std::min(closest, Flat(a.Node().Position(), b.Node().Position()));
        closestToCrate = std::min(closestToCrate, Flat(c.Node().Position(), crate.Node().Position()));
    }
    // Contact would be at the sum of the radii; a tenth of overlap is tolerated in the closest
    // frame of the eight seconds.
    EXPECT_GT(closest, 0.9f * (a.radius + b.radius));
    EXPECT_GT(closestToCrate, 0.9f * (c.radius + crateRadius));
    EXPECT_LT(Flat(a.Node().Position(), goalA), 0.5f);
    EXPECT_LT(Flat(b.Node().Position(), goalB), 0.5f);
    EXPECT_LT(Flat(c.Node().Position(), goalC), 0.5f);
    EXPECT_EQ(crate.Node().Position(), glm::vec3(0.0f, kGround + 0.5f, 5.0f));  // pushed by nobody
}

TEST_F(Agents, AStageFullOfCratesLeavesRoomForTheAgents) {
    // More crates than the crowd holds, on the second island: the crowd warns that some are not
    // avoided, and agents joining afterwards still walk.
    for (int i = 0; i < 100; ++i) {
        GameObject& crate = scene.CreateObject("crate" + std::to_string(i));
        crate.Node().SetPosition({-9.0f + 2.0f * static_cast<float>(i % 10), kGround + 0.5f, 31.0f + 2.0f * static_cast<float>(i / 10)});
        crate.AddComponent<NavMeshObstacle>();
    }
    NavMeshAgent& a = SpawnAgent(scene, {-7.0f, kGround, 0.0f}, "a");
    NavMeshAgent& b = SpawnAgent(scene, {7.0f, kGround, 0.0f}, "b");
    NavMeshAgent& c = SpawnAgent(scene, {0.0f, kGround, 7.0f}, "c");
    for (NavMeshAgent* agent : {&a, &b, &c}) {
        EXPECT_TRUE(agent->IsOnNavMesh()) << agent->Owner().Name();
        EXPECT_TRUE(agent->SetDestination({0.0f, kGround, -7.0f})) << agent->Owner().Name();
    }
    RunFor(scene, 6.0f);
    for (NavMeshAgent* agent : {&a, &b, &c}) EXPECT_LT(Flat(agent->Node().Position(), {0.0f, kGround, -7.0f}), 2.5f) << agent->Owner().Name();
}

}  // namespace
}  // namespace engine::test
