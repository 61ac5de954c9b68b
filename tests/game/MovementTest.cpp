/*
 * Drives a PlayerMovement with a scripted stick, frame by frame, and compares its position, fall
 * speed, impact and animator values with numbers worked out by hand. MakeMover builds the ground,
 * the capsule, the animator and a started mover; input.SetStick sets the push and Step lets frames
 * pass. Tests that need several movers empty the scene with scene.Load(nullptr) and call MakeMover
 * again, after which references to the earlier mover must not be used. The jump test runs the
 * mover's routines through JumpDriver and steps until they are done.
 */
#include "GameFixture.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterCapsule.h"
#include "game/movement/PlayerMovement.h"

namespace gametest {
namespace {

using Orvel::Actions::Movement::PlayerMovement;

// Exposes the authored values a level sets.
struct TestMover : PlayerMovement {
    // The speed is in units per frame at 60 frames per second, so 0.1 means 6 units per second.
    // The two weights scale the walk and the turn.
    void Set(float speed, float vectorWeight, float turnWeight) {
        maxSpeed = speed;
        transformInterpolater.vectorLerpCoefficient = vectorWeight;
        transformInterpolater.quaternionLerpCoefficient = turnWeight;
    }
};

constexpr float GroundTop = 1.0f;

class Movement : public GameScene {
protected:
    // A player mover standing on wide flat ground (or in the air, without ground).
    TestMover& MakeMover(bool ground = true, float speed = 0.1f, float vectorWeight = 1.0f, float turnWeight = 1.0f) {
        Object("joystick").AddComponent<engine::Joystick>();
        if (ground) {
            // The box is 1 high and centred half a unit below GroundTop, so its upper face lies
            // exactly at GroundTop.
            auto& box = Object("ground", {0, GroundTop - 0.5f, 0}).AddComponent<engine::BoxCollider>();
            box.size = {400, 1, 400};
        }
        engine::GameObject& o = Object("player", {0, GroundTop, 0});
        auto& capsule = o.AddComponent<engine::CharacterCapsule>();
        // The capsule's centre sits one unit above the node, so the node marks the feet and its
        // height stays near GroundTop on the ground.
        capsule.center = {0, 1, 0};
        animator = &AddAnimator(o);
        auto& mover = o.AddComponent<TestMover>();
        mover.Set(speed, vectorWeight, turnWeight);
        mover.StartAction();
        return mover;
    }
    float Speed() const { return animator->GetFloat("Speed"); }
    // Belongs to the latest mover: each MakeMover replaces it, and after a scene.Load it is stale
    // until the next one.
    engine::Animator* animator = nullptr;
};

TEST_F(Movement, WalkingSpeedDoesNotDependOnTheFrameRate) {
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        scene.Load(nullptr);
        TestMover& mover = MakeMover();
        input.SetStick({1, 0});
        Step(static_cast<int>(fps), 1.0f / fps);  // one second
        // 0.1 units per frame at 60 frames per second: 6 units per second.
        EXPECT_NEAR(mover.Node().Position().x, 6.0f, 0.02f) << fps;
        EXPECT_NEAR(mover.Node().Position().y, GroundTop, 0.1f) << fps;  // the capsule keeps a skin above
        EXPECT_EQ(Speed(), 1.0f);
    }
}

TEST_F(Movement, TheVectorWeightScalesTheWalkAndZeroNeverWalks) {
    // The weight acts as if clamped to 0 to 1: 2 walks 0.1 per frame just as 1 does, and -1 stands
    // still just as 0 does.
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.05f}, {1.0f, 0.1f}, {2.0f, 0.1f}};
    for (auto [weight, perFrame] : cases) {
        scene.Load(nullptr);
        TestMover& mover = MakeMover(true, 0.1f, weight);
        input.SetStick({0, 1});
        Step(10);
        EXPECT_NEAR(mover.Node().Position().z, 10 * perFrame, 1e-3f) << weight;
        // The animator's Speed only says whether the mover walks: at weight 0.5 it is still 1,
        // though the step is halved.
        EXPECT_EQ(Speed(), perFrame > 0 ? 1.0f : 0.0f) << weight;
    }
}

