/*
 * Checks the physics world's overlap, ray and triangle queries, a mesh collider as ground, and the
 * trigger events of a sphere against a box. Tests place colliders through the fixture, ask the
 * world and compare the colliders or names that come back. Scatter supplies a shared set of boxes
 * whose creation order differs from their numbering, so the order of an answer can be told apart
 * from the order of names. Several tests change nodes or colliders and query again without a step,
 * because the queries have to see such changes at once.
 */
#include <algorithm>
#include <functional>

#include "engine/physics/MeshCollider.h"
#include "tests/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using Names = std::vector<std::string>;

// Keeps the order of the colliders, so comparing the result checks order as well as membership.
Names NamesOf(std::span<Collider* const> colliders) {
    Names names;
    for (const Collider* c : colliders) names.push_back(c->Owner().Name());
    return names;
}

// Ten small boxes around the origin, made in a scrambled order; every third is a trigger.
void Scatter(Scene& scene) {
    const int order[] = {7, 2, 9, 0, 4, 8, 1, 6, 3, 5};
    for (int i : order) {
        GameObject& o = scene.CreateObject("box" + std::to_string(i));
        // The boxes run along x from -1.5 for box0 to 1.2 for box9, 0.3 apart, and i % 3 shifts
        // them to z = 0, 0.1 or 0.2. Box5 is the one at x = 0.
        o.Node().SetPosition({0.3f * static_cast<float>(i - 5), 0.0f, 0.1f * static_cast<float>(i % 3)});
        auto& box = o.AddComponent<BoxCollider>();
        box.size = glm::vec3(0.2f);
        box.isTrigger = i % 3 == 0;
    }
}

TEST_F(PhysicsTest, OverlapQueriesAnswerInCreationOrderEveryRun) {
    Names first;
    for (int run = 0; run < 2; ++run) {
        // Each run builds its own scene, so the second answer cannot lean on anything the first
        // scene held.
        Scene fresh;
        Scatter(fresh);
        PhysicsWorld& w = fresh.System<PhysicsWorld>();
        fresh.Frame(dt);
        std::vector<Collider*> hits;
        w.OverlapSphere(glm::vec3(0.0f), 10.0f, hits);
        ASSERT_EQ(hits.size(), 10u);
        EXPECT_TRUE(std::is_sorted(hits.begin(), hits.end(), [](auto* a, auto* b) { return a->Id() < b->Id(); }));
        if (run == 0)
            first = NamesOf(hits);
        else
            EXPECT_EQ(NamesOf(hits), first);
    }
    // The same sequence as the order array in Scatter: sorting by id gives creation order, not
    // name order.
    EXPECT_EQ(first, (Names{"box7", "box2", "box9", "box0", "box4", "box8", "box1", "box6", "box3", "box5"}));
}

TEST_F(PhysicsTest, OverlapBoxFillsABoundedBuffer) {
    Scatter(scene);
    Collider* buffer[4] = {};
    struct Case {
        glm::vec3 halfExtents;
        QueryTriggers triggers;
        size_t bufferSize;
        Names expected;
    };
    // Ignoring triggers drops box9 and box0, so box4 and box8 take their places among the first
    // four. In the last case the query reaches x = 0.15 either way, while box4 ends at -0.2 and
    // box6 starts at 0.2.
    const Case cases[] = {
        {glm::vec3(5.0f), QueryTriggers::Include, 4, {"box7", "box2", "box9", "box0"}},
        {glm::vec3(5.0f), QueryTriggers::Ignore, 4, {"box7", "box2", "box4", "box8"}},
        {glm::vec3(5.0f), QueryTriggers::Include, 0, {}},
        {{0.15f, 0.5f, 0.5f}, QueryTriggers::Include, 4, {"box5"}},  // only the box at x = 0
    };
    for (const Case& c : cases) {
        // The result counts what was written, not everything that matched: ten boxes are in range,
        // yet a buffer of 4 gives 4 and an empty one gives 0. The span built from n therefore
        // stays inside the array.
        const int n = world.OverlapBox(glm::vec3(0.0f), c.halfExtents, glm::quat(1, 0, 0, 0),
                                       std::span<Collider*>(buffer, c.bufferSize), c.triggers);
        EXPECT_EQ(NamesOf(std::span<Collider* const>(buffer, n)), c.expected);
    }
}

