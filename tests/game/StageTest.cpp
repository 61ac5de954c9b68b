/*
 * Checks how a stage lays out its grid, picks points on itself and chooses among its boats. The
 * first fixture builds a stage from a box collider and a separate node, then lays the grid again
 * once the fields are set. The second adds boats whose visible pieces decide their score and whose
 * owner decides whether they are free. Fields are written straight into the components, so a test
 * has to set them before the call that reads them.
 */
#include "GameFixture.h"
#include "SetField.h"

#include <set>

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshWalkable.h"
#include "engine/physics/BoxCollider.h"
#include "game/ai/StandartEnemy.h"
#include "game/bricks/BrickCollecter.h"
#include "game/stages/Boat.h"
#include "game/stages/Stage.h"

namespace gametest {
namespace {

class StageGrid : public GameScene {
protected:
    // A stage node at `at` whose island collider is a box of the given size at `islandAt`.
    Stage& MakeStage(glm::vec3 at, glm::vec3 islandAt, glm::vec3 size, int x = 3, int z = 2) {
        engine::GameObject& island = Object("island", islandAt);
        island.AddComponent<engine::BoxCollider>().size = size;
        // The stage's node is separate from the island, so a test can place the two apart and tell
        // which one the grid follows.
        engine::GameObject& node = Object("stage", at);
        // Scene data fills the fields before the creation steps run; here the grid is laid again.
        Stage& stage = node.AddComponent<Stage>();
        SetField(stage, "_col", &island);
        SetField(stage, "gridSizeX", x);
        SetField(stage, "gridSizeZ", z);
        stage.CreateGrid();
        return stage;
    }
};

// An island of 30 by 20 cut into 3 by 2 gives cells of 10 by 10, with centres at x -10, 0, 10 and
// z -5, 5. The points run through z first, then x, and take the node's height of 2.
TEST_F(StageGrid, CellCentresOverTheBoundsAroundTheNode) {
    Stage& stage = MakeStage({0, 2, 0}, {0, 0, 0}, {30, 1, 20});
    const std::vector<glm::vec3> expected = {{-10, 2, -5}, {-10, 2, 5}, {0, 2, -5}, {0, 2, 5}, {10, 2, -5}, {10, 2, 5}};
    ASSERT_EQ(stage.GridSize(), 6);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(glm::distance(stage.GridPoints()[i], expected[i]), 0.0f, 1e-4f) << i;
}

TEST_F(StageGrid, TheNodeNotTheBoundsCentreCarriesTheGrid) {
    Stage& stage = MakeStage({100, 0, 50}, {0, 0, 0}, {30, 1, 20});
    // The first cell's offset of (-10, -5) is added to the node at (100, 50), giving (90, 45).
    EXPECT_NEAR(glm::distance(stage.GridPoints()[0], glm::vec3(90, 0, 45)), 0.0f, 1e-4f);
    // A width of 8 in 4 cells makes each 2 wide, so the centres are -3, -1, 1, 3; the island's own
    // place at (7, 7) does not shift them.
    Stage& thin = MakeStage({0, 0, 0}, {7, 0, 7}, {8, 1, 4}, 4, 1);
    const float xs[] = {-3, -1, 1, 3};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(thin.GridPoints()[i].x, xs[i], 1e-4f);
    EXPECT_NEAR(thin.GridPoints()[0].z, 0.0f, 1e-4f);
}

TEST_F(StageGrid, ARandomGridPointNeverRepeatsTheLastOne) {
    Stage& stage = MakeStage({0, 0, 0}, {0, 0, 0}, {30, 1, 20});
    // Height is left out because it is the same for each cell; x and z alone tell the six points
    // apart.
    std::set<std::pair<float, float>> seen;
    glm::vec3 last = stage.GetRandomGridPoint();
    for (int i = 0; i < 200; ++i) {
        glm::vec3 next = stage.GetRandomGridPoint();
        EXPECT_NE(next, last);
        seen.insert({next.x, next.z});
        last = next;
    }
    EXPECT_EQ(seen.size(), 6u);  // every point still comes up

    Stage& two = MakeStage({0, 0, 0}, {0, 0, 0}, {10, 1, 10}, 2, 1);
    glm::vec3 a = two.GetRandomGridPoint(), b = two.GetRandomGridPoint();
    EXPECT_NE(a, b);
    // With two points, not repeating the last one forces strict alternation. The last draw was b,
    // so the even steps give a and the odd ones b.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(two.GetRandomGridPoint(), i % 2 ? b : a);

    Stage& one = MakeStage({0, 0, 0}, {0, 0, 0}, {10, 1, 10}, 1, 1);
    EXPECT_EQ(one.GetRandomGridPoint(), one.GetRandomGridPoint());  // nothing else to give
}

TEST_F(StageGrid, RandomPointsLieTenToFifteenUnitsAwayAtTheNodesHeight) {
    Stage& stage = MakeStage({5, 3, 5}, {0, 0, 0}, {30, 1, 20});
    for (int i = 0; i < 100; ++i) {
        glm::vec3 p = stage.randomPointOnStage();
        EXPECT_EQ(p.y, 3.0f);
        // Measured in the ground plane around the node at (5, 5), as the height is checked on its
        // own above.
        float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(5, 5));
        EXPECT_GE(d, 10.0f - 1e-4f);
        EXPECT_LE(d, 15.0f + 1e-4f);
    }
}

TEST_F(StageGrid, PointsOnTheStageComeFromTheNavigationMeshWithinTheRadius) {
    // The box is 1 high and centred at 0.5, which puts its top at height 1, where the point is
    // expected.
    Stage& stage = MakeStage({0, 1, 0}, {0, 0.5f, 0}, {20, 1, 20});
    // The island has to be marked walkable before the rebuild, or the mesh would have no ground to
    // find.
    stage.Owner().GetScene().Find("island")->AddComponent<engine::NavMeshWalkable>();
    SetField(stage, "searchRadius", 12.0f);
    ASSERT_TRUE(scene.System<engine::NavMesh>().Rebuild());
    const glm::vec3 above(2, 10, 3);  // 9 units over the island's top
    // With 0 passed, the search still finds ground 9 units below, which the stage's own radius of
    // 12 reaches. The tolerances allow for a mesh that does not follow the box exactly.
    glm::vec3 p = stage.GetPointOnStage(above, 0.0f);
    EXPECT_NEAR(p.x, 2.0f, 0.3f);
    EXPECT_NEAR(p.y, 1.0f, 0.3f);
    EXPECT_NEAR(p.z, 3.0f, 0.3f);
    EXPECT_EQ(stage.GetPointOnStage(above, 5.0f), above);  // nothing within 5: the query's own point
}

// A boat with three colour groups of four children (three slots and the finishing piece).
class Boats : public StageGrid {
protected:
    // `shown` gives, for each colour group, how many of its first pieces are active. The other
    // pieces exist but are hidden, so {4, 2, 1} means one complete group and two partly built
    // ones.
    Boat& MakeBoat(const std::string& name, std::array<int, 3> shown = {0, 0, 0}) {
        engine::GameObject& root = Object(name);
        engine::GameObject& model = Object("model", {}, &root.Node());
        for (int g = 0; g < 3; ++g) {
            engine::GameObject& group = Object("group" + std::to_string(g), {}, &model.Node());
            for (int c = 0; c < 4; ++c) Object("piece", {}, &group.Node()).SetActive(c < shown[g]);
        }
        Boat& boat = root.AddComponent<Boat>();
        SetField(boat, "boatObject", &model);
        return boat;
    }
    // The order of the list matters: ties and the search for an empty boat are both settled by it.
    Stage& WithBoats(std::vector<Boat*> boats) {
        Stage& stage = MakeStage({0, 0, 0}, {0, 0, 0}, {10, 1, 10});
        std::vector<engine::GameObject*> objects;
        // The object is reached through the node because Owner() on a boat gives the character it
        // belongs to.
        for (Boat* b : boats) objects.push_back(&b->Node().Owner());
        SetField(stage, "_boats", objects);
        return stage;
    }
};

TEST_F(Boats, ScoreIsOwnPiecesMinusTheOthers) {
    Boat& boat = MakeBoat("boat", {4, 2, 1});
    // Colour 0 has 4 pieces against 2 + 1 of the others, so 1; colour 1 has 2 against 4 + 1, so
    // -3.
    EXPECT_EQ(boat.GetSuccessRate(0), 1);
    EXPECT_EQ(boat.GetSuccessRate(1), -3);
    EXPECT_EQ(MakeBoat("bare").GetSuccessRate(2), 0);
}

TEST_F(Boats, BestScoreWinsAndTiesGoToTheLaterBoat) {
    Boat& a = MakeBoat("a", {2, 0, 0});
    Boat& b = MakeBoat("b", {0, 0, 0});
    Boat& c = MakeBoat("c", {2, 0, 0});
    Stage& stage = WithBoats({&a, &b, &c});
    // Boats a and c both score 2 for colour 0, and c comes later in the list.
    EXPECT_EQ(stage.GetBoatWSuccess(0), &c.Node());
    EXPECT_EQ(stage.GetBoatWSuccess(1), &b.Node());  // 0 beats -2
    Boat& x = MakeBoat("x");
    Boat& y = MakeBoat("y");
    Stage& fresh = WithBoats({&x, &y});
    EXPECT_EQ(fresh.GetBoatWSuccess(2)->Owner().Name(), "y");
}

TEST_F(Boats, TheFirstBoatWithoutAnOwnerIsTheEmptyOne) {
    Boat& a = MakeBoat("a");
    Boat& b = MakeBoat("b");
    Boat& c = MakeBoat("c");
    Stage& stage = WithBoats({&a, &b, &c});
    EXPECT_EQ(stage.GetEmptyBoat(), &a);

    engine::GameObject& rider = Object("rider");
    rider.AddComponent<BrickCollecter>();
    StandartEnemy& enemy = rider.AddComponent<StandartEnemy>();
    // The move runs as a routine on the boat, so ownership changes only as the scene is stepped.
    a.StartRoutine(a.MoveManual(&enemy));
    StepSeconds(3.1f);  // MoveManual takes the owner after three seconds
    EXPECT_EQ(a.Owner(), &enemy);
    EXPECT_EQ(stage.GetEmptyBoat(), &b);
}

// A boat that belongs to someone takes no more bricks, so the best boat for a colour is looked
// for among the free ones (among all only when none is free): sent to an owned one, an opponent
// would wait there for good.
TEST_F(Boats, AnOwnedBoatIsPassedOverWhileAnotherIsFree) {
    // For colour 1 this boat scores 3 and the free one 0, so only ownership can turn the choice
    // around.
    Boat& built = MakeBoat("built", {0, 3, 0});
    Boat& free = MakeBoat("free");
    Stage& stage = WithBoats({&free, &built});
    ASSERT_EQ(stage.GetBoatWSuccess(1), &built.Node()) << "the best score, while no boat has an owner";

    engine::GameObject& rider = Object("rider");
    rider.AddComponent<BrickCollecter>();
    StandartEnemy& enemy = rider.AddComponent<StandartEnemy>();
    built.StartRoutine(built.MoveManual(&enemy));
    StepSeconds(3.1f);
    ASSERT_EQ(built.Owner(), &enemy);
    EXPECT_EQ(stage.GetBoatWSuccess(1), &free.Node()) << "the owned boat is passed over";
}

}  // namespace
}  // namespace gametest