TEST_F(Movement, AHalfPushWalksHalfAsFar) {
    TestMover& mover = MakeMover();
    input.SetStick({-0.5f, 0});
    Step(60);
    // Half of 0.1 over 60 frames is 3 units, and the push points to -x.
    EXPECT_NEAR(mover.Node().Position().x, -3.0f, 0.02f);
}

TEST_F(Movement, GravityBuildsUpInTheAirAndFadesOnLandingWithoutTurningUp) {
    TestMover& mover = MakeMover(false);
    Step(60);
    EXPECT_NEAR(mover.GravityCoefficient(), -25.0f, 1e-3f);
    EXPECT_EQ(Speed(), 0.0f);  // stick at rest

    scene.Load(nullptr);
    TestMover& lander = MakeMover(true);
    lander.Node().SetPosition({0, GroundTop + 3.0f, 0});
    float g = 0.0f;
    // Caps the wait at about two seconds, so a mover that never lands fails the assertion below
    // instead of hanging the test.
    int frames = 0;
    while (!lander.MovementComponent()->IsGrounded() && frames++ < 120) Step();
    ASSERT_TRUE(lander.MovementComponent()->IsGrounded());
    g = lander.GravityCoefficient();
    // Makes sure there is a real fall speed left to fade; from near zero the checks below would
    // pass whatever the mover did.
    ASSERT_LT(g, -5.0f);
    for (int i = 0; i < 10; ++i) {
        Step();
        const float next = lander.GravityCoefficient();
        // The factor is 5/6, so -12 would become -10 and then about -8.33. It is positive, which
        // is why the value nears zero without ever passing it.
        EXPECT_NEAR(next, g * (1.0f - 10.0f / 60.0f), 1e-4f);  // a sixth less each frame
        EXPECT_LE(next, 0.0f);
        g = next;
    }
}

TEST_F(Movement, ImpactsDecayAndSlowOnesAreDropped) {
    TestMover& mover = MakeMover();
    mover.AddImpact({1, 0, 0}, 10);
    int frame = 0;
    for (; frame < 200 && mover.Impact().x > 0; ++frame) {
        Step();
        // Each frame keeps 59/60 of the impact; the exponent is frame + 1 because the step has
        // already run.
        const float expected = 10.0f * std::pow(59.0f / 60.0f, frame + 1);
        // An impact whose squared length is below 12 is dropped to zero, so the formula holds only
        // down to sqrt(12), about 3.464. After 63 steps it gives about 3.469, after 64 about
        // 3.411, and there the loop ends.
        if (expected * expected >= 12.0f) {
            EXPECT_NEAR(mover.Impact().x, expected, 1e-3f) << frame;
        }
    }
    // 10 (59/60)^64 is the first value below sqrt(12).
    EXPECT_EQ(frame, 64);

    scene.Load(nullptr);
    TestMover& nudged = MakeMover();
    // 3 squared is 9, already below 12, so the impact is dropped in the first frame and does not
    // move the player at all.
    nudged.AddImpact({0, 0, 1}, 3);
    Step();
    EXPECT_EQ(nudged.Impact(), glm::vec3(0.0f));
    EXPECT_NEAR(nudged.Node().Position().z, 0.0f, 1e-5f);
}

TEST_F(Movement, ImpactsNeverPushDownAndAZeroDirectionAddsNothing) {
    TestMover& mover = MakeMover();
    mover.AddImpact({0, -1, 0}, 5);
    // A downward direction is turned upward, so (0, -1, 0) with force 5 gives +5 on y.
    EXPECT_EQ(mover.Impact(), glm::vec3(0, 5, 0));
    mover.AddImpact({0, 0, 0}, 50);
    // This direction is too short to count as one; normalised, it would have added a full push of
    // 50 along x.
    mover.AddImpact({1e-6f, 0, 0}, 50);
    EXPECT_EQ(mover.Impact(), glm::vec3(0, 5, 0));
}

TEST_F(Movement, StartActionClearsFallSpeedAndImpact) {
    TestMover& mover = MakeMover(false);
    mover.AddImpact({1, 0, 0}, 10);
    // Half a second leaves both values to clear: the impact is still about 10 (59/60)^30 = 6.04,
    // well above the limit where it would vanish by itself.
    Step(30);
    ASSERT_LT(mover.GravityCoefficient(), -5.0f);
    mover.StartAction();
    EXPECT_EQ(mover.GravityCoefficient(), 0.0f);
    EXPECT_EQ(mover.Impact(), glm::vec3(0.0f));
}