TEST_F(PhysicsTest, OverlapSphereMeetsShapesNotJustCentres) {
    GameObject& wall = Object("wall", {3.0f, 0.0f, 0.0f});
    Box(wall, {2.0f, 2.0f, 2.0f});  // its near face is at x = 2
    std::vector<Collider*> hits;
    // The wall's centre is 3 away, out of reach of both spheres; the near face alone decides, met
    // at 2.1 and missed at 1.9.
    world.OverlapSphere(glm::vec3(0.0f), 2.1f, hits);
    EXPECT_EQ(hits.size(), 1u);
    // The same vector goes in still holding the wall, so this also shows that a query replaces the
    // old contents.
    world.OverlapSphere(glm::vec3(0.0f), 1.9f, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(PhysicsTest, RaycastFindsTheNearestAndCanSkipTriggers) {
    GameObject& zone = Object("zone", {0.0f, 0.0f, 2.0f});
    Box(zone, glm::vec3(1.0f), true);
    GameObject& wall = Object("wall", {0.0f, 0.0f, 5.0f});
    Box(wall, glm::vec3(1.0f));
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still be in world units, 2 - 0.5 =
    // 1.5 to the zone's near face, and not 0.75 direction lengths.
    ASSERT_TRUE(world.Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 2.0f}, 10.0f, hit));
    EXPECT_EQ(hit.collider->Owner().Name(), "zone");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
    ASSERT_TRUE(world.Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 10.0f, hit, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider->Owner().Name(), "wall");
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // The wall's near face is at z = 4.5, just past the ray's length of 4, and the zone in front
    // of it is ignored.
    EXPECT_FALSE(world.Raycast(glm::vec3(0.0f), {0.0f, 0.0f, 1.0f}, 4.0f, hit, QueryTriggers::Ignore));
}

TEST_F(PhysicsTest, MeshColliderHoldsUpABody) {
    GameObject& island = Object("island", {0.0f, 0.0f, 0.0f});
    // Two triangles make a flat 10 x 10 square at y = 0, wound so that their normals point up
    // towards the falling brick.
    island.AddComponent<MeshCollider>().SetTriangles({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}},
                                                     {0, 1, 2, 0, 2, 3});
    GameObject& brick = Object("brick", {0.0f, 2.0f, 0.0f});
    Box(brick, glm::vec3(0.5f));
    Body(brick);
    // Two seconds, for the fall and for settling; the brick then rests with its centre half an
    // edge, 0.25, above the mesh.
    Step(120);
    EXPECT_NEAR(brick.Node().Position().y, 0.25f, 0.03f);
}

