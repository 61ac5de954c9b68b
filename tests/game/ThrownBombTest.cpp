/*
 * Exercises the bomber that a catapult throws and the launcher that lays a bomb, by stepping scene
 * time and reading positions, visibility, velocities and log lines. A throw detaches the bomber,
 * carries it along a curve, blasts bricks in range, hides it and later returns it to its catapult,
 * ready again. The tests sample this cycle just before and just after each change. Captured log
 * lines show what the blast met and in which order.
 */
#include "BrickFixture.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"
#include "game/bombs/Bomb.h"
#include "game/bombs/BombLauncher.h"
#include "game/bombs/Bomber.h"
#include "game/bricks/RealBrick.h"

namespace gametest {
namespace {

struct Catapulted : Bomber {
    explicit Catapulted(float throwTime) : Bomber(throwTime) {
        // The height offset by share of the flight: 0 at the start, 2 half way and 0 again at the
        // end.
        movementCurve.keys = {{0, 0}, {0.5f, 2}, {1, 0}};
        throwDistance = 6.0f;
        radius = 3.0f;
        bombForce = 10.0f;
    }
};

// A catapult at (0, 1, 0) facing +x, its bomber resting one unit above it, thrown 6 units in
// 1 s along an arc 2 high, with a blast of radius 3.
class ThrownBomb : public Bricks {
protected:
    Bomber& MakeBomber(float throwTime = 1.0f) {
        engine::GameObject& catapult = Object("Catapult", {0, 1, 0});
        // A quarter turn about y takes forward +z to +x, so a throw of 6 changes only x besides
        // the arc's height.
        catapult.Node().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        engine::GameObject& o = Object("Bomber", {}, &catapult.Node());
        // One unit above the catapult at height 1, so the bomber starts at (0, 2, 0) in the world.
        o.Node().SetLocalPosition({0, 1, 0});
        o.AddComponent<engine::MeshRenderer>().mesh = engine::MeshKind::Bomb;
        Bomber& bomber = o.AddComponent<Catapulted>(throwTime);
        Step();  // its first frame
        return bomber;
    }
    // A loose brick lying at `at`.
    RealBrick& LooseBrick(glm::vec3 at) {
        RealBrick& brick = MakeBrick<RealBrick>(scene, nullptr, at);
        brick.ClearParent();
        // The blast works through colliders, so a loose brick needs an enabled one to be found.
        brick.GetComponent<engine::Collider>()->SetEnabled(true);
        return brick;
    }
    static bool Shown(const Bomber& b) { return b.GetComponent<engine::MeshRenderer>()->Enabled(); }
};

TEST_F(ThrownBomb, FliesAlongTheArcBlastsHidesAndComesBackReady) {
    Bomber& bomber = MakeBomber();
    const glm::vec3 start = bomber.Node().Position();
    engine::LogCapture log;
    bomber.StartThrowing();
    EXPECT_FALSE(bomber.CanThrow());
    EXPECT_EQ(bomber.Node().Parent(), nullptr);
    EXPECT_TRUE(Near(bomber.Node().Position(), start)) << "the first step is the start plus the curve at 0";
    StepSeconds(0.5f);
    // Half of the 6 units is 3 along x, plus the curve's peak of 2. The wide tolerance allows for
    // the flight being sampled in frames.
    EXPECT_TRUE(Near(bomber.Node().Position(), start + glm::vec3(3, 2, 0), 0.25f)) << "half way, at the top";
    StepSeconds(0.6f);
    EXPECT_FALSE(Shown(bomber)) << "hidden after its blast";
    EXPECT_TRUE(Near(bomber.Node().Position(), start + glm::vec3(6, 0, 0), 0.25f));
    // That makes 5.9 s since the throw, and the next step makes 6.2 s. The return falls in
    // between: 1 s of flight and about 5 s hidden.
    StepSeconds(4.8f);
    EXPECT_FALSE(bomber.CanThrow());
    StepSeconds(0.3f);
    EXPECT_TRUE(bomber.CanThrow());
    EXPECT_TRUE(Shown(bomber));
    EXPECT_EQ(bomber.Node().Parent(), &scene.Find("Catapult")->Node());
    EXPECT_TRUE(Near(bomber.Node().LocalPosition(), {0, 1, 0}));
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().front(), "Throwing");
}

TEST_F(ThrownBomb, ASecondThrowWhileFlyingOrHiddenNeitherLogsNorThrows) {
    for (float after : {0.5f, 3.0f}) {  // flying, hidden
        // Each pass starts from a new scene, so the bomber of the pass before cannot interfere.
        scene.Load(nullptr);
        Bomber& bomber = MakeBomber();
        bomber.StartThrowing();
        StepSeconds(after);
        const glm::vec3 at = bomber.Node().Position();
        engine::LogCapture log;
        bomber.StartThrowing();
        EXPECT_TRUE(log.Lines().empty()) << after;
        Step();
        // Only the hidden case can be checked for a fixed place, since a bomber in flight goes on
        // moving along its arc.
        if (after > 1.0f) {
            EXPECT_EQ(bomber.Node().Position(), at) << "a hidden bomber stays where it blew";
        }
    }
}

TEST_F(ThrownBomb, WithoutAFlightTimeItBlastsAtOnceAtItsStart) {
    // Zero and negative times are both treated as having no flight.
    for (float throwTime : {0.0f, -1.0f}) {
        scene.Load(nullptr);
        Bomber& bomber = MakeBomber(throwTime);
        // The offset puts the brick sqrt(1 + 2.25), about 1.8, from the blast, well within the
        // radius of 3, and on the +x side so that the push shows in x.
        RealBrick& brick = LooseBrick(bomber.Node().Position() + glm::vec3(1, -1.5f, 0));
        Step();  // the brick joins the world
        engine::LogCapture log;
        bomber.StartThrowing();
        EXPECT_FALSE(Shown(bomber)) << throwTime << ": blown and hidden within the call";
        const std::vector<std::string> lines = log.Lines();
        EXPECT_NE(std::ranges::find(lines, "Brick"), lines.end()) << throwTime;
        Step();
        EXPECT_GT(Body(brick).Velocity().x, 0.5f) << throwTime << ": pushed away from the start";
    }
}

// Whatever else is in range is passed over: the ground comes first in the query (it is older)
// and the bricks behind it are pushed all the same.
TEST_F(ThrownBomb, TheBlastLogsEveryColliderInRangeAndPushesOnlyBrickBodies) {
    // With no flight time the blast happens at the start point, so the distances below can be
    // taken from c.
    Bomber& bomber = MakeBomber(0.0f);
    const glm::vec3 c = bomber.Node().Position();
    // Resting on the ground, 1.9 below the blast.
    RealBrick& near = LooseBrick({c.x + 0.5f, 0.15f, c.z + 0.5f});
    // About 2.1 from the centre, against nearly 2.0 for the near brick, so the two pushes differ.
    // The outside brick is about 5.3 away, beyond the radius of 3.
    RealBrick& far = LooseBrick({c.x - 1, 0.15f, c.z});
    RealBrick& outside = LooseBrick({c.x + 5, 0.15f, c.z});
    // A brick-tagged collider without a body, and a body that is not a brick's.
    engine::GameObject& bare = Object("Bare", c + glm::vec3(0, -1, 1));
    // The tag alone must not be enough: with no body there is nothing to push, and the blast has
    // to go on to the ball.
    bare.SetTag(std::string(Tags::Brick));
    bare.AddComponent<engine::BoxCollider>().size = glm::vec3(0.3f);
    engine::GameObject& ball = Object("Ball", c + glm::vec3(0, -1, -1));
    ball.AddComponent<engine::SphereCollider>().radius = 0.2f;
    auto& ballBody = ball.AddComponent<engine::Rigidbody>();
    // Without gravity the ball gains no falling speed, so a high velocity after the blast could
    // come only from a push.
    ballBody.useGravity = false;
    Step(5);
    engine::LogCapture log;
    bomber.StartThrowing();
    Step();
    const std::vector<std::string> lines = log.Lines();
    // Exact equality also shows that the outside brick was not met, as it would add a third Brick
    // line.
    EXPECT_EQ(lines, (std::vector<std::string>{"Throwing", "Ground", "Brick", "Brick", "Bare", "Ball"}));
    EXPECT_GT(glm::length(Body(near).Velocity()), glm::length(Body(far).Velocity())) << "stronger nearer the centre";
    EXPECT_GT(Body(far).Velocity().y, 0.3f) << "lifted as well as thrown";
    EXPECT_LT(glm::length(Body(outside).Velocity()), 0.1f);
    EXPECT_LT(glm::length(ballBody.Velocity()), 0.5f);
}

TEST_F(ThrownBomb, TheLauncherLaysItsBombAtItsPlaceOnlyWhenTheBombIsReady) {
    engine::GameObject& holder = Object("Holder", {0, 3, 0});
    engine::GameObject& bombObject = Object("Bomb", {0, 3, 0}, &holder.Node());
    engine::GameObject& mesh = Object("Mesh", {}, &bombObject.Node());
    Bomb& bomb = bombObject.AddComponent<Bomb>();
    SetField(bomb, "meshObject", &mesh);
    engine::GameObject& launcherObject = Object("Launcher", {5, 0, 5});
    BombLauncher& launcher = launcherObject.AddComponent<BombLauncher>();
    // The field takes the bomb's object, not its component.
    SetField(launcher, "bomb", &bombObject);
    Step();
    launcher.DropBomb();
    EXPECT_FALSE(bomb.CanDrop());
    EXPECT_TRUE(Near(bomb.Node().Position(), {5, 0, 5}));
    // While counting down (the default 2 s), then while back on its holder recharging (3 s).
    for (float wait : {1.0f, 2.0f}) {
        StepSeconds(wait);
        const glm::vec3 at = bomb.Node().Position();
        launcherObject.Node().SetPosition({-5, 0, -5});
        launcher.DropBomb();
        EXPECT_EQ(bomb.Node().Position(), at) << wait;
    }
    // Six seconds in all, past countdown and recharge together, so the same launcher can lay the
    // bomb again.
    StepSeconds(3.0f);
    ASSERT_TRUE(bomb.CanDrop());
    launcher.DropBomb();
    EXPECT_TRUE(Near(bomb.Node().Position(), {-5, 0, -5}));
}

}  // namespace
}  // namespace gametest
