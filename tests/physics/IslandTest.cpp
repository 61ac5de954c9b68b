#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Polygon.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SlabShape.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A U: a base along x with two arms up +z, the sea between them. Counter-clockwise.
const std::vector<glm::vec2> kU = {{-10, -6}, {10, -6}, {10, 6}, {4, 6}, {4, 0}, {-4, 0}, {-4, 6}, {-10, 6}};

// An island on the U outline with a character capsule on it. The island collides as convex
// slabs cut from the outline; `AsTriangles` makes the same slab a triangle mesh instead, the
// surface the slabs must reproduce.
class IslandTest : public PhysicsTest {
protected:
    GameObject& island = Object("island", {0.0f, 0.0f, 0.0f});
    MeshCollider& collider = island.AddComponent<MeshCollider>();
    GameObject& walker = Object("walker", {0.0f, 0.5f, 0.0f});
    CharacterCapsule& capsule = walker.AddComponent<CharacterCapsule>();

    void SetUp() override {
        island.Node().SetLocalScale({1.0f, 3.0f, 1.0f});
        collider.SetOutline(kU);
        capsule.center = {0.0f, 1.0f, 0.0f};  // the node stands at the capsule's feet
    }
    void AsTriangles() {
        collider.SetTriangles(collider.Vertices(), collider.Indices());
        Step();
    }
    void StandAt(float x, float z) {
        walker.Node().SetPosition({x, 0.5f, z});
        for (int i = 0; i < 30; ++i) capsule.Move({0.0f, -0.1f, 0.0f});
    }
    glm::vec3 Feet() const { return walker.Node().Position(); }
    // Walks in steps of `step` until the capsule leaves the ground; how many it took, or none.
    std::optional<int> StepsUntilItFalls(glm::vec3 step, int limit) {
        for (int i = 0; i < limit; ++i) {
            capsule.Move(step + glm::vec3(0.0f, -0.01f, 0.0f));
            if (!capsule.IsGrounded()) return i;
        }
        return std::nullopt;
    }
};

TEST_F(IslandTest, TheOutlineIsCutIntoSeveralPieces) {
    EXPECT_GT(ConvexPieces(kU).size(), 1u) << "else the walks below cross no seam";
}

// Walks across the whole island, every line crossing seams between the pieces: never a dip,
// never a snag, always on the ground.
TEST_F(IslandTest, ACapsuleCrossesTheSeamsWithoutDipOrSnag) {
    struct Walk {
        glm::vec2 from, step;
        int steps;
    };
    for (const Walk w : {Walk{{-9.3f, -3}, {0.1f, 0}, 186}, Walk{{9.3f, -5.3f}, {-0.1f, 0}, 186},
                         Walk{{-7, -5.3f}, {0, 0.1f}, 110}, Walk{{7, 5.3f}, {0, -0.1f}, 110},
                         Walk{{-9.3f, -5.3f}, {0.03f, 0.07f}, 150}, Walk{{9.3f, 5.3f}, {-0.05f, -0.08f}, 130},
                         Walk{{-9.3f, 0.5f}, {0.1f, -0.02f}, 180}}) {
        StandAt(w.from.x, w.from.y);
        ASSERT_TRUE(capsule.IsGrounded()) << w.from.x << ", " << w.from.y;
        for (int i = 0; i < w.steps; ++i) {
            capsule.Move({w.step.x, -0.001f, w.step.y});
            ASSERT_TRUE(capsule.IsGrounded()) << "from " << w.from.x << ", " << w.from.y << " step " << i;
            ASSERT_NEAR(Feet().y, capsule.skinWidth, 0.01f) << "from " << w.from.x << ", " << w.from.y << " step " << i;
        }
        const glm::vec2 end = w.from + w.step * static_cast<float>(w.steps);
        EXPECT_NEAR(Feet().x, end.x, 1e-3f) << "from " << w.from.x << ", " << w.from.y;
        EXPECT_NEAR(Feet().z, end.y, 1e-3f) << "from " << w.from.x << ", " << w.from.y;
    }
}

// Along an edge the capsule keeps its footing; off it, it falls where it fell from the
// triangles, at the outer shore, into the sea between the arms and off an arm's tip.
TEST_F(IslandTest, ItFallsOffTheEdgesWhereTheTrianglesLetItFall) {
    struct Walk {
        glm::vec2 from, step;
    };
    const Walk walks[] = {{{0, -3}, {0.1f, 0}},   {{0, -3}, {0, 0.1f}},    {{-7, 0}, {0, 0.1f}},
                          {{-7, 3}, {0.1f, 0}},   {{7, 3}, {-0.1f, 0}},    {{-8, -4}, {-0.07f, -0.07f}},
                          {{5, -4}, {-0.06f, 0.08f}}, {{9.7f, -5}, {0, 0.1f}}};
    auto falls = [&] {
        std::vector<std::optional<int>> steps;
        for (const Walk& w : walks) {
            StandAt(w.from.x, w.from.y);
            steps.push_back(StepsUntilItFalls({w.step.x, 0.0f, w.step.y}, 300));
        }
        return steps;
    };
    const std::vector<std::optional<int>> fromSlabs = falls();
    AsTriangles();
    const std::vector<std::optional<int>> fromTriangles = falls();
    for (size_t i = 0; i < std::size(walks); ++i) {
        ASSERT_TRUE(fromTriangles[i].has_value()) << "walk " << i << " leaves the island";
        ASSERT_TRUE(fromSlabs[i].has_value()) << "walk " << i;
        EXPECT_NEAR(*fromSlabs[i], *fromTriangles[i], 1) << "walk " << i;
    }
    // Walked with its middle a little inside the shore, the capsule keeps to it all the way.
    collider.SetOutline(kU);
    Step();
    StandAt(-9.7f, -5.0f);
    EXPECT_FALSE(StepsUntilItFalls({0.0f, 0.0f, 0.1f}, 100)) << "along the west shore";
}

