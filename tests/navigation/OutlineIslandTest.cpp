#include <cmath>

#include <gtest/gtest.h>

#include "Islands.h"
#include "engine/core/Polygon.h"
#include "engine/physics/MeshCollider.h"

namespace engine::test {
namespace {

// An L: a bar along x with an arm up +z on its left; the corner at +x, +z is sea. Clockwise,
// as an author may well write it.
const std::vector<glm::vec2> kEll = {{-10, -5}, {-10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, -5}};

TEST(Polygons, AnyRingIsCoveredByUpTurnedTrianglesOfItsOwnArea) {
    const std::vector<glm::vec2> ring = CounterClockwise(kEll);
    EXPECT_GT(PolygonArea2(ring), 0.0f);
    EXPECT_FLOAT_EQ(PolygonArea2(ring), -PolygonArea2(kEll));
    const std::vector<int> triangles = TriangulatePolygon(ring);
    ASSERT_EQ(triangles.size(), 3 * (ring.size() - 2));
    float covered = 0.0f;
    for (size_t t = 0; t < triangles.size(); t += 3) {
        const glm::vec2 corners[] = {ring[triangles[t]], ring[triangles[t + 1]], ring[triangles[t + 2]]};
        const float area = PolygonArea2(corners);
        EXPECT_GT(area, 0.0f) << "triangle " << t / 3 << " is counter-clockwise";
        covered += area;
    }
    EXPECT_NEAR(covered, PolygonArea2(ring), 1e-3f) << "no triangle spills over the missing corner";

    // Inset keeps each edge the distance away, also at the inner corner.
    EXPECT_NEAR(PolygonArea2(InsetPolygon(ring, 1.0f)) / 2, 18 * 3 + 8 * 10, 1e-3f) << "the L one unit thinner all round";
}

// The pieces an island collides as: convex, counter-clockwise, and covering the ring exactly.
TEST(Polygons, ConvexPiecesCoverTheRing) {
    std::vector<glm::vec2> round;
    for (int i = 0; i < 28; ++i) round.push_back(glm::vec2(13 * std::cos(i * 0.2244f), 11 * std::sin(i * 0.2244f)));
    struct Case {
        const char* name;
        std::vector<glm::vec2> ring;
        size_t pieces;  // 0: more than one
    };
    for (const Case& c : {Case{"round", round, 1}, Case{"square with points along its sides", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}}, 1},
                          Case{"L", CounterClockwise(kEll), 2},
                          Case{"U", {{-10, -6}, {10, -6}, {10, 6}, {4, 6}, {4, 0}, {-4, 0}, {-4, 6}, {-10, 6}}, 0}}) {
        const std::vector<std::vector<int>> pieces = ConvexPieces(c.ring);
        if (c.pieces)
            EXPECT_EQ(pieces.size(), c.pieces) << c.name;
        else
            EXPECT_GT(pieces.size(), 1u) << c.name;
        float covered = 0.0f;
        for (const std::vector<int>& piece : pieces) {
            std::vector<glm::vec2> corners;
            for (int i : piece) corners.push_back(c.ring.at(i));
            covered += PolygonArea2(corners);
            for (size_t k = 0; k < corners.size(); ++k) {
                const glm::vec2 a = corners[k], b = corners[(k + 1) % corners.size()], d = corners[(k + 2) % corners.size()];
                EXPECT_GE((b - a).x * (d - b).y - (b - a).y * (d - b).x, -1e-4f) << c.name << ": a corner turns clockwise";
            }
        }
        EXPECT_NEAR(covered, PolygonArea2(c.ring), 1e-3f) << c.name << ": the pieces neither overlap nor leave gaps";
    }
}

// A slab on an L outline: the navigation mesh covers both arms and not the sea between them,
// so a way from one arm's tip to the other's bends round the inner corner.
TEST(OutlineIsland, TheNavigationMeshFollowsTheOutline) {
    Scene scene;
    scene.Load([](Scene& s) {
        s.CreateObject("surface").AddComponent<NavMeshSurface>();
        GameObject& island = s.CreateObject("island");
        island.Node().SetPosition({0, kGround, 0});
        island.AddComponent<MeshCollider>().SetOutline(kEll);
        island.AddComponent<NavMeshWalkable>();
    });
    const NavMesh& mesh = *scene.FindSystem<NavMesh>();
    ASSERT_TRUE(mesh.Built());
    NavMeshHit hit;
    EXPECT_TRUE(mesh.SamplePosition({-5, kGround, 8}, hit, 0.3f, NavMesh::AllAreas)) << "the arm";
    EXPECT_TRUE(mesh.SamplePosition({8, kGround, -2}, hit, 0.3f, NavMesh::AllAreas)) << "the bar";
    EXPECT_FALSE(mesh.SamplePosition({6, kGround, 6}, hit, 2.0f, NavMesh::AllAreas)) << "the missing corner is sea";
    EXPECT_FALSE(mesh.SamplePosition({-5, kGround - 1, 8}, hit, 0.3f, NavMesh::AllAreas)) << "the slab's bottom is no ground";

    NavMeshPath path;
    ASSERT_TRUE(mesh.CalculatePath({-5, kGround, 9}, {9, kGround, -2}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the sea";
    for (const glm::vec3& c : path.corners) EXPECT_FALSE(c.x > 0.5f && c.z > 0.5f) << c.x << ", " << c.z;
}

}  // namespace
}  // namespace engine::test