TEST_F(Movement, CancelKeepsTheCapsuleAndAnInactiveMoveOnlyFalls) {
    TestMover& mover = MakeMover(false);
    input.SetStick({1, 0});
    Step();
    mover.CancelAction();
    EXPECT_EQ(Speed(), 0.0f);
    EXPECT_TRUE(mover.MovementComponent()->Enabled());
    const glm::vec3 before = mover.Node().Position();
    Step(10);
    // The player's mover makes no move while inactive, though its fall speed keeps building.
    EXPECT_EQ(mover.Node().Position(), before);
    ASSERT_LT(mover.GravityCoefficient(), -1.0f);
    // A move asked for directly still falls, without walking.
    mover.MoveTo({1, 0, 0});
    EXPECT_EQ(mover.Node().Position().x, before.x);
    // The fall speed is in units per second, so one move covers a sixtieth of it. The position
    // taken before the ten inactive frames still serves as the start, since none of them moved the
    // player.
    EXPECT_NEAR(mover.Node().Position().y, before.y + mover.GravityCoefficient() / 60.0f, 1e-4f);
    EXPECT_EQ(Speed(), 0.0f);
}

TEST_F(Movement, NoInputsMeansNoWalkNoFallAndSpeedKeepsItsValue) {
    TestMover& mover = MakeMover(false);
    input.SetStick({1, 0});
    Step();
    ASSERT_EQ(Speed(), 1.0f);
    // Unlike CancelAction, which sets Speed to 0, this leaves the animator's last value standing.
    // The position check below covers the height too, so the fall stops as well as the walk.
    mover.setCanUseInputs(false);
    const glm::vec3 before = mover.Node().Position();
    Step(10);
    EXPECT_EQ(mover.Node().Position(), before);
    EXPECT_EQ(Speed(), 1.0f);
}

TEST_F(Movement, TurningFacesTheWayAndAdvancesEverySecondFrame) {
    TestMover& snappy = MakeMover(true, 0.1f, 1.0f, 1.0f);
    input.SetStick({1, 0});
    Step();
    EXPECT_NEAR(glm::length(snappy.Node().Forward() - glm::vec3(1, 0, 0)), 0.0f, 1e-4f);

    scene.Load(nullptr);
    TestMover& fixed = MakeMover(true, 0.1f, 1.0f, 0.0f);
    input.SetStick({1, 0});
    Step(5);
    // With a turn weight of 0 the mover keeps facing +z although the stick points to +x.
    EXPECT_NEAR(glm::length(fixed.Node().Forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);

    scene.Load(nullptr);
    TestMover& slow = MakeMover(true, 0.1f, 1.0f, 0.5f);
    input.SetStick({1, 0});
    std::vector<glm::quat> turns;
    for (int i = 0; i < 4; ++i) {
        Step();
        turns.push_back(slow.Node().Rotation());
    }
    EXPECT_NEAR(glm::dot(turns[0], turns[1]), 1.0f, 1e-6f);  // the second frame repeats the first
    // A dot product near 1 means the same rotation. The absolute value is needed because a
    // quaternion and its negative describe one rotation, and a mere change of sign must not pass
    // for a turn.
    EXPECT_LT(std::abs(glm::dot(turns[1], turns[2])), 0.9999f);
    EXPECT_NEAR(glm::dot(turns[2], turns[3]), 1.0f, 1e-6f);
}

TEST_F(Movement, ReleaseIsReportedOnlyWhenTheStickComesBackToRest) {
    struct Case {
        glm::vec2 before, now;
        bool released;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0, 0}, true},
        {{0, 0}, {0, 0}, false},
        {{0.3f, 0}, {0.1f, 0}, false},
        {{0, 1}, {0, 0}, true},
    };
    TestMover& mover = MakeMover();
    Step();
    for (const Case& c : cases) {
        // Starting again forgets the stick recorded in the row before, so each row stands on its
        // own.
        mover.StartAction();
        input.SetStick(c.before);
        // This call is also a step of the test: CheckIsReleased records the stick it sees, and the
        // next call compares with that record.
        EXPECT_FALSE(mover.CheckIsReleased());  // the first test after starting compares with rest
        input.SetStick(c.now);
        EXPECT_EQ(mover.CheckIsReleased(), c.released) << c.before.x << "," << c.before.y;
    }
}