// What a sphere reaches, asked of the world and seen by a moving trigger: the slabs' faces,
// edges and corners lie exactly on the outline, and the sea between the arms stays open.
TEST_F(IslandTest, SpheresMeetTheSlabsExactly) {
    GameObject& reach = Object("reach", {0.0f, 5.0f, 0.0f});
    auto& sphere = reach.AddComponent<SphereCollider>();
    sphere.radius = 0.5f;
    sphere.isTrigger = true;
    Body(reach, 1.0f, true);
    Record(reach);
    struct Case {
        glm::vec3 at;
        bool touches;
    };
    for (const Case c : {Case{{0, 0.45f, -3}, true}, Case{{0, 0.55f, -3}, false}, Case{{0, -3.45f, -3}, true},
                         Case{{0, -3.55f, -3}, false}, Case{{10.45f, -1, 0}, true}, Case{{10.55f, -1, 0}, false},
                         Case{{0, -1, 0.45f}, true}, Case{{0, -1, 0.55f}, false}, Case{{0, -1, 3}, false},
                         Case{{3.6f, -1, 0.45f}, true}, Case{{10.3f, -1, -6.3f}, true},
                         Case{{10.4f, -1, -6.4f}, false}, Case{{-3.7f, -1, 6.3f}, true},
                         Case{{-3.6f, -1, 6.4f}, false}}) {
        reach.Node().SetPosition(c.at);
        std::vector<Collider*> hits;
        world.OverlapSphere(c.at, sphere.radius, hits, QueryTriggers::Ignore);
        EXPECT_EQ(hits.size(), c.touches ? 1u : 0u) << c.at.x << ", " << c.at.y << ", " << c.at.z;
        Step();
        TakeLog();
        Step();
        const std::vector<std::string> seen = TakeLog();
        EXPECT_EQ(seen == std::vector<std::string>{"reach stay island"}, c.touches)
            << c.at.x << ", " << c.at.y << ", " << c.at.z;
    }
}

// Whatever direction Bullet asks about, the slab answers with its farthest point: a corner on
// the top or the bottom face.
TEST(SlabShape, TheSupportIsTheFarthestCorner) {
    std::vector<glm::vec2> round;
    for (int i = 0; i < 28; ++i) round.push_back({13 * std::cos(i * 0.2244f), 11 * std::sin(i * 0.2244f)});
    const std::vector<glm::vec2> square = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}};  // points along its sides
    for (const std::vector<glm::vec2>& ring : {round, square}) {
        const SlabShape slab(ring, -3.0f, 0.0f);
        for (int k = 0; k < 500; ++k) {
            const float angle = static_cast<float>(k) * 0.01257f;
            const btVector3 d(std::cos(angle), k % 3 == 0 ? -0.5f : 0.5f, std::sin(angle));
            const btVector3 got = slab.localGetSupportingVertexWithoutMargin(d);
            float farthest = -1e9f;
            for (const glm::vec2& p : ring) farthest = std::max(farthest, p.x * d.x() + p.y * d.z());
            EXPECT_NEAR(got.x() * d.x() + got.z() * d.z(), farthest, 1e-4f) << "direction " << angle;
            EXPECT_EQ(got.y(), d.y() > 0 ? 0.0f : -3.0f);
        }
    }
}

// Bricks dropped on the island: on one piece, across the seams, turned, hanging a little over a
// shore, they land where they fell, come to rest on the top and fall asleep; one whose middle is
// over the sea falls in.
TEST_F(IslandTest, BoxesRestOnTheTopAndFallOffTheEdges) {
    walker.SetActive(false);
    struct Case {
        glm::vec3 at;
        float turn;  // degrees about y
        bool rests;
    };
    for (const Case c : {Case{{7, 1, 3}, 0, true}, Case{{-7, 1, -3}, 30, true}, Case{{-4, 1, -3}, 45, true},
                         Case{{0, 1, -0.1f}, 10, true}, Case{{-9.85f, 1, -3}, 0, true},
                         Case{{-10.15f, 1, -3}, 0, false}, Case{{0, 1, 3}, 0, false}}) {
        GameObject& brick = Object("brick", c.at);
        brick.Node().SetRotation(glm::angleAxis(glm::radians(c.turn), glm::vec3(0, 1, 0)));
        Box(brick, glm::vec3(0.5f));
        Rigidbody& body = Body(brick);
        Step(240);
        const glm::vec3 at = brick.Node().Position();
        if (c.rests) {
            EXPECT_NEAR(at.y, 0.25f, 0.01f) << c.at.x << ", " << c.at.z << " on the top";
            EXPECT_NEAR(at.x, c.at.x, 0.01f) << c.at.x << ", " << c.at.z << " where it fell";
            EXPECT_TRUE(body.IsSleeping()) << c.at.x << ", " << c.at.z << " at rest";
        } else {
            EXPECT_LT(at.y, -1.0f) << c.at.x << ", " << c.at.z << " fell";
        }
        scene.Destroy(brick);
        Step();
    }
}

TEST_F(IslandTest, RaysStopOnTheTopAcrossTheSeams) {
    for (float x = -9.5f; x <= 9.5f; x += 0.25f) {
        RaycastHit hit;
        ASSERT_TRUE(world.Raycast({x, 2.0f, -3.0f}, {0, -1, 0}, 5.0f, hit)) << x;
        EXPECT_NEAR(hit.distance, 2.0f, 1e-4f) << x;
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f) << x;
    }
}

}  // namespace
}  // namespace physics_test
