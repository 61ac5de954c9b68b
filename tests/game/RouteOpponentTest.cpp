/*
 * Plays the shipped route-following opponent on the walkable island arena and checks its planning,
 * walking, bombing, collecting and deliveries, mostly through what it logs and where it stands.
 * The fixture builds a fresh arena before each test and keeps pointers to the opponent, its
 * controller and its mover. Whole-plan tests enable the character and let the controller choose;
 * the others turn the controller off, start the mover by hand and run one controller routine
 * through the probe. Time advances through Step and StepSeconds, so the expected durations are
 * counted in simulated frames, 60 to a second.
 */
#include "OpponentFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/ai/EnemyController.h"
#include "game/ai/RouteEnemy.h"
#include "game/movement/ActionController.h"
#include "game/movement/ActionSchduler.h"
#include "game/movement/EnemyMovement.h"

// Runs the controller's routines one at a time.
struct EnemyControllerProbe {
    // Held by reference, so the probe must not outlive the controller it was made from.
    EnemyController& c;
    engine::RoutineHandle MovePos(std::vector<glm::vec3> corners, float stop) {
        // The controller itself runs the routine, and the tests rely on it advancing even though
        // MoverOnly has disabled the component. The returned handle tells them when it has
        // finished.
        return c.StartRoutine(c.movePosWithPath(std::move(corners), stop));
    }
    engine::RoutineHandle MoveTarget(std::vector<glm::vec3> corners, float stop) {
        return c.StartRoutine(c.moveTargetWithPath(std::move(corners), stop));
    }
    engine::RoutineHandle Collect() { return c.StartRoutine(c.CollectBricks()); }
};

namespace gametest {
namespace {

using Orvel::Controllers::Playables::ActionController;

// An earlier test of the program may have switched the action framework off for good.
struct FrameworkSwitch : ActionController {
    // Build calls this before it makes the arena, so the components created there already find the
    // flag set.
    static void On() { active = true; }
};

// The arena of the opponents' tests with the shipped route-following opponent.
class RouteOpponent : public Opponents {
protected:
    void SetUp() override { Build(2); }
    // A test may call this again for another stage count. The three pointers are then set anew, so
    // take references to opponents after the call, not before.
    void Build(int stageCount) {
        FrameworkSwitch::On();
        BuildArena(stageCount, ShippedTemplate("route-enemy"));
        // Index 0 is the player; opponents start at 1.
        enemy = &Route(1);
        controller = enemy->GetComponent<EnemyController>();
        mover = enemy->GetComponent<EnemyMovement>();
    }
    // The cast to a reference throws if the template in use did not build a RouteEnemy, so a wrong
    // template fails here and not later.
    RouteEnemy& Route(size_t i) { return dynamic_cast<RouteEnemy&>(Character(i)); }
    EnemyControllerProbe Probe() { return {*controller}; }
    // The mover running on its own, with the controller making no plans.
    void MoverOnly() {
        // The controller goes off first: a started mover is what sets it planning, and a plan of
        // its own would compete with the routine under test.
        controller->SetEnabled(false);
        mover->StartAction();
    }
    // How long a collection stands before it looks for bricks: the bomb's countdown and 2 s.
    float CollectWait() const { return enemy->_bomb->Countdown() + 2.0f; }
    // Measured on the ground plane, so settling or falling does not count as walking: from (0, 1,
    // 0) to (3, 5, 4) is 5.
    float Travelled(glm::vec3 from) const {
        const glm::vec3 now = mover->Node().Position();
        return glm::distance(glm::vec2(now.x, now.z), glm::vec2(from.x, from.z));
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::ranges::find(lines, line) != lines.end();
    }

