/*
 * Queries a navigation mesh built from real colliders and compares paths, nearest points and debug
 * triangles with figures worked out from the islands' sizes. The fixture loads the islands scene
 * afresh for each of its tests and hands out the scene's mesh, so those tests only query. The two
 * build tests make scenes of their own, one to vary the authored settings and one to vary which
 * colliders count as ground. Both then judge the result through SamplePosition, so they lean on
 * the behaviour that the fixture's tests pin down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Islands.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace engine::test {
namespace {

// The mesh pointer is borrowed from the scene and is good only while the scene lives. A failed
// assertion in SetUp keeps the test body from running, so the tests use the pointer without
// checking it again.
struct NavMeshQueries : ::testing::Test {
    Scene scene;
    NavMesh* mesh = nullptr;
    void SetUp() override {
        scene.Load(BuildIslands);
        mesh = scene.FindSystem<NavMesh>();
        ASSERT_TRUE(mesh && mesh->Built());
    }
};

// One path object serves every call, so each result must replace what the call before left in it.
TEST_F(NavMeshQueries, PathsStayOnOneIslandAndNoneCrossesTheSea) {
    NavMeshPath path;
    const glm::vec3 from{-8.0f, kGround, -8.0f};
    ASSERT_TRUE(mesh->CalculatePath(from, {8.0f, kGround, 8.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_LT(glm::distance(path.corners.front(), from), 0.2f);  // the start, on the mesh
    EXPECT_LT(glm::distance(path.corners.back(), glm::vec3(8.0f, kGround, 8.0f)), 0.2f);

    // The other island is on the mesh too, but nothing leads there.
    ASSERT_TRUE(mesh->CalculatePath({0, kGround, 40}, {0, kGround, 45}, NavMesh::AllAreas, path));
    // A partial path returns false yet still fills the corners, so a caller who wants to go as
    // near as possible must look at the status and not only at the return value.
    EXPECT_FALSE(mesh->CalculatePath(from, {0.0f, kGround, 40.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    for (glm::vec3 c : path.corners) EXPECT_LE(c.z, 10.0f);
    EXPECT_GT(path.corners.back().z, 9.0f);  // as near the goal as the island goes

    // Ends off the mesh, or areas outside the mask, give no path at all.
    EXPECT_FALSE(mesh->CalculatePath(from, {0.0f, kGround, 20.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    // The partial path above left corners behind; an invalid result has to clear them.
    EXPECT_TRUE(path.corners.empty());
    // The same two ends gave a complete path above, so here the mask alone decides: 0 admits no
    // area, while 1 admits the area the islands' ground belongs to.
    EXPECT_FALSE(mesh->CalculatePath(from, {8.0f, kGround, 8.0f}, 0, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(mesh->CalculatePath(from, {8.0f, kGround, 8.0f}, 1, path));
}

TEST_F(NavMeshQueries, NearestPointWithinTheRadiusOnly) {
    struct Case {
        glm::vec3 source;
        float radius;
        bool hit;
        // Read only for rows that hit; the others leave it empty.
        glm::vec3 nearest;
    };
    // The mesh keeps the agent radius (0.5) and a cell (0.2) from the island's edge at x = 10.
    const Case cases[] = {
        {{3, 3, 4}, 5.0f, true, {3, kGround, 4}},        // above the island
        {{3, 3, 4}, 2.0f, false, {}},                    // above it, but too high for the radius
        {{12, kGround, 0}, 3.0f, true, {9.3f, kGround, 0}},  // in the sea beside it
        {{12, kGround, 0}, 2.0f, false, {}},
        {{0, kGround, 20}, 9.0f, false, {}},             // halfway between two islands
        {{0, kGround, 20}, 11.0f, true, {0, kGround, 9.3f}},
    };
    // The sea rows bracket the true distance: from x = 12 to the edge at 9.3 is 2.7, so radius 3
    // reaches it and 2 does not; from z = 20 it is 10.7, between 9 and 11.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source z " << c.source.z << " radius " << c.radius);
        NavMeshHit hit;
        EXPECT_EQ(mesh->SamplePosition(c.source, hit, c.radius, 1), c.hit);
        EXPECT_EQ(hit.hit, c.hit);
        if (c.hit) {
            EXPECT_LT(glm::distance(hit.position, c.nearest), 0.25f);
            // The distance is measured in space, height included, not just across the ground.
            EXPECT_NEAR(hit.distance, glm::distance(c.source, hit.position), 1e-4f);
            EXPECT_LE(hit.distance, c.radius);
        } else {
            // A miss hands back the source itself at infinite distance, so comparing distances
            // never favours it over a real hit.
            EXPECT_EQ(hit.position, c.source);
            EXPECT_TRUE(std::isinf(hit.distance));
        }
    }
    NavMeshHit hit;
    EXPECT_FALSE(mesh->SamplePosition({3, 3, 4}, hit, 5.0f, 0));  // no area in the mask
    // A negative radius is an ordinary miss, even from a source that hits with radius 5.
    EXPECT_FALSE(mesh->SamplePosition({3, 3, 4}, hit, -1.0f, 1));
}

TEST_F(NavMeshQueries, DebugGeometryCoversTheIslandTops) {
    const NavMeshDebugGeometry g = mesh->DebugGeometry();
    ASSERT_FALSE(g.triangles.empty());
    EXPECT_EQ(g.triangles.size() % 3, 0u);
    EXPECT_EQ(g.outlines.size() % 2, 0u);
    float area = 0.0f;
    for (size_t i = 0; i < g.triangles.size(); i += 3) {
        const glm::vec3 a = g.triangles[i], b = g.triangles[i + 1], c = g.triangles[i + 2];
        // Half the cross product's length is the triangle's area whichever way it winds, so
        // overlaps or gaps would show in the sum.
        area += 0.5f * glm::length(glm::cross(b - a, c - a));
        EXPECT_NEAR(a.y, kGround, 0.15f);
    }
    // Three tops of 18.6 × 18.6 once the margin is kept from the edges.
    EXPECT_NEAR(area, 3 * 18.6f * 18.6f, 3 * 18.6f * 4 * 0.1f);
}

TEST(NavMeshBuild, AuthoredSettingsShapeTheMesh) {
    struct Case {
        float agentRadius;
        float agentMaxSlope;
        float tilt;  // degrees about z
        bool built;
        float edge;  // x of the mesh's edge on the side of +x: radius and a cell in from 10
    };
    // Radius 2 gives 10 - 2 - 0.2 = 7.8. The 30 degree tilt is walkable under a limit of 45 but
    // not of 20, which leaves nothing to build; the edge is not read for tilted rows.
    const Case cases[] = {
        {0.5f, 45.0f, 0.0f, true, 9.3f},
        {2.0f, 45.0f, 0.0f, true, 7.8f},
        {0.5f, 45.0f, 30.0f, true, 0.0f},
        {0.5f, 20.0f, 30.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.agentRadius << " slope " << c.agentMaxSlope);
        Scene scene;
        auto& surface = scene.CreateObject("surface").AddComponent<NavMeshSurface>();
        surface.agentRadius = c.agentRadius;
        surface.agentMaxSlope = c.agentMaxSlope;
        GameObject& island = scene.CreateObject("island");
        island.Node().SetRotation(glm::angleAxis(glm::radians(c.tilt), glm::vec3(0, 0, 1)));
        island.AddComponent<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
        island.AddComponent<NavMeshWalkable>();
        // Must be in place before Rebuild, whose single warning on failure is counted below.
        LogCapture log;
        NavMesh& mesh = scene.System<NavMesh>();
        EXPECT_EQ(mesh.Rebuild(), c.built);
        EXPECT_EQ(log.Warnings().size(), c.built ? 0u : 1u);
        NavMeshHit hit;
        if (c.built && c.tilt == 0.0f) {
            ASSERT_TRUE(mesh.SamplePosition({15, kGround, 0}, hit, 10.0f, 1));
            EXPECT_NEAR(hit.position.x, c.edge, 0.25f);
        }
        // Also asked after a failed build, where the query must simply miss. The tilted top passes
        // about 0.58 above the origin, well within reach.
        EXPECT_EQ(mesh.SamplePosition({0, 2, 0}, hit, 5.0f, 1), c.built);
    }
}

TEST(NavMeshBuild, GroundIsTheStaticSolidCollidersOfWalkableObjects) {
    Scene scene;
    // All objects are made inside the loader because the test calls no Rebuild afterwards.
    scene.Load([](Scene& s) {
        BuildIslands(s);
        Transform& island = s.Find("island0")->Node();
        auto box = [&](const char* name, Transform* parent, glm::vec3 at) -> GameObject& {
            GameObject& o = s.CreateObject(name, parent);
            o.Node().SetPosition(at);
            o.AddComponent<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
            return o;
        };
        box("rock", &island, {0.0f, 0.0f, -40.0f});  // static, below a walkable object
        box("trigger", &island, {40.0f, 0.0f, 0.0f}).GetComponent<BoxCollider>()->isTrigger = true;
        // Even a kinematic body, which gravity does not move, takes its collider out of the
        // ground.
        box("raft", &island, {-40.0f, 0.0f, 0.0f}).AddComponent<Rigidbody>().isKinematic = true;
        box("reef", nullptr, {0.0f, 0.0f, 120.0f});  // not marked walkable
    });
    const NavMesh& mesh = *scene.FindSystem<NavMesh>();
    struct Case {
        glm::vec3 at;
        bool ground;
    };
    // Each probe sits at a box's centre with radius 1, far from the box's edges 10 away, so a
    // neighbouring box cannot supply the hit.
    const Case cases[] = {{{0, kGround, 0}, true}, {{0, kGround, -40}, true}, {{40, kGround, 0}, false},
                          {{-40, kGround, 0}, false}, {{0, kGround, 120}, false}};
    for (const Case& c : cases) {
        NavMeshHit hit;
        EXPECT_EQ(mesh.SamplePosition(c.at, hit, 1.0f, NavMesh::AllAreas), c.ground) << c.at.x << ", " << c.at.z;
    }
}

}  // namespace
}  // namespace engine::test