// The navigation layer builds its mesh from these.
TEST_F(PhysicsTest, StaticCollidersGiveWorldTriangles) {
    GameObject& ground = Object("ground", {1.0f, -0.5f, 0.0f});
    ground.Node().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    Box(ground, {2.0f, 1.0f, 4.0f});
    GameObject& sea = Object("sea", {0.0f, -5.0f, 0.0f});
    Box(sea, glm::vec3(100.0f), true);
    GameObject& brick = Object("brick", {0.0f, 5.0f, 0.0f});
    Box(brick, glm::vec3(0.5f));
    Body(brick);

    const std::vector<Collider*> statics = world.StaticColliders();
    // The sea is left out as a trigger and the brick because it has a body. Passing true below
    // brings back the sea but not the brick.
    ASSERT_EQ(NamesOf(statics), Names{"ground"});
    EXPECT_EQ(world.StaticColliders(true).size(), 2u);

    std::vector<glm::vec3> vertices{glm::vec3(0.0f)};  // appended after what is there
    std::vector<int> indices;
    statics[0]->AppendTriangles(vertices, indices);
    ASSERT_EQ(indices.size(), 36u);
    // One vertex was there before the call, so the new indices must start at 1; indices counted
    // from 0 would point at the caller's own vertex.
    EXPECT_EQ(*std::min_element(indices.begin(), indices.end()), 1);
    const Bounds b = statics[0]->WorldBounds();  // turned a quarter: 4 along x, 2 along z
    EXPECT_NEAR(b.min.x, -1.0f, 1e-4f);
    EXPECT_NEAR(b.max.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.max.z, 1.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, 0.0f, 1e-4f);
    // Outward winding: the top face's triangles point up.
    for (size_t t = 0; t < indices.size(); t += 3) {
        const glm::vec3 a = vertices[indices[t]], u = vertices[indices[t + 1]] - a, v = vertices[indices[t + 2]] - a;
        const glm::vec3 n = glm::cross(u, v);
        const glm::vec3 centre = (a + vertices[indices[t + 1]] + vertices[indices[t + 2]]) / 3.0f;
        // In a convex shape the vector from the centre to a face points outwards, so a positive
        // dot product means the triangle's normal does too. This covers all the faces, not just
        // the top.
        EXPECT_GT(glm::dot(n, centre - b.Center()), 0.0f);
    }

    std::vector<DebugLine> lines;
    world.DebugLines(lines);
    // A box has 12 edges, and the trigger and the moving brick are drawn as well as the ground.
    EXPECT_GE(lines.size(), 3u * 12u);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// The one-collider test must find what the search of the world finds, for every collider and
// sphere, spheres and boxes, solid and trigger, and a box carried by a parent that code moved
// since the last step.
TEST_F(PhysicsTest, OneColliderOverlapAgreesWithTheSearch) {
    Scatter(scene);
    GameObject& carrier = Object("carrier", {4.0f, 0.0f, 0.0f});
    GameObject& carried = scene.CreateObject("carried", &carrier.Node());
    Box(carried, glm::vec3(0.4f));
    GameObject& ball = Object("ball", {-2.5f, 0.0f, 0.0f});
    ball.AddComponent<SphereCollider>().radius = 0.3f;
    Step();
    // No step follows, so both tests must work out from the parent that the carried box is now at
    // x = 1, z = 1.
    carrier.Node().SetPosition({1.0f, 0.0f, 1.0f});

    struct Probe {
        glm::vec3 center;
        float radius;
    };
    // The two probes at x = -2 straddle the ball's surface at -2.2: a radius of 0.25 reaches -2.25
    // and touches it, 0.15 stops at -2.15. The others take in everything, some, nothing, or have
    // no radius at all.
    const Probe probes[] = {{{0, 0, 0}, 10.0f}, {{0, 0, 0}, 0.35f}, {{1.0f, 0.0f, 1.0f}, 0.25f},
                            {{-2.0f, 0.0f, 0.0f}, 0.25f}, {{-2.0f, 0.0f, 0.0f}, 0.15f}, {{0, 5, 0}, 1.0f},
                            {{0, 0, 0}, 0.0f}};
    std::vector<Collider*> found;
    for (const Probe& p : probes) {
        world.OverlapSphere(p.center, p.radius, found);
        for (Collider* c : scene.FindComponents<Collider>()) {
            const bool inSearch = std::find(found.begin(), found.end(), c) != found.end();
            EXPECT_EQ(world.OverlapsSphere(*c, p.center, p.radius), inSearch)
                << c->Owner().Name() << " against the sphere at " << p.center.x << "," << p.center.y << ","
                << p.center.z << " radius " << p.radius;
        }
    }
    carried.GetComponent<Collider>()->SetEnabled(false);
    EXPECT_FALSE(world.OverlapsSphere(*carried.GetComponent<Collider>(), {1.0f, 0.0f, 1.0f}, 1.0f))
        << "a collider out of the world overlaps nothing";
}

// A query sees every change made since the query before it, with no step between: a parent
// moved, a box resized, recentred, turned trigger; and the one-collider test sees its own
// collider's move with no other query first.
TEST_F(PhysicsTest, EachQuerySeesWhatChangedSinceTheOneBefore) {
    GameObject& carrier = Object("carrier", {0.0f, 0.0f, 0.0f});
    GameObject& carried = scene.CreateObject("carried", &carrier.Node());
    BoxCollider& box = Box(carried, glm::vec3(0.4f));
    Step();
    std::vector<Collider*> found;
    auto solidAt = [&](const glm::vec3& p) {
        // Triggers are ignored here so that turning the box into one makes it vanish from the
        // answer.
        world.OverlapSphere(p, 0.1f, found, QueryTriggers::Ignore);
        return !found.empty();
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        glm::vec3 probe;
        bool after;  // whether the probe meets the box once changed
    };
    // The order matters, since each change builds on those before it. With the parent at x = 3,
    // the resized box spans 2 to 4 and takes in 3.9, where the old one ended at 3.2; recentring
    // then lifts it to y = 3, where it turns trigger.
    const Case cases[] = {
        {"its parent moved", [&] { carrier.Node().SetPosition({3.0f, 0.0f, 0.0f}); }, {3.0f, 0.0f, 0.0f}, true},
        {"resized", [&] { box.size = glm::vec3(2.0f); }, {3.9f, 0.0f, 0.0f}, true},
        {"recentred", [&] { box.center = {0.0f, 3.0f, 0.0f}; }, {3.0f, 3.0f, 0.0f}, true},
        {"turned trigger", [&] { box.isTrigger = true; }, {3.0f, 3.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        // Besides checking the starting state, this query makes the world up to date, so the
        // change falls between two queries.
        EXPECT_EQ(solidAt(c.probe), !c.after) << "before: " << c.what;
        c.change();
        EXPECT_EQ(solidAt(c.probe), c.after) << "after: " << c.what;
    }
    // The box is still a trigger 3 above its node, so it should now be found at y = 3 over the new
    // x.
    carrier.Node().SetPosition({-5.0f, 0.0f, 0.0f});
    EXPECT_TRUE(world.OverlapsSphere(box, {-5.0f, 3.0f, 0.0f}, 0.1f)) << "the one-collider test, its collider moved";
}

// A trigger sphere against a box takes Bullet's direct test: it must still see the box while
// only grazing it, while sunk with its centre inside, and let go once clear.
TEST_F(PhysicsTest, TriggerSphereSeesABoxItGrazesOrSinksInto) {
    Floor();
    // The sphere's lowest point is 0.45 - 0.5 = -0.05, a shallow dip into the floor's top at y =
    // 0.
    GameObject& reach = Object("reach", {0.0f, 0.45f, 0.0f});
    auto& sphere = reach.AddComponent<SphereCollider>();
    sphere.radius = 0.5f;
    sphere.isTrigger = true;
    // Kinematic, so the sphere stays at the heights the test gives it instead of falling.
    Body(reach, 1.0f, true);
    Record(reach);
    Step();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"reach enter floor"})) << "grazing the floor's top";
    reach.Node().SetPosition({0.0f, -0.3f, 0.0f});
    // Two steps give two stays and no second enter, as the overlap was never broken.
    Step(2);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"reach stay floor", "reach stay floor"})) << "centre inside";
    // The lowest point is now 0.1 above the floor, which ends the overlap.
    reach.Node().SetPosition({0.0f, 0.6f, 0.0f});
    Step();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"reach exit floor"}));
}

}  // namespace
}  // namespace physics_test