TEST_F(Movement, AnInactiveMoverRecordsNoStick) {
    TestMover& mover = MakeMover();
    Step();
    input.SetStick({1, 0});
    EXPECT_FALSE(mover.CheckIsReleased());
    mover.CancelAction();
    input.SetStick({0, 0});
    // From (1, 0) back to rest would be a release for an active mover; an inactive one does not
    // report it.
    EXPECT_FALSE(mover.CheckIsReleased());
    input.SetStick({0, 1});
    EXPECT_FALSE(mover.CheckIsReleased());  // inactive: (0, 1) is not recorded
    mover.StartAction();
    input.SetStick({0, 0});
    EXPECT_FALSE(mover.CheckIsReleased());
}

// Starts a mover's own jumps as a routine of another component, as a caller would.
struct JumpDriver : engine::Component {
    // Lets a test start a routine from outside and hands back the handle whose Done() the waiting
    // loops poll.
    engine::RoutineHandle Run(engine::Routine routine) { return StartRoutine(std::move(routine)); }
};

TEST_F(Movement, TheMoversJumpsSitOnTheBoatsOriginAndComeOffOneStageOn) {
    TestMover& mover = MakeMover();
    engine::GameObject& boat = Object("Boat", {0, GroundTop, 4});
    JumpDriver& driver = Object("Driver").AddComponent<JumpDriver>();
    Step();
    // Capturing starts after the first frame, so lines logged during the set-up cannot disturb the
    // exact comparison below.
    engine::LogCapture log;
    engine::RoutineHandle on = driver.Run(mover.JumpOn(&boat.Node()));
    // No frame has passed since Run, so this and the next two checks show that the routine's
    // opening part runs at once when it is started.
    EXPECT_FALSE(mover.Activated());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"jumpOn"});
    EXPECT_TRUE(animator->IsTriggerSet("JumpTo"));
    int frames = 0;
    while (!on.Done() && frames++ < 120) Step();
    EXPECT_NEAR(frames, 60, 2);  // one second, whatever JumpTime says
    EXPECT_EQ(mover.Node().Parent(), &boat.Node());
    EXPECT_EQ(mover.Node().LocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(mover.Activated());

    // A quarter turn about y carries +z to +x. The jump off must therefore follow the direction
    // the mover faces in the world after leaving the boat, and since the boat stands at x = 0, the
    // final x is the distance jumped.
    boat.Node().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    mover.Node().SetLocalRotation(glm::quat(1, 0, 0, 0));  // facing +x in the world now
    engine::RoutineHandle off = driver.Run(mover.JumpOff());
    // The mover leaves its parent as soon as the routine starts, before any frame passes.
    EXPECT_EQ(mover.Node().Parent(), nullptr);
    frames = 0;
    while (!off.Done() && frames++ < 120) Step();
    EXPECT_TRUE(mover.Activated());
    EXPECT_EQ(mover.stageID, 1);
    // Five units along its forward axis, stopping just short.
    EXPECT_NEAR(mover.Node().Position().x, 5.0f, 0.2f);
    EXPECT_LT(mover.Node().Position().x, 5.0f);
}

TEST_F(Movement, StumbleAndDropCuesStopAndSignal) {
    TestMover& mover = MakeMover();
    Step();
    mover.dropAnimation();
    EXPECT_TRUE(animator->IsTriggerSet("PutDown"));
    EXPECT_FALSE(animator->GetBool("HasBomb"));
    mover.Stumble();
    EXPECT_TRUE(animator->IsTriggerSet("Fall Dawn"));
    EXPECT_FALSE(mover.Activated());
    // Makes the mover active again and clears the impact, so the value checked below comes from
    // JumpForward alone.
    mover.StartAction();
    mover.JumpForward(1, 1, 10);
    // The mover still faces +z, so equal parts up and forward with force 10 give about (0, 7.07,
    // 7.07). No frame passes in between, so nothing has decayed yet.
    EXPECT_NEAR(glm::distance(mover.Impact(), glm::normalize(glm::vec3(0, 1, 1)) * 10.0f), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace gametest