    RouteEnemy* enemy = nullptr;
    EnemyController* controller = nullptr;
    EnemyMovement* mover = nullptr;
};

TEST_F(RouteOpponent, EnablingStartsTheMoverThroughTheActionFrameworkAndDisablingEndsThePlan) {
    EXPECT_FALSE(mover->followTarget) << "the controller steers it";
    Step(30);
    EXPECT_FALSE(controller->IsBusy()) << "idle until something starts its mover";

    enemy->EnableCharacter();
    auto& scheduler = *enemy->GetComponent<Orvel::Core::ActionSchduler>();
    // The cast gives the address of the mover's action interface, which is what the scheduler
    // holds and need not equal the address of the mover itself.
    EXPECT_EQ(scheduler.CurrentAction().Get(), static_cast<Orvel::Core::IAction*>(mover));
    EXPECT_TRUE(mover->Activated());
    // The mover is active as soon as the character is enabled, but the controller needs a frame to
    // notice it and begin a plan.
    Step();
    EXPECT_TRUE(controller->IsBusy());

    enemy->DisableCharacter();
    EXPECT_FALSE(controller->Enabled());
    EXPECT_FALSE(controller->IsBusy());
    EXPECT_FALSE(mover->Activated());
    EXPECT_EQ(scheduler.CurrentAction().Get(), nullptr);
    EXPECT_FALSE(enemy->GetComponent<engine::CharacterCapsule>()->Enabled()) << "a stopped character does not fall";
    const glm::vec3 stopped = mover->Node().Position();
    Step(120);
    // Compared exactly, since over these two seconds even a tiny drift would mean that a walk or
    // gravity is still at work.
    EXPECT_EQ(mover->Node().Position(), stopped) << "no routine of the plan walks on";

    enemy->OnGameEnd(true);
    enemy->EnableCharacter();
    EXPECT_FALSE(mover->Activated()) << "the end of the match stops it for good";
}

TEST_F(RouteOpponent, MoreThanFiveBricksSendItToTheBoatOfItsStageAndWithoutABoatItWalks) {
    HideCrates(0);
    struct Case {
        int bricks;
        int stage;
        const char* plan;
    };
    // Kept across the cases, because bricks are added and never taken off: five for the first, one
    // more for the second, none for the third. The cases must therefore stay in rising order of
    // bricks.
    int carried = 0;
    for (Case c : {Case{5, 0, "Random Walk"}, Case{6, 0, "Drop bricks"}, Case{6, 1, "Random Walk"}}) {
        for (; carried < c.bricks; ++carried) Carry(*enemy);
        // Set on the mover, whose stage the controller plans by; the opponent itself stays on the
        // first island.
        mover->stageID = c.stage;
        engine::LogCapture log;
        enemy->EnableCharacter();
        Step();
        ASSERT_FALSE(log.Lines().empty()) << c.bricks;
        EXPECT_EQ(log.Lines().front(), c.plan) << c.bricks << " bricks on stage " << c.stage;
        // Ends the running plan, so that the next case begins with a new choice and its first log
        // line is that choice.
        enemy->DisableCharacter();
    }
}

// Stand-ins for bricks that the boat never takes: the stack stays as it is at the boat.
TEST_F(RouteOpponent, ADeliveryThatStopsAtTheBoatIsPlannedAgainInsteadOfAwaitedForever) {
    HideCrates(0);
    for (int i = 0; i < 6; ++i) Carry(*enemy);
    engine::LogCapture log;
    enemy->EnableCharacter();
    StepSeconds(3.0f);
    EXPECT_EQ(std::ranges::count(log.Lines(), std::string("Drop bricks")), 1) << "walking there and waiting";
    // Seven seconds in all: enough to walk there, lose patience and plan once more, but too short
    // for a third plan.
    StepSeconds(4.0f);
    EXPECT_EQ(std::ranges::count(log.Lines(), std::string("Drop bricks")), 2);
}

// A rival's deliveries keep the boat busy for longer than the patience; they are waited out,
// and only a boat that then stays idle while the stack stays the same is given up.
TEST_F(RouteOpponent, ARivalsDeliveriesAtTheBoatAreWaitedForAndDoNotEndTheDelivery) {
    HideCrates(0);
    for (int i = 0; i < 6; ++i) Carry(*enemy);
    engine::LogCapture log;
    enemy->EnableCharacter();
    StepSeconds(3.0f);
    // The boat is looked up through the controller's target, so the delivery must already be under
    // way here.
    ASSERT_TRUE(controller->target);
    Boat& boat = *controller->target->Owner().GetComponent<Boat>();
    auto plans = [&] { return std::ranges::count(log.Lines(), std::string("Drop bricks")); };
    ASSERT_EQ(plans(), 1);
    // Red, then blue, and again: each knocks the other's piece out, so nobody completes the boat.
    for (GameColors color : {GameColors::Red, GameColors::Blue, GameColors::Red, GameColors::Blue}) {
        Brick& brick = LooseBrick(boat.Node().Position() + glm::vec3(0, 1, 0), color);
        boat.StartRoutine(boat.AddBrickToBoat(&brick, nullptr));
        // Each delivery gets at most 180 frames, three seconds, so a boat that never finishes
        // cannot hang the test.
        for (int frame = 0; frame < 180 && boat.IsConstructing(); ++frame) Step();
    }
    EXPECT_EQ(plans(), 1) << "eight seconds of a rival's deliveries, waited for";
    // The patience must run from the end of the last delivery, not from the opponent's arrival,
    // and has to expire within this time.
    StepSeconds(4.5f);
    EXPECT_EQ(plans(), 2) << "the boat idle and the stack the same: planned again";
}

TEST_F(RouteOpponent, RouteWalksCompareTheirStopDistanceWithTheSquaredDistance) {
    HideCrates(0);
    MoverOnly();
    Step();
    // With a stop of 5 the walk ends about 2.24 from the corner, with 1 at 1, and with 0.1 at
    // about 0.32. Comparing plain distances would end the first walk before it began, as the
    // corner is 4 away.
    for (float stop : {0.1f, 1.0f, 5.0f}) {
        const glm::vec3 start = mover->Node().Position();
        const glm::vec3 corner = start + glm::vec3(-4, 0, 0);
        engine::LogCapture log;
        engine::RoutineHandle walk = Probe().MovePos({start, corner}, stop);
        for (int frame = 0; frame < 600 && !walk.Done(); ++frame) Step();
        ASSERT_TRUE(walk.Done()) << stop;
        const float s = glm::distance(mover->Node().Position(), corner);
        EXPECT_LE(s * s, stop) << stop;
        // The 0.1 leaves room for the last frame's step, which can carry the character a little
        // past the limit.
        EXPECT_GT(s, std::sqrt(stop) - 0.1f) << stop << ": stops as soon as it is within the square root";
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "2") << "the corner count";
        EXPECT_EQ(lines[1], "distSqr:0") << "the first corner is the start";
        // The corner lies 4 away, so the squared distance is 16. Just the start of the line is
        // compared, as the position may be off by a rounding error.
        EXPECT_EQ(lines[2].rfind("distSqr:16", 0), 0u) << lines[2];
    }
}

TEST_F(RouteOpponent, AWalkToATargetSkipsTheFirstCornerLogsNothingAndEndsWhenTheTargetGoes) {
    HideCrates(0);
    MoverOnly();
    Step();
    for (bool destroy : {false, true}) {
        engine::GameObject& boat = Object("Goal", {20, 1, 0});
        // The target stands away from both corners: the walk follows the corners and merely
        // watches that the target still exists and is active.
        controller->target = &boat.Node();
        const glm::vec3 start = mover->Node().Position();
        engine::LogCapture log;
        // The first corner lies 8 off to the side, so a walk that did not skip it would show up as
        // a change in z.
        engine::RoutineHandle walk = Probe().MoveTarget({start + glm::vec3(0, 0, -8), start + glm::vec3(6, 0, 0)}, 1.0f);
        Step(20);
        EXPECT_GT(mover->Node().Position().x, start.x + 0.5f) << "straight to the second corner";
        EXPECT_NEAR(mover->Node().Position().z, start.z, 0.05f);
        EXPECT_TRUE(log.Lines().empty());
        if (destroy)
            scene.Destroy(boat);
        else
            boat.SetActive(false);
        Step();
        EXPECT_TRUE(walk.Done()) << (destroy ? "destroyed" : "deactivated");
    }
    // A walk to a point has no target to lose.
    controller->target = nullptr;
    const glm::vec3 start = mover->Node().Position();
    engine::RoutineHandle walk = Probe().MovePos({start, start + glm::vec3(-6, 0, 0)}, 0.1f);
    Step(20);
    EXPECT_FALSE(walk.Done());
}

TEST_F(RouteOpponent, BombingACrateLaysTheBombWhereItStandsAndCollectsAfterTheCountdown) {
    BrickCrate& crate = ShownCrate(0);
    // Eight units away, so a bomb laid on the spot can be told from one carried to the crate.
    Place(*enemy, crate.Node().Position() + glm::vec3(0, 0, -8));
    Step();
    const glm::vec3 start = mover->Node().Position();
    engine::LogCapture log;
    enemy->EnableCharacter();
    Step();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Path Completed", "Collect Bricks"}));
    EXPECT_FALSE(AnimatorOf(*enemy).GetBool("HasBomb")) << "the put-down is fired at once";
    EXPECT_EQ(controller->target.Get(), nullptr);
    EXPECT_FALSE(mover->Activated()) << "standing for the countdown";
    StepSeconds(0.8f);
    EXPECT_FALSE(enemy->_bomb->CanDrop()) << "the put-down animation laid it";
    EXPECT_LT(Travelled(start), 0.3f) << "the walk to the crate ended at its next step";
    // Together with the 0.8 s and the single frame above, this stops a little under 0.1 s before
    // the wait ends.
    StepSeconds(CollectWait() - 0.9f);
    EXPECT_FALSE(mover->Activated()) << "the bomb's countdown and two seconds";
    bool collecting = false;
    // Twelve frames, 0.2 s, span the end of the wait. Looking at each one catches the mover even
    // if it is active just briefly.
    for (int frame = 0; frame < 12 && !collecting; ++frame) {
        Step();
        collecting = mover->Activated();
    }
    EXPECT_TRUE(collecting);
}

TEST_F(RouteOpponent, CollectingSkipsCarriedRecolouredSunkenAndWalledOffBricks) {
    HideCrates(0);
    MoverOnly();
    Step();
    const glm::vec3 at = mover->Node().Position();
    // Found by the search, then each becomes one to skip.
    RealBrick& carried = LooseBrick(at + glm::vec3(2, 0.2f, 0));
    RealBrick& recoloured = LooseBrick(at + glm::vec3(0, 0.2f, 2));
    RealBrick& sunk = LooseBrick(at + glm::vec3(-2, 0.2f, 0));
    LooseBrick(at + glm::vec3(4, 0.2f, 4), GameColors::Blue);  // another colour is never listed
    engine::LogCapture log;
    engine::RoutineHandle collect = Probe().Collect();
    EXPECT_FALSE(mover->Activated());
    // The bricks may change only after the search has listed them; changed earlier, they would be
    // left out of the list and the skipping would go untested.
    StepSeconds(CollectWait());
    Step();
    ASSERT_TRUE(mover->Activated()) << "the search is done";
    carried.Node().SetParent(enemy->_collector->BrickContainer());
    SetField(recoloured, "_brickGameColor", GameColors::Gray);
    sunk.Node().SetPosition({at.x - 2, -0.5f, at.z});
    // Each skipped brick takes about 0.15 s, so three take 0.45 s: not done at 0.40 s, done at
    // 0.50 s. A fourth listed brick, such as the blue one, would push the end to 0.60 s.
    StepSeconds(3 * 0.15f - 0.05f);
    EXPECT_FALSE(collect.Done());
    EXPECT_LT(Travelled(at), 0.3f) << "a few steps toward the first brick at most";
    StepSeconds(0.1f);
    EXPECT_TRUE(collect.Done());
    EXPECT_EQ(log.Lines().back(), enemy->Owner().Name() + "Collect Bricks Ended");

    // A brick behind a wall is skipped once the character gets no nearer to it.
    engine::GameObject& wall = Object("Wall", at + glm::vec3(0, 1, -1.5f));
    // Spans 3 to either side and lies between the character and the brick, so walking straight at
    // the brick ends against it.
    wall.AddComponent<engine::BoxCollider>().size = {6, 2, 0.5f};
    RealBrick& walledOff = LooseBrick(at + glm::vec3(0, 0.2f, -3));
    collect = Probe().Collect();
    StepSeconds(CollectWait() + 3.0f);
    EXPECT_TRUE(collect.Done());
    EXPECT_FALSE(walledOff.Node().IsChildOf(enemy->Node()));
}

TEST_F(RouteOpponent, CollectingWithNothingAroundEndsRightAfterTheWait) {
    HideCrates(0);
    MoverOnly();
    engine::LogCapture log;
    engine::RoutineHandle collect = Probe().Collect();
    StepSeconds(CollectWait() - 0.05f);
    EXPECT_FALSE(collect.Done());
    // Six frames are 0.1 s, so the end must fall within about 0.05 s of the wait's end, with no
    // time spent on a walk.
    Step(6);
    EXPECT_TRUE(collect.Done());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Collect Bricks", enemy->Owner().Name() + "Collect Bricks Ended"}));
}

TEST_F(RouteOpponent, OneRouteAtATimeAndAWalkGivesUpACornerItCannotGetNearerTo) {
    HideCrates(0);
    engine::LogCapture log;
    enemy->EnableCharacter();
    // Half a second is 30 frames; a plan chosen afresh each frame would log its line many times
    // over.
    StepSeconds(0.5f);
    // A random walk lasts until its walk ends, not one frame.
    EXPECT_EQ(std::ranges::count(log.Lines(), std::string("Random Walk")), 1);
    EXPECT_EQ(std::ranges::count(log.Lines(), std::string("Path Completed")), 1);

    enemy->DisableCharacter();
    MoverOnly();
    const glm::vec3 start = mover->Node().Position();
    engine::GameObject& wall = Object("Wall", start + glm::vec3(2, 1, 0));
    wall.AddComponent<engine::BoxCollider>().size = {0.5f, 2, 6};
    engine::RoutineHandle blocked = Probe().MovePos({start, start + glm::vec3(5, 0, 0)}, 0.1f);
    StepSeconds(2.0f);
    EXPECT_TRUE(blocked.Done()) << "pushing on into the wall would never end";
    // The corner is 5 away, behind the wall, so this tells giving up from arriving.
    EXPECT_LT(mover->Node().Position().x, start.x + 2.0f);
}

// The whole plan on a small arena whose boats need three bricks of a colour.
TEST_F(RouteOpponent, ALoneRouteOpponentBombsCollectsDeliversAndSailsToTheLastStage) {
    enemy->EnableCharacter();
    engine::LogCapture log;
    // Stops at the first result or after three simulated minutes; if time runs out, ends stays
    // empty and the next check fails.
    for (int frame = 0; frame < 180 * 60 && ends.empty(); ++frame) Step();
    EXPECT_EQ(ends, std::vector<bool>{false});  // it arrived first: the player lost
    EXPECT_EQ(enemy->stageID, 1);
    EXPECT_EQ(mover->stageID, 1) << "the controller plans on the stage it stands on";
    const std::vector<std::string> lines = log.Lines();
    for (const char* line : {"Collect Bricks", "Drop bricks", "sailing"}) EXPECT_TRUE(Has(lines, line)) << line;
    EXPECT_TRUE(Has(lines, enemy->Owner().Name() + "Collect Bricks Ended"));
}

// When the player reaches a middle stage the match loop stops every opponent, and sails the
// first on after 3 s; it plays again where it lands, on its new stage, the second stays stopped.
TEST_F(RouteOpponent, BoatTripsFollowTheMatchLoopsStageRules) {
    // Three islands, because with two the player's arrival on stage 1 would be on the last stage
    // and not a middle one.
    Build(3);
    RouteEnemy& first = Route(1);
    RouteEnemy& second = Route(2);
    loop->StartGame();
    Step(30);
    Arrive(Character(0));
    for (RouteEnemy* e : {&first, &second}) {
        EXPECT_FALSE(e->GetComponent<EnemyController>()->Enabled());
        EXPECT_FALSE(e->GetComponent<EnemyMovement>()->Activated());
    }
    // Covers the 3 s before the trip, the sail and the landing.
    StepSeconds(15.0f);
    EXPECT_EQ(first.stageID, 1);
    EXPECT_EQ(first.GetComponent<EnemyMovement>()->stageID, 1);
    EXPECT_TRUE(first.GetComponent<EnemyController>()->Enabled());
    // Either one counts as playing, since the mover is off while a collection stands waiting.
    EXPECT_TRUE(first.GetComponent<EnemyMovement>()->Activated() || first.GetComponent<EnemyController>()->IsBusy());
    EXPECT_GT(first.Node().Position().z, 30.0f) << "on the next island";
    EXPECT_EQ(second.stageID, 0);
    EXPECT_FALSE(second.GetComponent<EnemyController>()->Enabled());
    // The second opponent is still on stage 0, the player and the first opponent are on stage 1,
    // and nobody is on stage 2.
    EXPECT_EQ(loop->playerCountInStage, (std::vector<int>{1, 2, 0}));
}

}  // namespace
}  // namespace gametest
