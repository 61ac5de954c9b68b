/*
 * Drives the opponent's states one at a time, calling OnEnter, Tick and OnExit by hand instead of
 * letting the decision table choose them. No frame runs after the arena is built, so nothing moves
 * unless a test moves it and time counts only through explicit ticks. The states leave their
 * results on the opponent (TargetCratePos, targetCrate, targetBricks) and on its agent (enabled or
 * not, destination), and that is where the checks look.
 */
#include "OpponentFixture.h"

#include "engine/core/Log.h"

namespace gametest {
namespace {

// The time one tick is expected to add to a state's timer.
constexpr float dt = 1.0f / 60.0f;

class OpponentStates : public Opponents {
protected:
    // The arena has to come first, because the opponent and its agent are looked up in it.
    void SetUp() override {
        BuildArena();
        enemy = &Enemy();
        agent = &AgentOf(*enemy);
    }

    // Offsets are along the world axes from where the opponent stands at the moment of the call,
    // so results shift once a test has moved it.
    glm::vec3 Ahead(float x, float z) const { return enemy->Node().Position() + glm::vec3(x, 0, z); }

    StandartEnemy* enemy = nullptr;
    engine::NavMeshAgent* agent = nullptr;
};

TEST_F(OpponentStates, SearchCrateAimsBesideTheNearestCrateOnTheOpponentsSide) {
    BrickCrate& crate = ShownCrate(0);
    const glm::vec3 c = crate.Node().Position();
    SearchCrate search(*enemy);
    // From each side, and slanting, the point lies 1.5 obstacle radii towards the opponent.
    for (glm::vec3 from : {glm::vec3(3, 0, 0), glm::vec3(-3, 0, 0), glm::vec3(0, 0, 3), glm::vec3(0, 0, -3),
                           glm::vec3(-1.8f, 0.4f, -2.4f)}) {
        Place(*enemy, c + from);
        search.OnEnter();
        ASSERT_TRUE(enemy->TargetCratePos) << from.x << "," << from.z;
        // Height is dropped before normalizing: (-1.8, 0.4, -2.4) has flat length 3 and gives
        // (-0.6, 0, -0.8), so the expected point is the crate plus 1.8 times that, (-1.08, 0,
        // -1.44).
        const glm::vec3 side = glm::normalize(glm::vec3(from.x, 0, from.z));
        EXPECT_NEAR(glm::distance(*enemy->TargetCratePos, c + 1.5f * crateRadius * side), 0.0f, 1e-4f);
        EXPECT_EQ(enemy->targetCrate.Get(), &crate.Node());
    }
    // Straight above the centre there is no side; the point is still beside the crate.
    Place(*enemy, c);
    search.Tick();
    ASSERT_TRUE(enemy->TargetCratePos);
    // No direction is prescribed here, so only the distance of 1.5 * 1.2 = 1.8 is checked.
    EXPECT_NEAR(glm::distance(*enemy->TargetCratePos, c), 1.5f * crateRadius, 1e-4f);
}

TEST_F(OpponentStates, SearchCrateWithoutACrateFindsNothingAndKeepsItsLastCrate) {
    SearchCrate search(*enemy);
    search.OnEnter();
    const engine::Transform* chosen = enemy->targetCrate.Get();
    ASSERT_NE(chosen, nullptr);
    HideCrates(0);
    search.Tick();
    EXPECT_FALSE(enemy->TargetCratePos);
    // The old crate stays set after a failed search, so only TargetCratePos tells whether one was
    // found.
    EXPECT_EQ(enemy->targetCrate.Get(), chosen);
}

TEST_F(OpponentStates, MoveToCrateWalksToThePointCountsStandingTicksAndForgetsThePoint) {
    MoveToCrate move(*enemy, agent);
    // Switched off beforehand, so that an enabled agent later can only be the work of OnEnter.
    agent->SetEnabled(false);
    // Without a point the entry touches nothing.
    enemy->TargetCratePos.reset();
    agent->SetDestination(Ahead(2, 0));
    move.OnEnter();
    EXPECT_FALSE(agent->Enabled());
    EXPECT_EQ(agent->Destination(), Ahead(2, 0));

    enemy->TargetCratePos = Ahead(-3, 1);
    move.OnEnter();
    EXPECT_TRUE(agent->Enabled());
    EXPECT_EQ(agent->Destination(), Ahead(-3, 1));
    EXPECT_EQ(move.TimeStuck, 0.0f);
    move.Tick();  // the first tick compares with wherever it stood before
    // The baseline is read after the first tick, since that tick may or may not have counted as
    // standing.
    const float before = move.TimeStuck;
    move.Tick();
    EXPECT_NEAR(move.TimeStuck, before + dt, 1e-6f);  // did not move
    enemy->Node().SetPosition(Ahead(0.1f, 0));
    move.Tick();
    // Moving pauses the count but does not clear it.
    EXPECT_NEAR(move.TimeStuck, before + dt, 1e-6f);  // moved

    move.OnExit();
    EXPECT_FALSE(agent->Enabled());
    // With the point gone, another entry without a new search would leave the agent untouched.
    EXPECT_FALSE(enemy->TargetCratePos);
}

TEST_F(OpponentStates, DropBombStartsThePutDownAndLeavesTheAgentAlone) {
    DropBomb drop(*enemy);
    agent->SetEnabled(false);
    drop.OnEnter();
    drop.Tick();
    drop.OnExit();
    // The trigger is still set because no frame has run for the animator to use it up.
    EXPECT_TRUE(AnimatorOf(*enemy).IsTriggerSet("PutDown"));
    EXPECT_FALSE(agent->Enabled());
}

TEST_F(OpponentStates, MoveToPosCountsTimeSinceEntryEvenStandingStill) {
    const glm::vec3 pos = Ahead(0, 2);
    MoveToPos move(agent, pos);
    agent->SetEnabled(false);
    move.OnEnter();
    EXPECT_TRUE(agent->Enabled());
    EXPECT_EQ(agent->Destination(), pos);
    for (int i = 0; i < 3; ++i) move.Tick();
    // Three ticks make 0.05 s although the opponent never moved; unlike in MoveToCrate, the
    // position plays no part.
    EXPECT_NEAR(move.TimeStuck, 3 * dt, 1e-6f);
    move.OnExit();
    EXPECT_FALSE(agent->Enabled());
    move.OnEnter();
    EXPECT_EQ(move.TimeStuck, 0.0f);
}

TEST_F(OpponentStates, CollectBricksListsItsOwnAndGreyBricksInReachAndWorksTheNewestFirst) {
    ASSERT_EQ(enemy->_collector->PlayerGameColor(), GameColors::Orange);
    RealBrick& own = LooseBrick(Ahead(3, 0), GameColors::Orange);
    RealBrick& gray = LooseBrick(Ahead(0, 4), GameColors::Gray);
    LooseBrick(Ahead(-3, 0), GameColors::Blue);
    LooseBrick(Ahead(0, -12), GameColors::Orange);  // out of reach
    // A brick of the right colour that is already on the back must not be listed as work.
    engine::GameObject& carried = Carry(*enemy);
    carried.AddComponent<engine::BoxCollider>();
    carried.AddComponent<RealBrick>();
    SetField(*carried.GetComponent<RealBrick>(), "_brickGameColor", GameColors::Orange);

    // With a reach of 10, the bricks at distances 3 and 4 count and the one at 12 does not.
    CollectBricks collect(*enemy, agent, enemy->_collector, 10.0f);
    agent->SetEnabled(false);
    collect.OnEnter();
    ASSERT_EQ(enemy->targetBricks.size(), 2u);
    EXPECT_EQ(enemy->targetBricks[0].Get(), &own);
    // Work starts at the back of the list, so the grey brick is handled before the own one.
    EXPECT_EQ(enemy->targetBricks[1].Get(), &gray);
    EXPECT_TRUE(agent->Enabled());
    EXPECT_FALSE(collect.Completed);

    collect.Tick();  // the grey brick has not taken the opponent's colour: dropped
    EXPECT_EQ(collect.BrickCount(), 1);
    collect.Tick();  // the own brick: walk there, and keep it listed
    collect.Tick();
    EXPECT_EQ(agent->Destination(), own.Node().Position());
    EXPECT_EQ(collect.BrickCount(), 1);
    // Being parented to the container is what marks the brick as collected; the object itself
    // lives on.
    own.Node().SetParent(enemy->_collector->BrickContainer());  // picked up
    collect.Tick();
    EXPECT_EQ(collect.BrickCount(), 0);
    // The tick that empties the list does not complete the state; the next one finds it empty and
    // does.
    EXPECT_FALSE(collect.Completed);
    collect.Tick();
    EXPECT_TRUE(collect.Completed);
}

TEST_F(OpponentStates, CollectBricksDropsABrickThatStoppedBeingCollectible) {
    RealBrick& brick = LooseBrick(Ahead(2, 0), GameColors::Orange);
    CollectBricks collect(*enemy, agent, enemy->_collector, 10.0f);
    collect.OnEnter();
    collect.Tick();
    // Still listed after one tick, so the later removal comes from the flag alone.
    EXPECT_EQ(collect.BrickCount(), 1);
    SetField(brick, "_isCollectible", false);
    collect.Tick();
    EXPECT_EQ(collect.BrickCount(), 0);
}

TEST_F(OpponentStates, CollectBricksWithNothingToDoCompletesAtEntryWithoutWalking) {
    CollectBricks collect(*enemy, agent, enemy->_collector, 10.0f);
    agent->SetEnabled(false);
    collect.OnEnter();
    // Completion is known without a single tick, so the state can be left at once.
    EXPECT_TRUE(collect.Completed);
    EXPECT_FALSE(agent->Enabled());
}

TEST_F(OpponentStates, CollectBricksKeepsItsListAcrossVisitsAndReportsWhatRemained) {
    RealBrick& first = LooseBrick(Ahead(2, 0), GameColors::Orange);
    RealBrick& second = LooseBrick(Ahead(0, 2), GameColors::Orange);
    CollectBricks collect(*enemy, agent, enemy->_collector, 10.0f);
    // The list lives on the opponent, not in the state, which is why leaving does not lose it.
    collect.OnEnter();
    {
        engine::LogCapture log;
        collect.OnExit();
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"Remained brick:2"});
    }
    EXPECT_FALSE(agent->Enabled());
    // Back again: nothing listed twice, and a brick found now is worked before the old ones.
    RealBrick& third = LooseBrick(Ahead(-2, 0), GameColors::Orange);
    collect.OnEnter();
    // Three and not five: the two bricks still listed are found again but not added again.
    ASSERT_EQ(enemy->targetBricks.size(), 3u);
    EXPECT_EQ(enemy->targetBricks[0].Get(), &first);
    EXPECT_EQ(enemy->targetBricks[1].Get(), &second);
    EXPECT_EQ(enemy->targetBricks[2].Get(), &third);
    collect.Tick();
    EXPECT_EQ(agent->Destination(), third.Node().Position());
}

TEST_F(OpponentStates, MoveToBoatWalksToTheBoatTheMatchLoopNames) {
    MoveToBoat move(*enemy, agent, enemy->targetBoat);
    agent->SetEnabled(false);
    move.OnEnter();
    EXPECT_TRUE(agent->Enabled());
    // The boat is looked up by stage and by the colour's number, here stage 0 and the opponent's
    // own orange.
    const engine::Transform* boat = loop->GetBoat(0, static_cast<int>(GameColors::Orange));
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(agent->Destination(), boat->Position());
    EXPECT_TRUE(move.ShouldEnd());  // no boat was authored
    move.OnExit();
    EXPECT_FALSE(agent->Enabled());
}

TEST_F(OpponentStates, MoveRandomOnStagePicksANewPointNearTheStageOnEveryEntry) {
    MoveRandomOnStage walk(*enemy, agent);
    const glm::vec3 stage = stages[0]->Node().Position();
    std::vector<glm::vec3> points;
    for (int visit = 0; visit < 2; ++visit) {
        agent->SetEnabled(false);
        walk.OnEnter();
        EXPECT_TRUE(agent->Enabled());
        ASSERT_TRUE(agent->Destination());
        const glm::vec3 p = *agent->Destination();
        // Distance is measured flat, in x and z, and must fall in a ring 10 to 15 units from the
        // stage's centre; height is checked separately.
        const float flat = glm::distance(glm::vec2(p.x, p.z), glm::vec2(stage.x, stage.z));
        EXPECT_GE(flat, 10.0f - 1e-4f);
        EXPECT_LE(flat, 15.0f + 1e-4f);
        EXPECT_FLOAT_EQ(p.y, stage.y);
        points.push_back(p);
        walk.Tick();
        walk.Tick();
        EXPECT_NEAR(walk.TotalWalkTime, 2 * dt, 1e-6f);
        walk.OnExit();
        // The walk time is cleared on leaving, so it has to be read before OnExit.
        EXPECT_EQ(walk.TotalWalkTime, 0.0f);
        EXPECT_FALSE(agent->Enabled());
    }
    // Equal points would mean the second entry reused the first destination.
    EXPECT_NE(points[0], points[1]);
}

}  // namespace
}  // namespace gametest
